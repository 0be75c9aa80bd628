// Tests of the services' runner commands: syntax, steering the local network, event and toast checks.
#include <gtest/gtest.h>

#include "engine/clients/Clients.h"
#include "engine/clients/ScriptCommands.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace vz::clients {
namespace {

// Feeds runner commands, given as lists of words, to the services' script layer and checks the
// string that comes back: empty means success, anything else is the reason for failure. Syntax is
// checked on its own first; then commands run against a local ad network, the analytics client and
// the toasts. All of these keep process-wide state, so it is reset before and after each test.
class ScriptCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    platform::ResetForTests();
    // The unqualified call is the reset of the clients namespace, not the platform's above. The ad
    // backend is installed after both, so that neither can undo it.
    ResetForTests();
    platform::Settings::Set("ads.local.pauseApp", "false");
    ads::Client::SetBackend(std::make_unique<ads::LocalAdNetwork>());
  }
  void TearDown() override { ResetForTests(); }
  static std::string Run(ScriptWords w) { return RunServiceScriptCommand(w); }
};

TEST_F(ScriptCommandsTest, SyntaxIsCheckedBeforeAnythingRuns) {
  struct Case {
    ScriptWords words;
    bool ok;
  } cases[] = {
      {{"ad", "reachable", "true"}, true},
      {{"ad", "reachable", "yes"}, false},
      {{"ad", "fill", "fail,fail,ok"}, true},
      {{"ad", "fill", "sometimes"}, false},
      {{"ad", "fill"}, false},
      {{"ad", "finish"}, true},
      {{"ad", "close", "now"}, false},
      {{"ad", "dance"}, false},
      {{"expect", "event", "Level Play0"}, true},
      {{"expect", "event", "Story_Mode_Level", "Start", "==", "1"}, true},
      {{"expect", "event", "Story_Mode_Level", "Start", "1"}, false},
      {{"expect", "toast", "Rewarded Video Not Loaded! Please Try Again Later"}, true},
      {{"expect", "toast"}, false},
      {{"expect", "noevent", "Level Failed"}, true},
      {{"expect", "noevent", "Story_Mode_Level", "Failed", "==", "2"}, true},
      {{"expect", "events", "in", "order", "Level Play0", "Level Success"}, true},
      {{"expect", "events", "Level Play0", "Level Success"}, false},
      {{"expect", "events", "in", "order"}, false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& w : c.words) joined += w + " ";
    // Recognising a command and accepting its syntax are separate steps: "ad dance" belongs to the
    // services and is still refused. That way a mistyped command gets an error from here.
    EXPECT_TRUE(IsServiceScriptCommand(c.words)) << joined;
    EXPECT_EQ(CheckServiceScriptCommand(c.words).empty(), c.ok) << joined << CheckServiceScriptCommand(c.words);
  }
  EXPECT_FALSE(IsServiceScriptCommand({"expect", "pref", "Quest", "==", "1"})) << "the runner's own checks stay its own";
  std::vector<std::string> prefixes;
  // Only the prefixes are collected; the two functions that come with each are ignored. The
  // comparison below also fixes their order.
  RegisterServiceScriptCommands([&](const std::string& p, ScriptCommandFn, ScriptCommandFn) { prefixes.push_back(p); });
  EXPECT_EQ(prefixes, (std::vector<std::string>{"ad", "expect event", "expect noevent", "expect events", "expect toast"}));
}

TEST_F(ScriptCommandsTest, AdCommandsSteerTheLocalNetwork) {
  EXPECT_EQ(Run({"ad", "reachable", "false"}), "");
  EXPECT_FALSE(net::IsReachable());
  EXPECT_EQ(Run({"ad", "reachable", "true"}), "");
  EXPECT_TRUE(net::IsReachable());
  // The syntax is fine, so this failure comes from running the command: there is no ad page to
  // close.
  EXPECT_NE(Run({"ad", "close"}).find("none is showing"), std::string::npos);

  // The outcomes are used up one per load: the first LoadRewardedAd below fails, the second
  // succeeds.
  EXPECT_EQ(Run({"ad", "fill", "fail,ok"}), "");
  ads::Client::InitializeSdk();
  // Time moves only through Tick: 3 steps of 0.1 give the SDK 0.3 seconds to start, and 8 steps
  // give each load 0.8 seconds to end.
  for (int i = 0; i < 3; ++i) ads::Client::Tick(0.1);
  ads::Client::LoadRewardedAd("r");
  for (int i = 0; i < 8; ++i) ads::Client::Tick(0.1);
  EXPECT_FALSE(ads::Client::IsRewardedAdReady("r"));
  ads::Client::LoadRewardedAd("r");
  for (int i = 0; i < 8; ++i) ads::Client::Tick(0.1);
  ASSERT_TRUE(ads::Client::IsRewardedAdReady("r"));
  ads::Client::ShowRewardedAd("r");
  EXPECT_EQ(Run({"ad", "finish"}), "");
  EXPECT_FALSE(ads::LocalNetwork()->page());
  // Pump comes before the history is read, so that events still queued by finishing the ad are
  // delivered.
  ads::Client::Pump();
  const auto& h = ads::Client::History();
  // The size is unsigned, so h.size() - 2 would wrap to a huge index with fewer than two entries;
  // hence the ASSERT.
  ASSERT_GE(h.size(), 2u);
  // The reward is the second-last event, so exactly one more follows it when the ad ends.
  EXPECT_EQ(h[h.size() - 2].kind, ads::AdEventKind::ReceivedReward);
}

TEST_F(ScriptCommandsTest, EventChecksFindWhatWasRecordedAndSayWhatWasThere) {
  // Run before anything is recorded, because an empty history has its own message.
  EXPECT_NE(Run({"expect", "event", "Level Failed"}).find("no event was recorded"), std::string::npos);
  analytics::Client::RecordEvent("Story_Mode_Level", {{"Start", int64_t(1)}});
  analytics::Client::RecordEvent("Level Play0");
  EXPECT_EQ(Run({"expect", "event", "Level Play0"}), "");
  EXPECT_EQ(Run({"expect", "event", "Story_Mode_Level", "Start", "==", "1"}), "");
  EXPECT_EQ(Run({"expect", "event", "Story_Mode_Level", "Start", "==", "1.0"}), "") << "numbers compare as numbers";
  std::string miss = Run({"expect", "event", "Story_Mode_Level", "Start", "==", "2"});
  // A failed check lists what was recorded, with parameters, so the script's author sees the near
  // miss.
  EXPECT_NE(miss.find("\"Story_Mode_Level\" {Start = 1}"), std::string::npos) << miss;

  // Absence and order: a failure route's events must not show after a success.
  EXPECT_EQ(Run({"expect", "noevent", "Level Failed"}), "");
  // The event is there, but with Start = 1; with a condition given, only an event that meets it
  // counts as present.
  EXPECT_EQ(Run({"expect", "noevent", "Story_Mode_Level", "Start", "==", "2"}), "");
  std::string present = Run({"expect", "noevent", "Story_Mode_Level", "Start", "==", "1"});
  EXPECT_NE(present.find("found \"Story_Mode_Level\" {Start = 1}"), std::string::npos) << present;
  analytics::Client::RecordEvent("Level Success");
  EXPECT_EQ(Run({"expect", "events", "in", "order", "Story_Mode_Level", "Level Success"}), "") << "other events may come between";
  // The record is Story_Mode_Level, Level Play0, Level Success. The search finds Level Success in
  // third place and goes on from there, so the earlier Level Play0 does not count.
  std::string order = Run({"expect", "events", "in", "order", "Level Success", "Level Play0"});
  EXPECT_NE(order.find("found up to \"Level Success\" but no \"Level Play0\" after it"), std::string::npos) << order;
  EXPECT_NE(Run({"expect", "events", "in", "order", "Level Failed"}).find("no \"Level Failed\""), std::string::npos);

  EXPECT_NE(Run({"expect", "toast", "Hello"}).find("no toast was shown"), std::string::npos);
  platform::ShowToast("Rewarded Video Not Loaded! Please Try Again Later");
  EXPECT_EQ(Run({"expect", "toast", "Rewarded Video Not Loaded! Please Try Again Later"}), "");
  // With a toast on record the message quotes it instead of saying that none was shown.
  EXPECT_NE(Run({"expect", "toast", "Hello"}).find("found \"Rewarded"), std::string::npos);
}

}  // namespace
}  // namespace vz::clients
