// The safe area the interface lays out in: code's insets, else the platform's (on the desktop the
// setting, from the settings file or the command line), checked against the screen at each use.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"

namespace vz::platform {
namespace {

bool LogsMention(std::string_view text) {
  for (const auto& r : logsink::Captured())
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}

class SafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetForTests();
    logsink::SetStderr(false);
    logsink::ClearCapture();
    SetScreenSize(2400, 1080);
  }
  void TearDown() override { ResetForTests(); }
};

TEST_F(SafeAreaTest, TheDesktopsSystemAnswerIsTheSettingFromTheCommandLine) {
  EXPECT_FALSE(SystemSafeArea()) << "no cut-out unless told";
  EXPECT_EQ(SafeArea(), SafeInsets{});
  const char* argv[] = {"vadazu", "--set", "screen.safeArea=90,0,80,12"};
  Settings::ApplyCommandLine(3, argv);
  ASSERT_TRUE(SystemSafeArea());
  EXPECT_EQ(*SystemSafeArea(), (SafeInsets{90, 0, 80, 12}));
  EXPECT_EQ(SafeArea(), (SafeInsets{90, 0, 80, 12}));
}

TEST_F(SafeAreaTest, CodesInsetsComeFirst) {
  Settings::Set("screen.safeArea", "90,0,90,0");
  SetSafeArea({0, 0, 120, 0});
  EXPECT_EQ(SafeArea(), (SafeInsets{0, 0, 120, 0}));
  SetSafeArea({2000, 0, 0, 0});  // refused: code's last good insets stay
  EXPECT_EQ(SafeArea(), (SafeInsets{0, 0, 120, 0}));
}

TEST_F(SafeAreaTest, BadOrOversizedInsetsAreLoggedAndNoneUsed) {
  struct Case {
    const char* value;
    const char* logged;
  };
  const Case cases[] = {{"90,0,90", "not four insets"},       {"a,b,c,d", "not four insets"},
                        {"90,0,90,0,5", "not four insets"},   {"1300,0,0,0", "leave less than half"},
                        {"-5,0,0,0", "leave less than half"}, {"0,300,0,300", "leave less than half"}};
  for (const Case& c : cases) {
    ResetForTests();
    logsink::ClearCapture();
    SetScreenSize(2400, 1080);
    Settings::Set("screen.safeArea", c.value);
    EXPECT_EQ(SafeArea(), SafeInsets{}) << c.value;
    EXPECT_TRUE(LogsMention(c.logged)) << c.value;
  }
}

TEST_F(SafeAreaTest, InsetsAreCheckedAgainstTheScreenAsItIsNow) {
  Settings::Set("screen.safeArea", "300,0,300,0");
  EXPECT_EQ(SafeArea(), (SafeInsets{300, 0, 300, 0}));
  SetScreenSize(1000, 800);  // a smaller window: 600 of 1000 pixels would be cut away
  EXPECT_EQ(SafeArea(), SafeInsets{});
  SetScreenSize(2400, 1080);
  EXPECT_EQ(SafeArea(), (SafeInsets{300, 0, 300, 0}));
}

}  // namespace
}  // namespace vz::platform
