// Tests of the link opener: one argument per URL whatever it holds, headless logging, refusals.
#include "engine/platform/Url.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace vz::platform {
namespace {
namespace fs = std::filesystem;

// Runs the link opener against a small shell script that stands in for the system's opener and
// reports the arguments it received. Each test starts from a reset opener state and an empty log
// capture, picks headless or real mode, calls OpenURL, and then compares up to three records: the
// script's output file, the captured log and the list from OpenedUrls. Openers run as separate
// processes, so WaitForOpeners has to come before a test reads the output file or concludes that
// it is absent.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A fake opener that writes its argument count, then each argument on a line, to a file.
class UrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetForTests();
    logsink::SetStderr(false);
    logsink::ClearCapture();
    std::string templ = (fs::temp_directory_path() / "vz-url-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so templ holds the real folder name
    // only after this call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    opener = dir / "fake opener";  // a space in its own path too
    out = dir / "argv.txt";
    std::ofstream script(opener);
    // The script builds its answer in a .part file and renames it at the end, so argv.txt is
    // either absent or complete.
    script << "#!/bin/sh\n"
           << "out='" << out.string() << "'\n"
           << "printf '%s\\n' \"$#\" > \"$out.part\"\n"
           << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
           << "mv \"$out.part\" \"$out\"\n";
    script.close();
    fs::permissions(opener, fs::perms::owner_all);
    SetOpenerCommand(opener.string());
  }
  void TearDown() override {
    // Openers still running would write into the folder, so they are waited for before it is
    // removed.
    WaitForOpeners(10);
    ResetForTests();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir, opener, out;
};

TEST_F(UrlTest, TheUrlReachesTheOpenerAsOneArgument) {
  SetHeadless(false);
  // The URLs below carry touch commands for this path; the file would appear if a shell expanded
  // or split one of them.
  const fs::path sentinel = dir / "shell-ran";
  const std::string urls[] = {
      "https://example.com/a page?q=\"quoted\"&r='single'",
      "market://details?id=com.vadazu.hero; touch " + sentinel.string(),
      "https://example.com/$(touch " + sentinel.string() + ")/`touch " + sentinel.string() + "`",
      "mailto:team@example.com?subject=Hi there|cat&body=a > b < c * ? ~ \\ !",
  };
  for (const std::string& url : urls) {
    std::error_code ec;
    // Without this, the answer to the previous URL could pass for the answer to this one.
    fs::remove(out, ec);
    ASSERT_TRUE(OpenURL(url));
    ASSERT_TRUE(WaitForOpeners(10));
    EXPECT_EQ(ReadFile(out), "1\n" + url + "\n");
    EXPECT_TRUE(logsink::Contains("Open URL: " + url));
  }
  EXPECT_FALSE(fs::exists(sentinel)) << "a shell interpreted the URL";
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>(std::begin(urls), std::end(urls)));
}

TEST_F(UrlTest, HeadlessOnlyLogsAndRecords) {
  SetHeadless(true);
  ASSERT_TRUE(OpenURL("market://details?id=com.vadazu.hero"));
  WaitForOpeners(10);
  EXPECT_TRUE(logsink::Contains("Open URL: market://details?id=com.vadazu.hero"));
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"market://details?id=com.vadazu.hero"});
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(UrlTest, UnsafeUrlsAreRefusedAndLogged) {
  SetHeadless(false);
  // The embedded NUL case needs its explicit length: 20 characters of address plus the NUL make
  // 21, where a plain literal would stop before the NUL.
  const std::string refused[] = {
      "",
      "https://example.com/\nrm -rf",
      "https://example.com/\ttab",
      "https://example.com/\r",
      std::string("https://example.com/\0x", 21),
      "https://example.com/\x7f",
      "--help",
      "-https://example.com",
      "example.com/no-scheme",
      "1http://example.com",
      ":no-name",
      "file:///etc/passwd",
      "FILE:///etc/passwd",
  };
  for (const std::string& url : refused) {
    logsink::ClearCapture();
    EXPECT_FALSE(OpenURL(url)) << url;
    EXPECT_TRUE(logsink::Contains("Open URL refused")) << url;
    for (const auto& r : logsink::Captured()) EXPECT_EQ(r.text.find('\n'), std::string::npos);
  }
  WaitForOpeners(10);
  EXPECT_TRUE(OpenedUrls().empty());
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(UrlTest, AMissingOpenerIsLoggedAndTheGameGoesOn) {
  SetHeadless(false);
  SetOpenerCommand((dir / "no-such-opener").string());
  EXPECT_TRUE(OpenURL("https://example.com/a"));
  EXPECT_TRUE(OpenURL("https://example.com/b"));
  int lines = 0;
  for (const auto& r : logsink::Captured()) lines += r.text.find("Cannot start the link opener") != std::string::npos;
  // Two launches fail but one line is logged, while both URLs still count as opened.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(OpenedUrls().size(), 2u);
}

}  // namespace
}  // namespace vz::platform
