// Stored counts that never wrap, and the store link that opens only the store.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/Counters.h"
#include "game/base/StoreLink.h"
#include "tests/game/fixtures/FreshStart.h"

namespace {

// Checks sums on stored counts at the ends of the int range, and which prefixes and package names
// let the store page open. Each test starts from FreshStore, writes a stored value or a setting,
// then compares what the call returns with what it left in the store, the log or the list of
// opened URLs.
struct BaseTest : ::testing::Test {
  void SetUp() override { game_test::FreshStore(); }
};

TEST_F(BaseTest, CoinsAndMissionNumbersSaturateInsteadOfWrapping) {
  // INT_MAX - 499 plus 500 passes the top by just one, the smallest overflow there is.
  const struct {
    int a, b, sum;
  } adds[] = {{1, 2, 3}, {INT_MAX, 500, INT_MAX}, {INT_MAX - 499, 500, INT_MAX}, {INT_MIN, -1, INT_MIN}, {-5, 500, 495}};
  for (const auto& c : adds) EXPECT_EQ(counters::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;

  vz::PrefStore::SetInt("TotalScore", 2147483647 - 100);
  EXPECT_EQ(counters::AddToStored("TotalScore", 500), INT_MAX);
  EXPECT_EQ(counters::AddToStored("TotalScore", 500), INT_MAX) << "a double reward at the top stays there";
  EXPECT_EQ(vz::PrefStore::GetInt("TotalScore"), INT_MAX);

  // 2147483647 + 500 wrapped to 32 bits gives this number. Being below 0 it is read as 0, so
  // adding 500 leaves 500.
  vz::PrefStore::SetInt("TotalScore", -2147483149);  // what a wrapped reward once stored
  EXPECT_EQ(counters::AddToStored("TotalScore", 500), 500);
  EXPECT_TRUE(vz::logsink::Contains("'TotalScore' holds -2147483149, outside 0 to 2147483647; read as 0"));

  EXPECT_EQ(counters::ReadStored("Absent", 0, 10, 3), 3);
  // A value above the range reads as its upper end, 10.
  vz::PrefStore::SetInt("Quest", 99);
  EXPECT_EQ(counters::ReadStored("Quest", 0, 10), 10);
  EXPECT_EQ(vz::PrefStore::GetInt("Quest"), 99) << "the stored value is left as it is";
}

TEST_F(BaseTest, TheStoreLinkOpensOnlyTheStore) {
  vz::platform::Settings::Set("store.packageName", "com.vadazu.hero");
  const struct {
    const char* prefix;
    bool opens;
  } prefixes[] = {
      {"market://details?id=", true},   {"https://play.example/store/apps/details?id=", true},
      {"javascript:alert(1)//", false}, {"data:text/html,", false},
      {"ssh://host/", false},           {"", false},
  };
  for (const auto& c : prefixes) {
    // Opened URLs add up from row to row, so each row is judged by the growth: 1 if it opens, 0 if
    // refused.
    size_t before = vz::platform::OpenedUrls().size();
    EXPECT_EQ(storelink::OpenStorePage(c.prefix), c.opens) << c.prefix;
    EXPECT_EQ(vz::platform::OpenedUrls().size(), before + (c.opens ? 1 : 0)) << c.prefix;
  }
  vz::platform::Settings::Set("store.packageName", "com.x;rm -rf");
  EXPECT_FALSE(storelink::OpenStorePage());
  EXPECT_TRUE(vz::logsink::Contains("not a store identifier"));
}

}  // namespace
