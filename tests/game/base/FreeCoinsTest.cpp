// The free-coin cycle both screens share, on a fixed clock: credits, the cool-down, its timer, its end,
// and stored values that are damaged.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/FreeCoins.h"

namespace {

using vz::PrefStore;
namespace pf = vz::platform;

class FreeCoinsTest : public ::testing::Test {
 protected:
  pf::DateTime noon{2026, 12, 31, 12, 0, 0};
  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    pf::ResetForTests();
    PrefStore::OpenInMemory();
  }
  void TearDown() override { PrefStore::Close(); }
  void Cooling(const char* firstdate) {
    PrefStore::SetInt("watchv", 3);
    PrefStore::SetInt("watchtime", 1);
    PrefStore::SetString("Firstdate", firstdate);
  }
};

TEST_F(FreeCoinsTest, TimerShowsTheTimeLeftWithinItsDayWithoutLeadingZeros) {
  struct Case {
    long long seconds;
    const char* text;
  } cases[] = {
      {9 * 3600 + 5 * 60 + 7, "9:5:7"}, {86400, "0:0:0"}, {86399, "23:59:59"}, {0, "0:0:0"}, {61, "0:1:1"}, {-3, "0:0:0"}};
  for (const Case& c : cases) EXPECT_EQ(freecoins::TimerText(c.seconds), c.text) << c.seconds;
}

TEST_F(FreeCoinsTest, ThreeCreditsThenADayOfCoolDownThenTheCycleAgain) {
  PrefStore::SetInt("TotalScore", 10);
  for (int i = 1; i <= 3; ++i) {
    PrefStore::SetInt("WatchYes", 1);
    freecoins::View v = freecoins::Frame(noon);
    EXPECT_TRUE(v.credited) << i;
    EXPECT_EQ(PrefStore::GetInt("WatchYes"), 0) << i;
    EXPECT_EQ(PrefStore::GetInt("watchv"), i);
    EXPECT_EQ(v.cooling, i == 3) << i;
  }
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 310);
  EXPECT_EQ(PrefStore::GetInt("watchtime"), 1);
  EXPECT_EQ(PrefStore::GetString("Firstdate"), pf::FormatDateTime({2027, 1, 1, 12, 0, 0}));

  // A fourth video within the cool-down: the flag is taken, nothing is paid, directly or through the flag.
  EXPECT_FALSE(freecoins::Credit(noon));
  PrefStore::SetInt("WatchYes", 1);
  freecoins::View later = freecoins::Frame(pf::AddSeconds(noon, 3600 + 120 + 5));
  EXPECT_FALSE(later.credited);
  EXPECT_EQ(PrefStore::GetInt("WatchYes"), 0);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 310);
  EXPECT_EQ(PrefStore::GetInt("watchv"), 3);
  EXPECT_TRUE(later.cooling);
  EXPECT_EQ(later.timerText, "22:57:55");
  EXPECT_EQ(freecoins::Update(pf::AddSeconds(noon, 86400 - (9 * 3600 + 5 * 60 + 7))).timerText, "9:5:7");

  // One second before the end it still cools; at the end time it opens again.
  freecoins::View last = freecoins::Frame(pf::AddSeconds(noon, 86399));
  EXPECT_TRUE(last.cooling);
  EXPECT_FALSE(last.ended);
  freecoins::View end = freecoins::Frame(pf::AddDays(noon, 1));
  EXPECT_TRUE(end.ended);
  EXPECT_FALSE(end.cooling);
  EXPECT_EQ(PrefStore::GetInt("watchv"), 0);
  EXPECT_EQ(PrefStore::GetInt("watchtime"), 0);
  EXPECT_EQ(PrefStore::GetString("Firstdate"), "");
  EXPECT_FALSE(freecoins::Frame(pf::AddDays(noon, 1)).ended) << "the end is reported once";
  PrefStore::SetInt("WatchYes", 1);
  EXPECT_TRUE(freecoins::Frame(pf::AddDays(noon, 1)).credited);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 410);
}

// A damaged end must neither lock the button for ever nor end the cool-down early (which would pay the
// cycle twice): it becomes a day from the frame that finds it.
TEST_F(FreeCoinsTest, AMissingOrDamagedEndStillEndsADayLaterAndNeverPaysTwice) {
  const char* const stored[] = {"", "garbage", "31/31/2026 99:00", "13/45/2026 99:00:00",
                                "12/31/9999 23:59:59" /* further than a day */};
  for (const char* text : stored) {
    Cooling(text);
    vz::logsink::ClearCapture();
    freecoins::View v = freecoins::Update(noon);
    EXPECT_TRUE(v.cooling) << text;
    EXPECT_FALSE(v.ended) << text;
    EXPECT_TRUE(vz::logsink::Contains("cannot be used; the cool-down ends a day from now")) << text;
    EXPECT_EQ(PrefStore::GetString("Firstdate"), pf::FormatDateTime(pf::AddDays(noon, 1))) << text;
    EXPECT_FALSE(freecoins::Credit(noon)) << text << ": no credit while cooling";
    EXPECT_TRUE(freecoins::Update(pf::AddSeconds(noon, 86399)).cooling) << text;
    EXPECT_TRUE(freecoins::Update(pf::AddDays(noon, 1)).ended) << text;
    EXPECT_EQ(PrefStore::GetInt("watchv"), 0) << text;
    EXPECT_EQ(PrefStore::GetInt("watchtime"), 0) << text;
  }
}

TEST_F(FreeCoinsTest, AnInconsistentCycleIsClosedRatherThanPaidAgain) {
  // Three credits taken but no cool-down recorded: the cool-down starts now.
  PrefStore::SetInt("watchv", 3);
  EXPECT_TRUE(freecoins::Update(noon).cooling);
  EXPECT_EQ(PrefStore::GetInt("watchtime"), 1);
  // A cool-down flagged with credits left: no more credits until it ends.
  PrefStore::SetInt("watchv", 1);
  PrefStore::SetInt("watchtime", 1);
  PrefStore::SetString("Firstdate", "garbage");
  EXPECT_TRUE(freecoins::Update(noon).cooling);
  EXPECT_EQ(PrefStore::GetInt("watchv"), 3);
  // A negative count counts as none taken.
  PrefStore::SetInt("watchv", -4);
  PrefStore::SetInt("watchtime", 0);
  EXPECT_TRUE(freecoins::Credit(noon));
  EXPECT_EQ(PrefStore::GetInt("watchv"), 1);
}

TEST_F(FreeCoinsTest, TheBalanceNeverShowsADebtAndACreditNeverWraps) {
  PrefStore::SetInt("TotalScore", -50);
  EXPECT_EQ(freecoins::Balance(), 0);
  EXPECT_TRUE(vz::logsink::Contains("is negative; shown as 0"));
  PrefStore::SetInt("TotalScore", INT_MAX - 47);
  EXPECT_TRUE(freecoins::Credit(noon));
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), INT_MAX);
}

}  // namespace
