// The free-coin cycle on a fixed clock: credits, the third one's cool-down, the timer text, the end.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "game/powers/FreeCoins.h"

namespace powers_test {
namespace {

using vz::PrefStore;
namespace pf = vz::platform;

// Drives the free-coin logic by calling freecoins::Frame with chosen times, so a whole day passes
// without waiting. What the cycle remembers between calls lives in PrefStore keys, which the tests
// set as input and read back as results; the returned View tells what that one frame did.
class FreeCoinsTest : public ::testing::Test {
 protected:
  // New Year's Eve, so that adding a day must carry into the next month and year.
  pf::DateTime noon{2026, 12, 31, 12, 0, 0};
  void SetUp() override {
    vz::logsink::SetStderr(false);
    PrefStore::OpenInMemory();
  }
  void TearDown() override { PrefStore::Close(); }
};

TEST_F(FreeCoinsTest, TimerShowsTheTimeLeftWithinItsDayWithoutLeadingZeros) {
  // 32707 seconds split into 9, 5 and 7. A full day of 86400 wraps to zero, while 86399 is the
  // largest value that shows.
  struct Case {
    long long seconds;
    const char* text;
  } cases[] = {{9 * 3600 + 5 * 60 + 7, "9:5:7"}, {86400, "0:0:0"}, {86399, "23:59:59"}, {0, "0:0:0"}, {61, "0:1:1"}};
  for (const Case& c : cases) EXPECT_EQ(freecoins::TimerText(c.seconds), c.text) << c.seconds;
}

TEST_F(FreeCoinsTest, ThreeCreditsThenADayOfCoolDownThenTheCycleAgain) {
  PrefStore::SetInt("TotalScore", 10);
  for (int i = 1; i <= 3; ++i) {
    // Raised again on each pass, because Frame takes the flag down. Each credit adds 100, so 10
    // becomes 310 after three.
    PrefStore::SetInt("WatchYes", 1);
    freecoins::View v = freecoins::Frame(noon);
    EXPECT_TRUE(v.credited) << i;
    EXPECT_EQ(PrefStore::GetInt("watchv"), i);
  }
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 310);
  EXPECT_EQ(PrefStore::GetInt("watchtime"), 1);
  // Despite its name, the key holds the end of the cool-down, one day after the third credit.
  EXPECT_EQ(PrefStore::GetString("Firstdate"), pf::FormatDateTime({2027, 1, 1, 12, 0, 0}));

  // A fourth video within the cool-down: the flag is taken, nothing is paid.
  PrefStore::SetInt("WatchYes", 1);
  // 3725 seconds have passed, so 86400 - 3725 = 82675 remain, which is 22 h 57 min 55 s.
  freecoins::View later = freecoins::Frame(pf::AddSeconds(noon, 3600 + 120 + 5));
  EXPECT_FALSE(later.credited);
  EXPECT_EQ(PrefStore::GetInt("WatchYes"), 0);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 310);
  EXPECT_TRUE(later.cooling);
  EXPECT_EQ(later.timer, "22:57:55");

  // One second before the end it still cools; at the end time it opens again.
  EXPECT_TRUE(freecoins::Frame(pf::AddSeconds(noon, 86399)).cooling);
  freecoins::View end = freecoins::Frame(pf::AddDays(noon, 1));
  EXPECT_TRUE(end.ended);
  EXPECT_FALSE(end.cooling);
  EXPECT_EQ(PrefStore::GetInt("watchv"), 0);
  EXPECT_EQ(PrefStore::GetInt("watchtime"), 0);
  EXPECT_EQ(PrefStore::GetString("Firstdate"), "");
  // The new cycle pays 100 again, from 310 to 410, so the refused fourth video is not made up for
  // later.
  PrefStore::SetInt("WatchYes", 1);
  EXPECT_TRUE(freecoins::Frame(pf::AddDays(noon, 1)).credited);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 410);
}

TEST_F(FreeCoinsTest, AnUnreadableEndTimeEndsTheCoolDownInsteadOfLockingTheButton) {
  PrefStore::SetInt("watchv", 3);
  PrefStore::SetInt("watchtime", 1);
  // Neither order of day and month can make 31/31 a date, and the other two keys put the store in
  // the middle of a cool-down.
  PrefStore::SetString("Firstdate", "31/31/2026 99:00");
  // Empties the captured log so that the message found below must come from this frame.
  vz::logsink::ClearCapture();
  freecoins::View v = freecoins::Frame(noon);
  EXPECT_TRUE(v.ended);
  EXPECT_EQ(PrefStore::GetInt("watchv"), 0);
  EXPECT_TRUE(vz::logsink::Contains("is unreadable; it ends now"));
}

}  // namespace
}  // namespace powers_test
