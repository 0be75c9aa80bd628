// The hero's input component: trigger-zone reactions, freeze and pause, the roll, sprint, eating and sleep.
#include <gtest/gtest.h>

#include "engine/kits/AIfriendC.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/missions/CollectionQuest.h"
#include "game/missions/PointsAndDestinations.h"
#include "tests/game/fixtures/HeroFixture.h"

// Stands in for the form switcher on the game manager and records what the hero's zones ask of it.
class DriveRecorder : public vz::Component {
 public:
  // Kept in call order, so a test can compare the whole sequence and notice an extra or missing
  // request as well as a wrong one.
  std::vector<std::string> calls;
  vz::GameObject* vehicle = nullptr;
  void showDriveButton(vz::GameObject* v) {
    calls.push_back("show");
    vehicle = v;
  }
  void hideDriveButton() { calls.push_back("hide"); }
  void flySetting() { calls.push_back("fly"); }
};
// The hero's code cannot know this test class, so its requests have to arrive by method name.
// These names must therefore match the ones the hero's input component asks for.
VZ_REFLECT(DriveRecorder) {
  t.Op("showDriveButton", &DriveRecorder::showDriveButton);
  t.Op("hideDriveButton", &DriveRecorder::hideDriveButton);
  t.Op("flySetting", &DriveRecorder::flySetting);
}

namespace hero_test {
namespace {

class HeroInputTest : public HeroFixture {
 protected:
  PlayerInputControllerC* input = nullptr;
  vz::CharacterMotorC* motor = nullptr;
  DriveRecorder* drive = nullptr;
  CollectionQuest* collection = nullptr;

  // The base fixture and the mission come first because the parts added here go on the manager
  // they provide. Health starts at 100 of 200, which leaves room for a heal of 40 to show in full.
  // The closing frame lets the new components run once before a test touches them.
  void SetUp() override {
    HeroFixture::SetUp();
    BuildMission({{"Meat", 5}});
    drive = manager->AddComponent<DriveRecorder>();
    collection = manager->AddComponent<CollectionQuest>();
    // No test uses mission -1, so the collection objective does not begin by itself on a mission
    // number.
    collection->startOnMission = -1;
    manager->AddComponent<PointsAndDestinations>();
    motor = hero->AddComponent<vz::CharacterMotorC>();
    input = hero->AddComponent<PlayerInputControllerC>();
    input->maxStamina = 100;
    heroStatus->maxHealth = 200;
    heroStatus->health = 100;
    Frames(1);
  }
  // The object gets no collider: tests hand it straight to TriggerEntered and TriggerLeft, so only
  // its name and tag decide the reaction, not its place.
  vz::GameObject* Zone(const std::string& name, const std::string& tag = "Untagged") {
    vz::GameObject* z = Make(name, {3, 0, 0});
    z->tag = tag;
    return z;
  }
};

TEST_F(HeroInputTest, AFoodZoneShowsTheEatPromptAndLeavingKeepsTheChoice) {
  vz::GameObject* apple = Zone("Apple", "Food");
  input->TriggerEntered(apple);
  EXPECT_TRUE(qm->Eat->activeSelf());
  EXPECT_TRUE(input->eats);
  EXPECT_EQ(input->chosenFood.get(), apple);
  // Leaving takes away the prompt only. The choice changes when another food zone is entered, as
  // the bread shows below.
  input->TriggerLeft(apple);
  EXPECT_FALSE(qm->Eat->activeSelf());
  EXPECT_EQ(input->chosenFood.get(), apple) << "the food stays chosen";
  vz::GameObject* bread = Zone("Bread", "Food");
  input->TriggerEntered(bread);
  EXPECT_EQ(input->chosenFood.get(), bread);
}

TEST_F(HeroInputTest, EatingRemovesTheFoodAndHealsFortyOneSecondLater) {
  vz::GameObject* apple = Zone("Apple", "Food");
  input->TriggerEntered(apple);
  qm->Eatbar();  // the eat button
  // The button acts on the mission manager, and the hero's component is checked for eating only
  // after it has had a frame to respond.
  Frames(1);
  EXPECT_TRUE(input->eating());
  // The two waits close in on the one-second delay: nothing has healed at about 0.9 s, and by 1.1
  // s the health has gone from 100 to 140.
  Seconds(0.9);
  EXPECT_EQ(heroStatus->health, 100);
  Seconds(0.2);
  EXPECT_EQ(heroStatus->health, 140);
  EXPECT_FALSE(qm->Eat->activeSelf());
  Frames(1);
  EXPECT_EQ(Count("Apple"), 0);
  EXPECT_EQ(qm->Amount[0], 5) << "food counts as meat only in mission 1";
}

TEST_F(HeroInputTest, TheEatKeyWorksLikeTheEatButtonOnlyWhileItShows) {
  vz::Input::ScriptKey(input->eatKey, true);
  Frames(1);
  // The scripted key is let go before food appears, so the press further down is a new one and not
  // this one still held.
  vz::Input::ScriptKey(input->eatKey, false);
  Frames(1);
  EXPECT_EQ(qm->eatProgress, 1.0f) << "no food near: the key does nothing";
  vz::GameObject* apple = Zone("Apple", "Food");
  input->TriggerEntered(apple);
  vz::Input::ScriptKey(input->eatKey, true);
  Frames(1);
  vz::Input::ScriptKey(input->eatKey, false);
  EXPECT_TRUE(input->eating());
  Seconds(1.1);
  EXPECT_EQ(heroStatus->health, 140);
}

TEST_F(HeroInputTest, FoodEatenInMission1CountsAMeat) {
  qm->questId = 1;
  vz::GameObject* apple = Zone("Apple", "Food");
  input->TriggerEntered(apple);
  // Called directly, without the prompt's button or the key; the food chosen on entering the zone
  // is enough. The meat target then drops from 5 to 4.
  input->Eat();
  Seconds(1.1);
  EXPECT_EQ(qm->Amount[0], 4);
}

TEST_F(HeroInputTest, MeatOutsideMission8IsRemovedUncounted) {
  vz::GameObject* meat = Zone("Meat");
  input->TriggerEntered(meat);
  // The frame lets the removal take effect before the objects are counted.
  Frames(1);
  EXPECT_EQ(Count("Meat"), 0);
  EXPECT_EQ(qm->Amount[0], 5);
}

TEST_F(HeroInputTest, MeatInMission8IsCountedAndCollected) {
  qm->questId = 8;
  vz::GameObject* point = Make("Point2", {40, 0, 0});
  // With a single position in the list the next meat can only appear at (40, 0, 0). The eaten one
  // lay at (3, 0, 0), so the position check below tells the two apart even though they share a
  // name.
  collection->positions = {point->transform()};
  collection->Meat = Template("Meat");
  vz::GameObject* meat = Zone("Meat(Clone)", "Food");
  input->TriggerEntered(meat);
  EXPECT_EQ(qm->Amount[0], 4);
  EXPECT_TRUE(qm->Eat->activeSelf()) << "a meat tagged Food also shows the eat prompt";
  Frames(1);
  EXPECT_EQ(Count("Meat(Clone)"), 1) << "the objective took this one and placed the next";
  EXPECT_EQ(world->FindAny("Meat(Clone)")->transform()->position(), vz::Vec3(40, 0, 0));
}

TEST_F(HeroInputTest, WaterDrownsTheHeroOnce) {
  vz::GameObject* water = Zone("WaterCollide");
  input->TriggerEntered(water);
  // Entering again while already dead must not report a second failure, which the event count at
  // the end checks.
  input->TriggerEntered(water);
  EXPECT_TRUE(heroStatus->dead);
  EXPECT_EQ(heroStatus->health, 0);
  EXPECT_EQ(EventCount("Level Failed"), 1);
}

TEST_F(HeroInputTest, AVehicleZoneOffersAndWithdrawsTheDriveButton) {
  vz::GameObject* car = Zone("Taxi", "Vehicle");
  input->TriggerEntered(car);
  EXPECT_EQ(drive->vehicle, car);
  input->TriggerLeft(car);
  // This zone is recognised by its name, as it carries no special tag, while the car is recognised
  // by its tag. It asks for flying and does not offer the drive button again.
  input->TriggerEntered(Zone("WalkToFly"));
  EXPECT_EQ(drive->calls, (std::vector<std::string>{"show", "hide", "fly"}));
}

TEST_F(HeroInputTest, HomeSleepOnMission15ComesBackWithoutControlAndCompletesIt) {
  vz::GameObject* home = Zone("HomeCollider");
  vz::GameObject* popUp = Make("HomePopUp");
  input->HomePopUp = popUp->AddComponent<vz::ui::Image>();
  input->TriggerEntered(home);
  EXPECT_TRUE(input->showHomePopUp);
  EXPECT_TRUE(popUp->activeSelf()) << "the home's buttons show while at home";
  input->TriggerLeft(home);
  EXPECT_FALSE(input->showHomePopUp);
  EXPECT_FALSE(popUp->activeSelf());
  // The hero goes back in so that the pop-up is open when he sleeps; otherwise the checks after
  // Sleep could not show that sleeping closes it.
  input->TriggerEntered(home);

  vz::GameObject* child = Make("Child");
  auto* friendAi = child->AddComponent<vz::AIfriendC>();
  // Following is switched off and the child hidden, so both checks after the wait prove that the
  // sleep itself changed them.
  friendAi->allowFollowing = false;
  child->SetActive(false);
  qm->childHorse1 = child;
  // Only the stored mission number is set here, before Sleep is called; qm->questId is left as it
  // was.
  vz::PrefStore::SetInt("Quest", 15);
  input->Sleep();
  EXPECT_FALSE(input->showHomePopUp);
  EXPECT_FALSE(popUp->activeSelf());
  EXPECT_FALSE(motor->canControl);
  // The child must still be hidden at 4.9 s and present by 5.1 s, which places its return at about
  // five seconds.
  Seconds(4.9);
  EXPECT_FALSE(child->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(friendAi->allowFollowing);
  EXPECT_FALSE(motor->canControl) << "control is not given back";
  EXPECT_FALSE(qm->startQuest) << "the counter set by the sleep completed the mission";
}

TEST_F(HeroInputTest, APlainSleepKeepsControl) {
  // The same call without mission 15 in the store: control stays with the hero throughout and the
  // mission is still running afterwards.
  input->Sleep();
  Seconds(3.5);
  EXPECT_TRUE(motor->canControl);
  EXPECT_TRUE(qm->startQuest);
}

TEST_F(HeroInputTest, ADestinationZoneIsHiddenAndReported) {
  vz::GameObject* goal = Zone("Goal", "Trigger");
  input->TriggerEntered(goal);
  EXPECT_FALSE(goal->activeSelf());
  // The fixture put a PointsAndDestinations on the manager, so this message in the log would mean
  // that the zone's report failed to find it.
  EXPECT_FALSE(vz::logsink::Contains("No PointsAndDestinations"));
}

TEST_F(HeroInputTest, AFrozenHeroCannotWalkAndAPausedOneDoesNotStartIdling) {
  // The stick is pushed fully forward, so the zero direction and the unmoved hero come from the
  // freeze and not from a lack of input.
  vz::Input::ScriptAxis("Vertical", 1);
  heroStatus->freeze = true;
  Frames(3);
  EXPECT_EQ(motor->inputMoveDirection, vz::Vec3(0));
  ExpectNear(hero->transform()->position(), vz::Vec3(0));
  heroStatus->freeze = false;
  vz::Input::ScriptAxis("Vertical", 0);
  input->startedWalking = false;
  // Frames still run at a time scale of 0, so the component has to hold back by itself. The scale
  // is global and must return to 1 for the last check and for whatever runs afterwards.
  vz::Time::timeScale = 0;
  Frames(3);
  EXPECT_FALSE(input->startedWalking);
  vz::Time::timeScale = 1;
  Frames(1);
  EXPECT_TRUE(input->startedWalking);
}

TEST_F(HeroInputTest, ARollMakesTheHeroImmuneForExactlyHalfASecondAndCostsStaminaBelowZero) {
  input->stamina = 10;
  // Starting the roll directly passes by the button's stamina check, which is how 10 can fall by
  // 25 to -15. The coroutine runs up to its first wait at once, so its effects are visible before
  // any frame.
  input->StartCoroutine(input->DodgeRoll("roll"), "DodgeRoll");
  EXPECT_TRUE(input->dodging);
  EXPECT_EQ(input->stamina, -15);
  EXPECT_FALSE(motor->canControl);
  EXPECT_EQ(heroStatus->OnDamage(50, 0), "Evaded");
  Seconds(0.48);
  EXPECT_TRUE(heroStatus->dodge);
  // Together with the wait before it this makes 0.52 s, just past the half second; the same hit
  // that was evaded now counts for its full 50.
  Seconds(0.04);
  EXPECT_FALSE(heroStatus->dodge);
  EXPECT_TRUE(input->recover);
  EXPECT_TRUE(motor->canControl);
  EXPECT_EQ(heroStatus->OnDamage(50, 0), "50");
}

TEST_F(HeroInputTest, TheRollButtonRollsWhenStaminaAllowsAndCarriesTheHero) {
  // A roll costs 25, so 20 does not cover it and the press is refused. With 100 the second press
  // goes through and leaves 75.
  input->stamina = 20;
  vz::Input::ScriptButton("Roll", true);
  Frames(1);
  vz::Input::ScriptButton("Roll", false);
  EXPECT_FALSE(input->dodging) << "not enough stamina: refused";
  input->stamina = 100;
  vz::Input::ScriptButton("Roll", true);
  Frames(1);
  vz::Input::ScriptButton("Roll", false);
  EXPECT_TRUE(input->dodging);
  EXPECT_EQ(input->stamina, 75);
  Seconds(0.6);
  EXPECT_GT(hero->transform()->position().z, 3.0f) << "rolled forward";
}

TEST_F(HeroInputTest, RunningDrainsStaminaAndAnEmptyHeroWalksUntilItRecovers) {
  input->stamina = 30;
  vz::Input::ScriptAxis("Vertical", 1);
  Seconds(0.6);
  EXPECT_TRUE(input->sprint);
  // One point per 0.04 s wait; a wait ends on a whole frame, so at 60 frames a second it is 0.05 s.
  EXPECT_LE(input->stamina, 30 - 0.6f / 0.05f + 1);
  // In numbers: 0.6 s holds 12 waits of 0.05 s or 15 of 0.04 s, so with one point of slack the
  // stamina must lie between 14 and 19.
  EXPECT_GE(input->stamina, 30 - 0.6f / 0.04f - 1);
  // After 1.6 s in all, even the slower rate has taken 32 points, more than the 30 he began with,
  // so he is sure to be empty.
  Seconds(1.0);
  EXPECT_LE(input->stamina, 0);
  Frames(2);
  EXPECT_FALSE(motor->allowRun);
  EXPECT_FALSE(motor->running());
  vz::Input::ScriptAxis("Vertical", 0);
  // Recovery starts only after its own delay, so the wait is built from staminaRecover and still
  // holds if that setting changes.
  Seconds(input->staminaRecover + 1.0);
  EXPECT_TRUE(motor->allowRun) << "recovered enough to run again";
  Seconds(3);
  EXPECT_EQ(input->stamina, 100);
  EXPECT_FALSE(input->recover);
}

TEST_F(HeroInputTest, JumpingOpensTheTwoSecondJumpWindow) {
  input->startedWalking = true;
  // Raising the motor's jump count stands in for a real jump, so no ground or flight is needed;
  // the input component notices the change on the next frame.
  motor->jumps += 1;
  Frames(1);
  EXPECT_TRUE(input->alwJump);
  Seconds(1.9);
  EXPECT_TRUE(input->alwJump);
  Seconds(0.2);
  EXPECT_FALSE(input->alwJump);
}

}  // namespace
}  // namespace hero_test
