// Tests of the settings: layering of content, user file and command line, typed reads, secret hiding.
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/engine/core/LogsMention.h"

namespace vz::platform {
namespace {
namespace fs = std::filesystem;

using vz::test::LogsMention;

// Loads small JSON files and command lines into the process-wide Settings and reads the merged
// result back. A value set by code beats the command line, which beats the user file, which beats
// the content file. The fixture gives each test reset settings, an empty log capture and a
// temporary folder, and Write puts the files there. Since settings and captured log outlive a
// single step, tests clear the capture before a step whose messages they check or count.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetForTests();
    logsink::SetStderr(false);
    logsink::ClearCapture();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer and not a
    // literal.
    std::string templ = (fs::temp_directory_path() / "vz-settings-XXXXXX").string();
    // A fatal failure in SetUp makes googletest skip the test body, so no test writes files with
    // dir still unset.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override {
    ResetForTests();
    std::error_code ec;
    // The error-code form does not throw, so a failed clean-up does not turn into a test failure.
    fs::remove_all(dir, ec);
  }
  // The stream is a temporary: it is flushed and closed at the end of its statement, before the
  // returned path can reach a loader. An existing file of that name is replaced.
  std::string Write(const char* name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // Belongs to one test: made in SetUp, removed with its contents in TearDown.
  fs::path dir;
};

// Keys a to d each reach one layer higher than the one before: a is in the content alone, b also
// in the user file, c also on the command line, d also set by code. The value read names the layer
// that won.
TEST_F(SettingsTest, LaterLayersWin) {
  ASSERT_TRUE(Settings::LoadContent(Write("content.json", R"({
    "store.packageName": "com.vadazu.hero",
    "ads": {"reachable": "auto", "interstitialId": "unit-123"},
    "platform.apiLevel": 33,
    "audio.on": true,
    "a": "content", "b": "content", "c": "content", "d": "content"
  })")));
  ASSERT_TRUE(Settings::LoadUser(Write("user.json", R"({"b": "user", "c": "user", "d": "user"})")));
  // Both spellings are used, "--set key=value" and "--set=key=value". "--headless" is an ordinary
  // flag and must not turn into a setting.
  const char* argv[] = {"vadazu", "--headless", "--set", "c=command line", "--set=d=x=y", "--set", "platform.apiLevel=30"};
  Settings::ApplyCommandLine(int(std::size(argv)), argv);
  Settings::Set("d", "code");

  EXPECT_EQ(Settings::Get("a"), "content");
  EXPECT_EQ(Settings::Get("b"), "user");
  EXPECT_EQ(Settings::Get("c"), "command line");
  EXPECT_EQ(Settings::Get("d"), "code");
  EXPECT_EQ(Settings::Get("store.packageName"), "com.vadazu.hero");
  EXPECT_EQ(Settings::Get("ads.interstitialId"), "unit-123");  // nested objects read as dotted keys
  // The command line's text 30 covers the content's number 33, and ApiLevel follows the merged
  // value.
  EXPECT_EQ(Settings::GetInt("platform.apiLevel"), 30);
  EXPECT_EQ(ApiLevel(), 30);
  EXPECT_TRUE(Settings::GetBool("audio.on"));
  EXPECT_EQ(Settings::Get("missing", "fallback"), "fallback");
  EXPECT_FALSE(Settings::Has("--headless"));

  // Reloading a lower layer does not undo the layers above it.
  ASSERT_TRUE(Settings::LoadContent(Write("content2.json", R"({"c": "new content", "e": "new"})")));
  EXPECT_EQ(Settings::Get("c"), "command line");
  EXPECT_EQ(Settings::Get("e"), "new");
  // Loading content replaces that whole layer instead of merging into it: "a" came from
  // content.json alone and content2.json does not have it.
  EXPECT_FALSE(Settings::Has("a"));

  // An override of "x=y" keeps everything after the first '='.
  ASSERT_TRUE(Settings::ApplyOverride("d=x=y"));
  // Without the reset, the value "code" set earlier would still win over the override.
  Settings::Reset();
  ASSERT_TRUE(Settings::ApplyOverride("d=x=y"));
  EXPECT_EQ(Settings::Get("d"), "x=y");
}

TEST_F(SettingsTest, BadFilesAreLoggedAndDefaultsStay) {
  // One entry of an unsupported type does not reject the file: the list and the null are logged by
  // key, and "a" is still taken.
  ASSERT_TRUE(Settings::LoadContent(Write("content.json", R"({"a": "content", "list": [1, 2], "none": null})")));
  EXPECT_TRUE(LogsMention("\"list\" must be"));
  EXPECT_TRUE(LogsMention("\"none\" must be"));
  EXPECT_EQ(Settings::Get("a"), "content");

  // Messages give a position instead of quoting the file, since the text near the mistake may hold
  // a secret, as in broken.json. In deep.json the brackets stand on one line, so column 513 is the
  // 513th nested array: depth is cut off there, long before the 100000 levels are read.
  const struct {
    const char* name;
    std::string text;
    const char* log;
  } bad[] = {
      {"broken.json", "{\"a\": \"user\",\n  \"ads.sdkKey\": \"TOPSECRET\" oops}", "bad JSON at line 2"},
      {"empty.json", "", "bad JSON"},
      {"array.json", "[\"a\", \"user\"]", "expected one JSON object"},
      // A number too large for a double used to end the game at every start.
      {"overflow.json", "{\"a\": \"user\",\n \"analytics.flushSeconds\": 1e999}", "bad JSON at line 2, column"},
      {"deep.json", std::string(100000, '[') + std::string(100000, ']'), "bad JSON at line 1, column 513"},
  };
  for (const auto& b : bad) {
    // Cleared for each file, so a message left by the previous one cannot satisfy the check.
    logsink::ClearCapture();
    EXPECT_FALSE(Settings::LoadUser(Write(b.name, b.text))) << b.name;
    EXPECT_TRUE(LogsMention(b.log)) << b.name;
    EXPECT_FALSE(LogsMention("TOPSECRET")) << b.name;
    // Nothing from a failed file is kept: broken.json and overflow.json give "a" the value "user"
    // before their mistake, yet the content's value still shows.
    EXPECT_EQ(Settings::Get("a"), "content") << b.name;
  }

  logsink::ClearCapture();
  EXPECT_TRUE(Settings::LoadUser((dir / "absent.json").string()));  // no user file is the usual case
  EXPECT_TRUE(logsink::Captured().empty());
  // An absent content file is a failure and is logged, unlike an absent user file; the content
  // loaded before stays in place.
  EXPECT_FALSE(Settings::LoadContent((dir / "absent.json").string()));
  EXPECT_TRUE(LogsMention("cannot read"));
  EXPECT_EQ(Settings::Get("a"), "content");

  logsink::ClearCapture();
  // Three malformed overrides: a key without '=', an empty key, and a last --set with nothing
  // after it. Each costs one log line, hence the 3 below.
  const char* argv[] = {"vadazu", "--set", "ads.sdkKey", "--set", "=v", "--set"};
  Settings::ApplyCommandLine(int(std::size(argv)), argv);
  EXPECT_FALSE(Settings::Has("ads.sdkKey"));
  EXPECT_EQ(logsink::Captured().size(), 3u);
}

TEST_F(SettingsTest, TypedReadsAnswerTheDefaultForBadText) {
  // The defaults are 99 and true. "Off" reads as 99 and false because it is a known word but no
  // number, while "99999999999" does not fit an int and falls back in both reads.
  const struct {
    const char* text;
    int asInt;
    bool asBool;
  } cases[] = {
      {"42", 42, true},   {" -7 ", -7, true}, {"+3", 3, true},     {"0", 0, false}, {"yes", 99, true},         {"Off", 99, false},
      {"TRUE", 99, true}, {"4.5", 99, true},  {"12abc", 99, true}, {"", 99, true},  {"99999999999", 99, true},
  };
  for (const auto& c : cases) {
    Settings::Set("k", c.text);
    EXPECT_EQ(Settings::GetInt("k", 99), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(Settings::GetBool("k", true), c.asBool) << '"' << c.text << '"';
  }
  Settings::Set("k", "0.25");
  EXPECT_FLOAT_EQ(Settings::GetFloat("k", 1), 0.25f);
  Settings::Set("k", "quarter");
  EXPECT_FLOAT_EQ(Settings::GetFloat("k", 1), 1.0f);
  Settings::Set("platform.apiLevel", "new");
  // No content is loaded in this test, so 33 is ApiLevel's own fallback for text that is not a
  // number.
  EXPECT_EQ(ApiLevel(), 33);
  EXPECT_TRUE(IsAndroidPlatform());
}

TEST_F(SettingsTest, SecretsAreHiddenInDescriptionsAndLogs) {
  ASSERT_TRUE(Settings::LoadContent(Write("content.json", R"({
    "ads.sdkKey": "SDKKEY-abc",
    "ads.rewardedId": "REWARDED-def",
    "ads": {"bannerId": "BANNER-ghi"},
    "ads.reachable": "auto",
    "telemetry.token": "TOKEN-jkl",
    "ads.count": "3x"
  })")));
  const char* argv[] = {"vadazu", "--set", "ads.interstitialId=INTER-mno", "--set", "ads.reachable=no"};
  Settings::ApplyCommandLine(int(std::size(argv)), argv);
  // A mark ending in a dot covers the keys below it: "telemetry." hides telemetry.token.
  Settings::MarkSecret("telemetry.");
  Settings::MarkSecret("ads.count");
  // Must come after the marks: "3x" is no integer, so this read logs a line, and the line can
  // leave the value out only if the key is already secret.
  Settings::GetInt("ads.count");  // a bad value is logged, hidden too

  EXPECT_TRUE(Settings::IsSecret("ads.sdkKey"));
  EXPECT_TRUE(Settings::IsSecret("ads.interstitialId"));
  EXPECT_FALSE(Settings::IsSecret("ads.reachable"));
  // Having Id inside the name is not enough; ads.interstitialId, which is secret, ends with it.
  EXPECT_FALSE(Settings::IsSecret("ads.Identity"));
  EXPECT_FALSE(Settings::IsSecret("store.packageName"));

  const std::string described = Settings::Describe();
  // The search is case-sensitive, so INTER matches the secret value but not the key
  // ads.interstitialId, which may appear.
  for (const char* secret : {"SDKKEY", "REWARDED", "BANNER", "INTER", "TOKEN", "3x"}) {
    EXPECT_EQ(described.find(secret), std::string::npos) << secret << " in\n" << described;
    EXPECT_FALSE(LogsMention(secret)) << secret;
  }
  // Hiding replaces the value alone: the key and the layer it came from remain readable.
  EXPECT_NE(described.find("ads.sdkKey = <hidden> (content)"), std::string::npos) << described;
  EXPECT_NE(described.find("ads.interstitialId = <hidden> (command line)"), std::string::npos) << described;
  EXPECT_NE(described.find("ads.reachable = \"no\" (command line)"), std::string::npos) << described;
  // Code still reads the real value.
  EXPECT_EQ(Settings::Get("ads.sdkKey"), "SDKKEY-abc");
}

TEST_F(SettingsTest, TheGamesSettingsFileLoads) {
  ASSERT_TRUE(Settings::LoadContent(VZ_SOURCE_DIR "/content/settings.json"));
  // A silent load shows that the shipped file has no entry of a refused type.
  EXPECT_TRUE(logsink::Captured().empty());
  EXPECT_EQ(Settings::GetInt("platform.apiLevel"), 33);
  EXPECT_EQ(ApiLevel(), 33);
  EXPECT_FALSE(Settings::Get("store.packageName").empty());
  EXPECT_EQ(Settings::Get("ads.reachable"), "auto");
}

TEST_F(SettingsTest, ARememberedValueJoinsThePlayersFileAndABrokenFileIsLeftAlone) {
  std::string path = (dir / "sub" / "settings.json").string();
  // No file yet: it is made, with its folder.
  ASSERT_TRUE(Settings::Remember("window.size", "1600x1200", path));
  EXPECT_EQ(Settings::Get("window.size"), "1600x1200");
  // The player's other values stay, and the next start reads the remembered one back.
  std::ofstream(path) << R"({"graphics.quality": "Low", "window.size": "800x600"})";
  // Only the remembered key is replaced: 800x600 becomes 2400x1080 and the quality stays Low.
  ASSERT_TRUE(Settings::Remember("window.size", "2400x1080", path));
  ASSERT_TRUE(Settings::LoadUser(path));
  EXPECT_EQ(Settings::Get("window.size"), "2400x1080");
  EXPECT_EQ(Settings::Get("graphics.quality"), "Low");
  // A file the player broke is not overwritten.
  std::string broken = Write("broken.json", "{\"graphics.quality\": ");
  // The file ends in the middle of its JSON. Rewriting it would drop what the player typed, so
  // Remember answers false and leaves the bytes as they are.
  EXPECT_FALSE(Settings::Remember("window.size", "1920x1080", broken));
  std::ifstream in(broken);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"graphics.quality\": ");
}

TEST_F(SettingsTest, UserPathFollowsTheConfigFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv runs, which may invalidate the pointer from getenv. Afterwards oldXdg
  // only tells whether the variable was set at all.
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(Settings::UserPath(), "/cfg/vadazu/settings.json");
  unsetenv("XDG_CONFIG_HOME");
  // Just the tail is compared, because the front depends on the home folder of the machine.
  EXPECT_NE(Settings::UserPath().find("/.config/vadazu/settings.json"), std::string::npos);
  if (oldXdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace vz::platform
