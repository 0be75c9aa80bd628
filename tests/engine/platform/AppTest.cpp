// Tests of the app services: pause notifications, quit, toasts, screen values and the reset.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace vz::platform {
namespace {

// Checks the app services through free functions whose state is shared by the whole process: pause
// listeners, the quit flag, toasts, screen values and the clock behind them. That state outlives a
// test, so it is reset both before and after each one, which keeps listeners and overrides from
// reaching the next test. Many checks read the captured log, which is cleared after the reset.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetForTests();
    logsink::SetStderr(false);
    logsink::ClearCapture();
  }
  void TearDown() override { ResetForTests(); }
};

// Only a change of state is passed on, and listeners hear it in the order they were added. After a
// is removed, the last pause reaches b alone.
TEST_F(AppTest, PauseListenersHearOnlyChanges) {
  std::vector<std::string> heard;
  int a = AddPauseListener([&](bool p) { heard.push_back(p ? "a:pause" : "a:resume"); });
  AddPauseListener([&](bool p) { heard.push_back(p ? "b:pause" : "b:resume"); });
  NotifyPause(false);  // already running: no change
  NotifyPause(true);
  NotifyPause(true);
  EXPECT_TRUE(IsPaused());
  NotifyPause(false);
  RemovePauseListener(a);
  RemovePauseListener(12345);  // unknown ids are ignored
  NotifyPause(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "b:resume", "b:pause"}));
}

TEST_F(AppTest, ListenersMayChangeTheListDuringANotification) {
  std::vector<std::string> heard;
  int second = 0;
  // The listener captures its own id by reference. That works because the id is read only when a
  // notification arrives, after this assignment is complete.
  int first = AddPauseListener([&](bool p) {
    heard.push_back("first");
    RemovePauseListener(first);   // removes itself
    RemovePauseListener(second);  // and one that has not heard yet
    AddPauseListener([&](bool) { heard.push_back("added"); });
  });
  second = AddPauseListener([&](bool) { heard.push_back("second"); });
  NotifyPause(true);
  // A listener removed during the round is no longer called in it, and one added during the round
  // waits for the next.
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  NotifyPause(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST_F(AppTest, QuitSetsTheFlagOnceAndLogs) {
  EXPECT_FALSE(QuitRequested());
  Quit();
  Quit();
  EXPECT_TRUE(QuitRequested());
  int lines = 0;
  // The comparison adds 1 for each matching line, so the sum shows that the second Quit logged
  // nothing.
  for (const auto& r : logsink::Captured()) lines += r.text == "Quit";
  EXPECT_EQ(lines, 1);
  ResetForTests();
  EXPECT_FALSE(QuitRequested());
}

TEST_F(AppTest, ToastsLastTwoSecondsOfAppTime) {
  double now = 10.0;
  // The clock reads now by reference, so assigning to it moves app time without waiting.
  SetAppTimeSource([&] { return now; });
  EXPECT_FALSE(CurrentToast());
  ShowToast("Rewarded Video Not Loaded! Please Try Again Later");
  EXPECT_TRUE(logsink::Contains("Toast: Rewarded Video Not Loaded! Please Try Again Later"));
  now = 11.0;
  ShowToast("second");
  // The second toast replaced the first and began its own two seconds at 11.0: at 12.9 it is still
  // up, and at exactly 13.0 it is gone. The history keeps both.
  now = 12.9;
  ASSERT_TRUE(CurrentToast());
  EXPECT_EQ(CurrentToast()->text, "second");
  EXPECT_DOUBLE_EQ(CurrentToast()->shownAt, 11.0);
  now = 13.0;
  EXPECT_FALSE(CurrentToast());
  ASSERT_EQ(ToastHistory().size(), 2u);
  EXPECT_EQ(ToastHistory()[0].text, "Rewarded Video Not Loaded! Please Try Again Later");
  EXPECT_DOUBLE_EQ(ToastHistory()[0].shownAt, 10.0);
}

TEST_F(AppTest, ScreenValuesHaveDefaultsSettingsAndLimits) {
  EXPECT_EQ(ScreenWidth(), 1920);
  EXPECT_EQ(ScreenHeight(), 1080);
  SetScreenSize(2400, 1080);
  // One bad dimension is enough for the call to be ignored, so the width of 2400 stays.
  SetScreenSize(0, 720);
  EXPECT_EQ(ScreenWidth(), 2400);
  EXPECT_TRUE(logsink::Contains("ignored"));
  EXPECT_EQ(OrientationLock(), Orientation::Landscape);

  EXPECT_EQ(SleepTimeout(), kSleepNever);
  Settings::Set("screen.sleepTimeout", "system");
  EXPECT_EQ(SleepTimeout(), kSleepSystem);
  Settings::Set("screen.sleepTimeout", "120");
  EXPECT_EQ(SleepTimeout(), 120);
  SetSleepTimeout(kSleepNever);
  EXPECT_EQ(SleepTimeout(), kSleepNever);

  EXPECT_EQ(QualityLevelName(QualityLevel()), "High");
  // Levels count from the best down: High is 0, Medium is 1 and low is the last. The setting
  // accepts a name or a number.
  Settings::Set("graphics.quality", "low");
  EXPECT_EQ(QualityLevel(), QualityLevelCount() - 1);
  Settings::Set("graphics.quality", "1");
  EXPECT_EQ(QualityLevelName(QualityLevel()), "Medium");
  // Out-of-range levels are clamped to the nearest end, so 99 gives the last and -1 the first.
  SetQualityLevel(99);
  EXPECT_EQ(QualityLevel(), QualityLevelCount() - 1);
  SetQualityLevel(-1);
  EXPECT_EQ(QualityLevel(), 0);

  ResetForTests();
  EXPECT_EQ(ScreenWidth(), 1920);
  EXPECT_EQ(SleepTimeout(), kSleepNever);
  EXPECT_EQ(QualityLevel(), 0);
  EXPECT_TRUE(IsHeadless());
}

}  // namespace
}  // namespace vz::platform
