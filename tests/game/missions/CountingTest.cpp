// Mission data: target counting, the stacked target icons, unlocks, the progress step and the mission list.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "tests/game/fixtures/MissionFixture.h"

namespace missions_test {
namespace {

using vz::PrefStore;

// Drives a controller, `qm`, and its mission data through kills, pick-ups, unlocks and level
// steps, then reads back its counts, icons and stored preferences. The counting tests store
// mission 0, build targets Thug, Boss, Thug with icons Boss, Thug, Meat, and then begin, so each
// test starts from counts {2, 1, 3}. The unlock and progress tests activate the manager and call
// the operations directly. The mission list test needs no fixture and builds its own world.
// Preferences carry state between steps, so they are set before the call that reads them.
class CountingTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    PrefStore::SetInt("Quest", 0);
    // Thug appears twice among the targets but has one icon, at index 1. Both entries therefore
    // write to the same icon, which the icon tests below depend on.
    Build({{{"Thug", 2}, {"Boss", 1}, {"Thug", 3}}}, {"Boss", "Thug", "Meat"});
    Begin();
  }
};

TEST_F(CountingTest, NamesCountDownEveryMatchingEntryAndNeverBelowZero) {
  struct Step {
    const char* name;
    std::vector<int> after;
  };
  // The rows are cumulative: one mission runs through all of them, and each row starts from the
  // counts the previous one left. From {2, 1, 3} the first Thug gives {1, 1, 2}, the next three
  // names match nothing, and two more Thugs give {0, 1, 1} and {0, 1, 0}. Reordering rows changes
  // the expected values.
  const Step steps[] = {
      {"Thug", {1, 1, 2}},                              // listed twice: both entries drop
      {"Thug(Clone)", {1, 1, 2}},                       // a copy's name is not the target's
      {"thug", {1, 1, 2}},                              // case matters
      {"Stranger", {1, 1, 2}},                          // no such target
      {"Thug", {0, 1, 1}},        {"Thug", {0, 1, 0}},  // the first entry stays at 0
      {"Thug", {0, 1, 0}},        {"Boss", {0, 0, 0}}, {"Boss", {0, 0, 0}},
  };
  for (const Step& s : steps) {
    qm->targetKilled(s.name);
    EXPECT_EQ(qm->Amount, s.after) << "after " << s.name;
  }
}

TEST_F(CountingTest, ReachedAndConsumedCountLikeKills) {
  qm->reached("Boss");
  qm->consumed("Thug");
  // Boss drops from 1 to 0, and one Thug takes 2 to 1 and 3 to 2, by the same name matching as a
  // kill.
  EXPECT_EQ(qm->Amount, (std::vector<int>{1, 0, 2}));
}

TEST_F(CountingTest, TheIconShowsTheCountOfTheLastEntryCounted) {
  // Index 1 is the Thug icon. Its entries hold 2 and 3, and the later one is what remains on show.
  // After a kill they hold 1 and 2, so it reads 2.
  EXPECT_EQ(IconText(1), "3") << "at the start, the last entry of the name fills the icon";
  qm->targetKilled("Thug");
  EXPECT_EQ(IconText(1), "2");
  qm->targetKilled("Boss");
  EXPECT_EQ(IconText(0), "0");
  EXPECT_EQ(IconText(2), "") << "an icon of no target is untouched";
}

TEST_F(CountingTest, IconsStackDownwardInListOrderFromTheFirstSlot) {
  // Boss once, Thug twice (two entries of one name are stacked twice on the same icon).
  EXPECT_TRUE(icons[0]->activeSelf());
  EXPECT_TRUE(icons[1]->activeSelf());
  EXPECT_FALSE(icons[2]->activeSelf()) << "Meat is not a target of this mission";
  // Each entry moves the slot down by 87.36 from 190.13, so the first slot is 190.13 - 87.36 =
  // 102.77.
  EXPECT_NEAR(icons[0]->transform()->localPosition().y, 102.77f, 1e-3);
  // The two Thug entries take the second and third slots, 15.41 and -71.95. The icon is moved
  // twice and rests on the later one.
  EXPECT_NEAR(icons[1]->transform()->localPosition().y, 102.77f - 2 * 87.36f, 1e-3);
  EXPECT_NEAR(icons[1]->transform()->localPosition().x, -40.0f, 1e-4) << "x is kept";
  // Three entries were stacked, so the running position ends at 190.13 - 262.08 = -71.95, the same
  // height as the last icon placed.
  EXPECT_NEAR(qm->pivotPoint, 190.13f - 3 * 87.36f, 1e-3);
  EXPECT_NEAR(qm->pivot.y, qm->pivotPoint, 1e-4);
}

class IconSlotTest : public MissionFixture {};

TEST_F(IconSlotTest, ConsecutiveTargetsSit87_36Apart) {
  PrefStore::SetInt("Quest", 0);
  // The icon list is the reverse of the target list. The slots follow the icons, so D takes the
  // top one although it is the mission's last target.
  Build({{{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}}, {"D", "C", "B", "A"});
  Begin();
  const float want[] = {102.77f, 15.41f, -71.95f, -159.31f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(icons[i]->transform()->localPosition().y, want[i], 1e-3) << icons[i]->name;
  EXPECT_TRUE(iconPanel->activeSelf());
}

TEST_F(IconSlotTest, AMissionWithoutTargetsHidesTheIconPanel) {
  PrefStore::SetInt("Quest", 0);
  Build({{}}, {"A"});
  Begin();
  EXPECT_FALSE(iconPanel->activeSelf());
}

// ---- unlocks ----

class UnlockTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    Build({{{"A", 1}}}, {});
    manager->SetActive(true);
    // The recorder keeps the arguments in call order: number, level, show. Assertions index into
    // that triple, so `calls[0][2]` is the show flag.
    QuestManager::unlockAnnouncer = [this](int number, int level, int show) { calls.push_back({number, level, show}); };
  }
  void TearDown() override {
    // The announcer is static and its lambda holds this fixture. Clearing it here keeps a later
    // test from calling into a destroyed object.
    QuestManager::unlockAnnouncer = {};
    MissionFixture::TearDown();
  }
  std::vector<std::vector<int>> calls;
};

TEST_F(UnlockTest, ReachingAMissionStoresItsUnlockEvenOverAHigherValue) {
  struct Case {
    int reached;
    const char* key;
    int value;
    int number;
  };
  const Case cases[] = {{1, "WeaponsObjects", 1, 2}, {3, "WeaponsObjects", 2, 5}, {4, "HeadObjects", 2, 0},
                        {6, "WeaponsObjects", 3, 3}, {7, "HeadObjects", 2, 1},    {8, "WeaponsObjects", 4, 4}};
  for (const Case& c : cases) {
    // Both keys are reset to known values before each case. Mission 1 must then bring
    // WeaponsObjects from 4 down to 1, which shows a plain store and not a maximum.
    PrefStore::SetInt("WeaponsObjects", 4);
    PrefStore::SetInt("HeadObjects", 9);
    calls.clear();
    qm->questId = c.reached;
    qm->UnlockObjects(1);
    EXPECT_EQ(PrefStore::GetInt(c.key), c.value) << "mission " << c.reached;
    ASSERT_EQ(calls.size(), 1u);
    // Mission 3, for example, must report {5, 3, 1}: the announced number, the mission reached and
    // the show flag passed in.
    EXPECT_EQ(calls[0], (std::vector<int>{c.number, c.reached, 1}));
  }
}

TEST_F(UnlockTest, OtherMissionsUnlockNothingAndTheRateRouteAsksForNoAnnouncement) {
  for (int reached : {0, 2, 5, 9, 10, 11}) {
    qm->questId = reached;
    qm->UnlockObjects(1);
  }
  EXPECT_FALSE(PrefStore::HasKey("WeaponsObjects"));
  EXPECT_FALSE(PrefStore::HasKey("HeadObjects"));
  EXPECT_TRUE(calls.empty());
  qm->questId = 3;
  // A show flag of 0 still stores the unlock and still reaches the announcer. The flag is only
  // handed on as the third argument.
  qm->UnlockObjects(0);
  EXPECT_EQ(PrefStore::GetInt("WeaponsObjects"), 2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][2], 0);
}

TEST_F(UnlockTest, WithoutTheAnnouncementTheUnlockIsStillStored) {
  QuestManager::unlockAnnouncer = {};
  qm->questId = 8;
  qm->UnlockObjects(1);
  EXPECT_EQ(PrefStore::GetInt("WeaponsObjects"), 4);
  EXPECT_TRUE(vz::logsink::Contains("No unlock announcement"));
}

// ---- progress step ----

class ProgressTest : public MissionFixture {};

TEST_F(ProgressTest, UpdateLevelStoresTheNextLevelAndRaisesTheHighest) {
  Build({}, {});
  manager->SetActive(true);
  auto* p = manager->GetComponent<CLProgress>();
  // The highest level starts above the first result: finishing 2 stores 3, and 3 is below 5, so
  // SavedQuest stays and nothing is logged. Finishing 6 gives 7, which raises it and logs.
  PrefStore::SetInt("SavedQuest", 5);
  p->updateLevel("Quest", 2);
  EXPECT_EQ(PrefStore::GetInt("Quest"), 3);
  EXPECT_EQ(PrefStore::GetInt("SavedQuest"), 5) << "never lowered";
  EXPECT_FALSE(vz::logsink::Contains("Proceed to level"));
  p->updateLevel("Quest", 6);
  EXPECT_EQ(PrefStore::GetInt("SavedQuest"), 7);
  EXPECT_TRUE(vz::logsink::Contains("Proceed to level : 7"));
  // The capture still holds the message for level 7. Without this clear, the check that the next
  // call is quiet would fail.
  vz::logsink::ClearCapture();
  EXPECT_EQ(p->getUpdatedLevel("Quest", 9), 10);
  EXPECT_EQ(PrefStore::GetInt("SavedQuest"), 10);
  EXPECT_FALSE(vz::logsink::Contains("Proceed to level")) << "the quiet form";
  p->ResetData();
  EXPECT_EQ(PrefStore::GetInt("SavedQuest"), 0);
  EXPECT_EQ(PrefStore::GetInt("Quest"), 10) << "reset touches only the highest level";
}

// ---- mission list ----

TEST(QuestsTest, SetQuestLoadsOneMissionOrAnswersFalse) {
  vz::logsink::SetStderr(false);
  vz::logsink::ClearCapture();
  vz::World world;
  auto* go = vz::GameObject::Create("GameManager");
  auto* q = go->AddComponent<Quests>();
  // The name a target is counted by is the second string of its record: the getter answers "Thug",
  // not "a".
  q->allQuests.push_back({"first", "Beat them", true, false, false, {{"a", "Thug", 3}, {"b", "Boss", 1}}});
  q->allQuests.push_back({"second", "", false, false, true, {}});
  ASSERT_TRUE(q->setQuest(0));
  EXPECT_EQ(q->getStatement(), "Beat them");
  EXPECT_EQ(q->getQuestTarget(), (std::vector<std::string>{"Thug", "Boss"}));
  EXPECT_EQ(q->getQuestTargetAmount(), (std::vector<int>{3, 1}));
  ASSERT_TRUE(q->setQuest(1));
  EXPECT_EQ(q->getStatement(), "");
  EXPECT_TRUE(q->getQuestTarget().empty());
  // 2 is one past the last mission and -1 lies before the first. The log is cleared for each
  // number so that every refusal has to log its own line.
  for (int missing : {2, 15, -1}) {
    vz::logsink::ClearCapture();
    EXPECT_FALSE(q->setQuest(missing));
    EXPECT_TRUE(vz::logsink::Contains("No further quests are added !"));
  }
}

}  // namespace
}  // namespace missions_test
