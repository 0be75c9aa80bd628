// The mission-events port, the table of moves of the mission flow and the mission table.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/base/MissionEvents.h"
#include "game/base/MissionTable.h"
#include "game/missions/MissionFlow.h"
#include "tests/game/fixtures/MissionFixture.h"

namespace missions_test {
namespace {

using vz::PrefStore;

// Checks how other code reaches the mission controller through the `MissionEvents` interface, and
// which rules decide what a report does. The fixture begins mission 0 with two Meat and one Thug,
// so `Amount` starts as {2, 1}. Tests look the interface up, send events through it and read the
// result on `qm`. The last two tests need no scene and query the move table and the mission table
// directly.
class EventsTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    PrefStore::SetInt("Quest", 0);
    Build({{{"Meat", 2}, {"Thug", 1}}}, {"Meat", "Thug"});
    Begin();
  }
};

TEST_F(EventsTest, PlayBelowFindsTheFlowHoweverItsHandleWasBound) {
  EXPECT_EQ(MissionEvents::Find(), static_cast<MissionEvents*>(qm));
  // Content naming the game-manager object binds a handle to its first component, not the controller.
  auto* audio = manager->AddComponent<vz::AudioSource>();
  // The lookup goes from the component to its object and finds the controller there, so a handle
  // to a sibling component works too. The hero's object has no controller and gives null.
  EXPECT_EQ(MissionEvents::Of(audio), static_cast<MissionEvents*>(qm));
  EXPECT_EQ(MissionEvents::Of(hero->AddComponent<vz::AudioSource>()), nullptr);
  EXPECT_EQ(MissionEvents::Of(nullptr), nullptr);
  manager->SetActive(false);
  EXPECT_EQ(MissionEvents::Find(), nullptr) << "an inactive controller is not the scene's flow";
}

TEST_F(EventsTest, KillsAndDeathsReportedThroughThePortReachTheController) {
  MissionEvents* events = MissionEvents::Find();
  ASSERT_NE(events, nullptr);
  // Thug is the second entry, so {2, 1} becomes {2, 0}. Meat is still open when the hero dies.
  events->TargetKilled("Thug");
  EXPECT_EQ(qm->Amount, (std::vector<int>{2, 0}));
  events->HeroDied();
  EXPECT_TRUE(qm->death);
  EXPECT_TRUE(events->HeroDown());
  EXPECT_EQ(qm->state, MissionState::Dying);
}

TEST_F(EventsTest, MeatCountsOnlyInTheCollectionMission) {
  MissionEvents* events = MissionEvents::Find();
  vz::GameObject* meat = Make("Meat");
  EXPECT_FALSE(events->MeatPickedUp(meat)) << "mission 0 does not collect meat";
  EXPECT_EQ(qm->Amount, (std::vector<int>{2, 1}));
  // Only the mission number changes; the counts built for mission 0 stay in place. The same object
  // that was refused above is now accepted, and {2, 1} becomes {1, 1}.
  qm->questId = missiontable::kCollectionMission;
  EXPECT_TRUE(events->MeatPickedUp(meat));
  EXPECT_EQ(qm->Amount, (std::vector<int>{1, 1}));
  events->FoodEaten();  // food counts in the eating mission only
  EXPECT_EQ(qm->Amount, (std::vector<int>{1, 1}));
  qm->questId = missiontable::kEatMission;
  // Eating counts against the Meat entry, taking it from 1 to 0.
  events->FoodEaten();
  EXPECT_EQ(qm->Amount, (std::vector<int>{0, 1}));
}

TEST(MissionFlowTable, HoldsTheFlowsMovesAndNoOthers) {
  using S = MissionState;
  struct Case {
    S from, to;
    bool allowed;
  };
  // The first twelve rows are allowed, including both ways out of Failed: back to Playing or to
  // Intro. The false rows guard against shortcuts, such as Playing to Result without Celebrating
  // between them.
  const Case cases[] = {
      {S::Idle, S::Tutorial, true},         {S::Tutorial, S::Intro, true},      {S::Intro, S::Briefing, true},
      {S::Briefing, S::Playing, true},      {S::Playing, S::Celebrating, true}, {S::Celebrating, S::Result, true},
      {S::Playing, S::Dying, true},         {S::Dying, S::Failed, true},        {S::Failed, S::Playing, true},
      {S::Result, S::Paused, true},         {S::Paused, S::Result, true},       {S::Failed, S::Intro, true},
      {S::Playing, S::Result, false},       {S::Idle, S::Failed, false},        {S::Result, S::Celebrating, false},
      {S::Tutorial, S::Celebrating, false}, {S::Completed, S::Dying, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(missionflow::Allows(c.from, c.to), c.allowed) << missionflow::Name(c.from) << " -> " << missionflow::Name(c.to);
}

TEST(MissionTableTest, NumbersThatCarryBehaviour) {
  namespace mt = missiontable;
  EXPECT_TRUE(mt::HasContent(0) && mt::HasContent(9) && !mt::HasContent(mt::kFreeRoam) && !mt::HasContent(-1));
  // Free roam has an intro although the line above shows it has no content, so the two questions
  // can't stand in for each other.
  EXPECT_TRUE(mt::HasIntro(mt::kFreeRoam) && !mt::HasIntro(11));
  EXPECT_TRUE(mt::IsCarMission(1) && mt::IsCarMission(6) && !mt::IsCarMission(8));
  EXPECT_TRUE(mt::In(mt::kTimedMissions, mt::kCollectionMission));
  // 15 is the last counted number and 16 the first that is not.
  EXPECT_TRUE(mt::IsCounted(15) && !mt::IsCounted(16));
}

}  // namespace
}  // namespace missions_test
