// Objectives and guidance: the celebration orbit, arrows and facing props, the meat collection of
// mission 8, the destination step and the free-roam side note.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "game/missions/CollectionQuest.h"
#include "game/missions/FreeQuests.h"
#include "game/missions/PointsAndDestinations.h"
#include "game/missions/QuestProgress.h"
#include "game/hud/Target.h"
#include "game/hud/arrow.h"
#include "tests/game/fixtures/HudFixture.h"

namespace hud_test {
namespace {

using vz::PrefStore;
using vz::Vec3;

// The horizontal angle (degrees) of p around c.
float Bearing(Vec3 p, Vec3 c) { return std::atan2(p.x - c.x, p.z - c.z) * vz::kRad2Deg; }
// How far a transform's forward direction is from pointing at p (degrees).
float AimError(const vz::Transform* t, Vec3 p) { return vz::Angle(t->forward(), p - t->position()); }

// Follows the celebration camera through its whole life: idle, placed beside the hero, orbiting,
// stopped. The orbit is measured from two positions one second apart, as an angle, a height and a
// radius around the hero.
TEST_F(HudFixture, CelebrationCameraOrbitsTheHeroAt50DegreesASecondLookingAtTheModel) {
  vz::GameObject* heroObj = Make("Hero");
  heroObj->transform()->SetPosition({10, 0, 5});
  vz::GameObject* chest = Make("Chest", heroObj);
  chest->transform()->SetLocalPosition({0, 1.2f, 0});
  vz::GameObject* cam = Make("CelebrationCam", nullptr, false);
  auto* qp = Make("QuestProgress")->AddComponent<QuestProgress>();
  qp->player = heroObj;
  qp->rotatePoint = chest->transform();
  qp->rotationCam = cam;
  // Slowed before the first frame, so the check after it shows that the component's start restores
  // normal speed.
  vz::Time::timeScale = 0.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(vz::Time::timeScale, 1) << "game time back to normal at start";
  Frames(30);
  EXPECT_FALSE(cam->activeSelf()) << "no orbit before the celebration";

  qp->EnableRotateCamera();
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_TRUE(qp->allowRotate);
  const Vec3 centre = heroObj->transform()->position();
  const Vec3 start = cam->transform()->position();
  EXPECT_NEAR(vz::Distance(start, centre + qp->startOffset), 0, 1e-3) << "starts next to the hero";
  // 60 frames of 1/60 s at 50 degrees a second should turn the camera by 50 degrees.
  Frames(60);  // one second
  const Vec3 end = cam->transform()->position();
  // Each bearing lies between -180 and 180, so the difference can jump by a full turn. From 170 to
  // -140 it reads -310, and adding 360 gives the real 50. The sign is dropped below, so either
  // direction passes.
  float turned = Bearing(end, centre) - Bearing(start, centre);
  while (turned < -180) turned += 360;
  while (turned > 180) turned -= 360;
  EXPECT_NEAR(std::fabs(turned), 50, 1.5);
  EXPECT_NEAR(end.y, start.y, 1e-3) << "about the world up axis";
  // Heights are set to zero so that only the horizontal radius is compared.
  EXPECT_NEAR(vz::Distance({end.x, 0, end.z}, {centre.x, 0, centre.z}),
              vz::Distance({start.x, 0, start.z}, {centre.x, 0, centre.z}), 1e-3);
  // The camera circles the hero's position but looks at the chest, 1.2 units higher.
  EXPECT_LT(AimError(cam->transform(), chest->transform()->position()), 2.0f);

  qp->DisableRotateCamera();
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_FALSE(qp->allowRotate);
  Frames(5);
  EXPECT_EQ(cam->transform()->position(), end) << "no orbit once stopped";
}

TEST_F(HudFixture, ArrowsPointAtTheirTargetAndPropsFaceTheLastActiveHero) {
  vz::GameObject* goal = Make("Goal");
  goal->transform()->SetPosition({0, 0, 30});
  vz::GameObject* a = Make("Arrow");
  a->transform()->SetPosition({5, 1, 0});
  auto* ar = a->AddComponent<arrow>();
  ar->destination = goal;
  vz::GameObject* first = Make("Hero1");
  first->tag = "Player";
  first->transform()->SetPosition({-20, 0, 0});
  vz::GameObject* second = Make("Hero2");
  second->tag = "Player";
  second->transform()->SetPosition({20, 0, 0});
  // Created last and tagged Player, but inactive. The search has to skip it and settle on Hero2,
  // the last active one.
  Make("Hidden", nullptr, false)->tag = "Player";
  vz::GameObject* sign = Make("Sign");
  auto* facing = sign->AddComponent<Target>();
  Frames(1);
  EXPECT_LT(AimError(a->transform(), goal->transform()->position()), 0.5f);
  EXPECT_EQ(facing->player.get(), second);
  EXPECT_LT(AimError(sign->transform(), second->transform()->position()), 0.5f);

  second->transform()->SetPosition({0, 0, -20});
  vz::GameObject* other = Make("Other");
  other->transform()->SetPosition({-30, 0, 10});
  // Replaces the target while the arrow is running. The next frame must already aim at the new
  // object.
  ar->setTarget(other);
  Frames(1);
  EXPECT_LT(AimError(a->transform(), other->transform()->position()), 0.5f);
  EXPECT_LT(AimError(sign->transform(), second->transform()->position()), 0.5f) << "follows the hero";

  vz::Destroy(other);
  vz::Destroy(second);
  Frames(2);  // gone targets: nothing to turn to, nothing breaks
  // The reference empties when its object is destroyed. Goal still exists, so this also shows that
  // the arrow does not fall back to its first destination.
  EXPECT_FALSE(ar->target);
}

// The hero is looked up once, at the prop's start. One that appears a frame later is not picked
// up, so the rotation stays at identity.
TEST_F(HudFixture, PropWithNoHeroAtItsStartNeverTurns) {
  vz::GameObject* sign = Make("Sign");
  sign->AddComponent<Target>();
  Frames(1);
  vz::GameObject* late = Make("Hero");
  late->tag = "Player";
  late->transform()->SetPosition({10, 0, 0});
  Frames(3);
  EXPECT_EQ(sign->transform()->rotation(), vz::Quat(1, 0, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Mission 8: the meat collection
// ---------------------------------------------------------------------------------------------

class CollectionTest : public HudFixture {
 protected:
  CollectionQuest* cq = nullptr;
  std::vector<vz::GameObject*> points;
  vz::GameObject* meat = nullptr;

  // The number of points and the amount of meat are separate, so a test can run out of points
  // before the mission is complete. Mission 8 is stored as the current one, and a test wanting
  // another has to overwrite it before `Begin`.
  void Build(int pointCount, int meatCount) {
    // Nine entries make index 8 valid. The others are fillers with one Thug each.
    std::vector<Mission> missions(9, Mission{{{"Thug", 1}}});
    missions[8].targets = {{"Meat", meatCount}};
    BuildManager(missions);
    cq = manager->AddComponent<CollectionQuest>();
    // A template is not placed in the scene itself. Its copies are named "Meat(Clone)", which is
    // the name `PickUps` searches for.
    meat = world->CreateTemplate("Meat");
    meat->tag = "Food";
    cq->Meat = meat;
    for (int i = 0; i < pointCount; ++i) {
      // The points are called Meat1, Meat2 and so on, so the search for copies does not find them.
      // They stand 20 units apart, at x = 0, 20, 40.
      vz::GameObject* p = Make("Meat" + std::to_string(i + 1));
      p->transform()->SetPosition({float(i) * 20, 0, 40});
      points.push_back(p);
      cq->positions.push_back(p->transform());
    }
    PrefStore::SetInt("Quest", 8);
  }
  // The pick-ups in the scene.
  std::vector<vz::GameObject*> PickUps() const { return world->FindAllNamed("Meat(Clone)"); }
  void ToPlay() {
    // Just over the intro's 4 s, so the briefing is up when `StartOk` closes it. Calling it
    // earlier would be out of step with the flow.
    Seconds(4.1);  // intro
    qm->StartOk();
    Frames(1);
  }
  // What the hero's pick-up does: count it, then move the objective on.
  void PickUp(vz::GameObject* m) {
    // The count drops before the next pick-up is requested, so on the last one the mission's
    // target is already at 0 when `gotOne` runs.
    qm->consumed("Meat");
    cq->gotOne(m);
    Frames(1);
  }
};

TEST_F(CollectionTest, OnePickUpAtATimeAlongThePointsUntilTheMissionSucceeds) {
  Build(3, 3);
  Begin();
  Seconds(3);
  EXPECT_TRUE(PickUps().empty()) << "nothing placed during the intro";
  ToPlay();
  EXPECT_TRUE(cq->started()) << "mission 8's play starts the collection";
  // Together with the next wait this makes 1.1 s, which brackets the 1 s delay from both sides.
  Seconds(0.9);
  EXPECT_TRUE(PickUps().empty()) << "placed after 1 s";
  Seconds(0.2);
  for (int i = 0; i < 3; ++i) {
    auto now = PickUps();
    ASSERT_EQ(now.size(), 1u) << "only one pick-up at a time";
    EXPECT_EQ(now[0]->transform()->position(), points[size_t(i)]->transform()->position());
    EXPECT_EQ(now[0]->transform()->rotation(), vz::Quat(1, 0, 0, 0));
    // The counter has already moved past the point in use: with the first pick-up on show it reads
    // 1.
    EXPECT_EQ(cq->counter, i + 1);
    EXPECT_LT(AimError(heroArrow->transform(), points[size_t(i)]->transform()->position()), 1.0f)
        << "the hero's arrow points at the pick-up";
    // Checked before the pick-up is taken, so the rounds see 3, 2 and 1.
    EXPECT_EQ(qm->Amount, std::vector<int>{3 - i});
    PickUp(now[0]);
  }
  EXPECT_TRUE(PickUps().empty()) << "no pick-up after the last point";
  EXPECT_EQ(qm->Amount, std::vector<int>{0});
  // The third pick-up brings the amount to 0, which ends play within the single frame `PickUp`
  // runs.
  EXPECT_EQ(qm->state, MissionState::Celebrating);
  EXPECT_LT(AimError(heroArrow->transform(), points[2]->transform()->position()), 1.0f) << "stays on the last point";
}

TEST_F(CollectionTest, FewerPointsThanMeatLeaveTheMissionOpen) {
  Build(2, 3);
  Begin();
  ToPlay();
  Seconds(1.1);
  // `at(0)` throws when nothing was placed, so a missing pick-up fails the test instead of reading
  // past an empty list.
  PickUp(PickUps().at(0));
  PickUp(PickUps().at(0));
  EXPECT_TRUE(PickUps().empty());
  // Two of three were collected, so one is left and the mission can't succeed.
  EXPECT_EQ(qm->Amount, std::vector<int>{1});
  EXPECT_EQ(qm->state, MissionState::Playing);
}

TEST_F(CollectionTest, OtherMissionsAndBrokenContentPlaceNothing) {
  Build(3, 3);
  // Replaces the 8 that `Build` stored. It has to come before `Begin`, where the controller takes
  // up its mission.
  PrefStore::SetInt("Quest", 7);
  Begin();
  ToPlay();
  Seconds(2);
  EXPECT_FALSE(cq->started());
  EXPECT_TRUE(PickUps().empty());

  // Started by content twice, and without a template or points: no crash, one log line each.
  cq->Meat = nullptr;
  cq->StartQuest();
  cq->StartQuest();
  Seconds(1.1);
  EXPECT_TRUE(PickUps().empty());
  EXPECT_TRUE(vz::logsink::Contains("no Meat template"));
  cq->positions.clear();
  // Called with no points and no object: it must return without placing anything.
  cq->gotOne(nullptr);
  EXPECT_TRUE(PickUps().empty());
}

// ---------------------------------------------------------------------------------------------
// Destination step and side note
// ---------------------------------------------------------------------------------------------

TEST_F(HudFixture, DestinationRemovesTheHeroAndOnlyMission12MovesOnToItsCutscene) {
  for (int mission : {3, 12}) {
    // Each pass needs its own scene, since the first one loses its hero. A new world clears
    // neither the recorded loads nor the store, so both are emptied separately.
    NewWorld();
    loads.clear();
    PrefStore::DeleteAll();
    PrefStore::SetInt("Tutorial", 0);
    // Thirteen entries make mission 12 a valid index.
    std::vector<Mission> missions(13, Mission{{{"Thug", 1}}});
    BuildManager(missions);
    auto* pd = manager->AddComponent<PointsAndDestinations>();
    PrefStore::SetInt("Quest", mission);
    Begin();
    EXPECT_EQ(pd->questId, mission);
    EXPECT_EQ(pd->player.get(), hero);
    // This reference turns false when the hero is destroyed. The plain `hero` pointer would keep
    // its old value and could not show that.
    vz::Ref<vz::GameObject> heroRef = hero;
    pd->Action();
    Seconds(0.9);
    EXPECT_TRUE(heroRef) << "removed after 1 s";
    Seconds(0.2);  // mission 12 also loads another scene here: nothing of this one is touched after
    EXPECT_FALSE(heroRef);
    if (mission == 12) {
      // The mission number goes from 12 to 13. The real destination is left in "Scene", while the
      // scene requested is "Loading".
      EXPECT_EQ(PrefStore::GetInt("Quest"), 13);
      EXPECT_EQ(PrefStore::GetString("Scene"), "CutScene");
      EXPECT_EQ(loads, std::vector<std::string>{"Loading"});
    } else {
      EXPECT_EQ(PrefStore::GetInt("Quest"), 3);
      EXPECT_FALSE(PrefStore::HasKey("Scene"));
      EXPECT_TRUE(loads.empty());
    }
  }
}

TEST_F(HudFixture, FreeRoamSideNoteOnlyForQuest4) {
  vz::GameObject* note = Make("SideNotifier");
  auto* text = Make("Text", note)->AddComponent<vz::ui::Text>();
  text->text = "before";
  auto* fq = Make("FreeQuests")->AddComponent<FreeQuests>();
  fq->sideNotifier = note;
  // Quest 3 must leave the existing text alone, so "before" shows that nothing was written.
  fq->StartFreeQuest(3);
  EXPECT_EQ(text->text, "before");
  fq->StartFreeQuest(4);
  EXPECT_EQ(text->text, "Go Sleep to get Baby Wolf");
  EXPECT_EQ(fq->FreeQuestVar.size(), 4u);
}

}  // namespace
}  // namespace hud_test
