// The active hero holder's dressing and joystick switching, footprints, day and night, the teleporter.
#include <gtest/gtest.h>

#include "engine/kits/PlayerAnimationC.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/hero/AttackTriggerC.h"
#include "game/world/DayNight.h"
#include "game/world/FootprintSystem.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/hero/StatusC.h"
#include "game/world/TeleporterC.h"
#include "game/hero/dogsactive.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

// Each test builds a few game objects in code, sets the public fields of the component under test,
// and only then runs a frame, so that the component finds its references filled in when it starts.
// After that the tests call its methods or coroutines directly and read the result from active
// flags, enabled flags, positions and the log. The holder tests share the scene made by Build, the
// footprint tests the one made in SetUp, and the ambience tests each make their own. Time passes
// only through Frames and Seconds, so whatever is checked without one of them must have happened
// inside the call itself.
class HolderTest : public WorldFixture {
 protected:
  dogsactive* holder = nullptr;
  vz::GameObject* hero = nullptr;
  vz::GameObject* model = nullptr;
  vz::GameObject* joystick = nullptr;

  // Runs no frame itself, so a test can still change stored values or the time scale before the
  // holder starts. The hero's components are left without their model and animator, which the
  // holder is expected to fill in.
  void Build() {
    hero = Make("Hero");
    hero->tag = "Player";
    model = Make("Model", {0, 0, 0}, hero);
    model->AddComponent<vz::Animator>();
    hero->AddComponent<AttackTriggerC>();
    hero->AddComponent<PlayerInputControllerC>();
    hero->AddComponent<vz::PlayerAnimationC>();
    joystick = Make("Joystick");
    joystick->AddComponent<vz::ui::Image>();
    Make("Knob", {0, 0, 0}, joystick)->AddComponent<vz::ui::Image>();
    joystick->AddComponent<vz::ui::Joystick>();
    holder = Make("GameManager")->AddComponent<dogsactive>();
    holder->germanshepherds = hero;
    holder->MainModel = model;
    holder->joysticks = joystick;
    holder->models = {Make("Character0", {0, 0, 0}, model), Make("Character1", {0, 0, 0}, model),
                      Make("Character2", {0, 0, 0}, model)};
    for (int i = 0; i < 3; ++i) holder->HeadObjects.push_back(Make("Head" + std::to_string(i), {0, 0, 0}, model));
    for (int i = 0; i < 5; ++i) holder->Weapons.push_back(Make("Gadget" + std::to_string(i), {0, 0, 0}, model));
  }
  // Gives one digit per object in list order, so "010" means that only the second is on. It reads
  // each object's own flag, which a hidden parent does not change.
  static std::string Shown(const std::vector<vz::Ref<vz::GameObject>>& list) {
    std::string s;
    for (const auto& o : list) s += o->activeSelf() ? "1" : "0";
    return s;
  }
  // True only if the base image and the knob image are both enabled; one disabled image is enough
  // for false.
  bool JoystickShown() const {
    for (auto* img : joystick->GetComponentsInChildren<vz::ui::Image>(true))
      if (!img->enabled()) return false;
    return true;
  }
};

TEST_F(HolderTest, DressesTheHeroByPlayerCounter) {
  struct Case {
    int counter;
    const char* models;
  };
  // Three models make 0 to 2 the valid range. 3 and -1 lie just outside it on either side: no
  // model is shown, yet ct still holds the stored number.
  const Case cases[] = {{0, "100"}, {1, "010"}, {2, "001"}, {3, "000"}, {-1, "000"}};
  for (const Case& c : cases) {
    TearDown();  // a fresh app start for each stored value
    SetUp();
    // Must be stored before Build and the first frame, because the holder picks its model from it
    // when it starts.
    vz::PrefStore::SetInt("PlayerCounter", c.counter);
    Build();
    // Starts away from 1 so that the check below proves the holder resets the time scale; the
    // usual 1 would pass without any reset.
    vz::Time::timeScale = 0.5f;
    Frames(1);
    EXPECT_EQ(Shown(holder->models), c.models) << "PlayerCounter " << c.counter;
    EXPECT_EQ(holder->ct, c.counter);
    EXPECT_EQ(Shown(holder->HeadObjects), "100") << "the loadout's first head item in a fresh process";
    EXPECT_EQ(Shown(holder->Weapons), "10000");
    EXPECT_FLOAT_EQ(vz::Time::timeScale, 1.0f);
    EXPECT_EQ(hero->GetComponent<AttackTriggerC>()->mainModel.get(), model);
    EXPECT_EQ(hero->GetComponent<PlayerInputControllerC>()->mainModel.get(), model);
    EXPECT_EQ(hero->GetComponent<vz::PlayerAnimationC>()->animator.get(), model->GetComponent<vz::Animator>());
  }
}

TEST_F(HolderTest, HidesTheJoystickHalfASecondAfterTheCallAndShowsItAtOnce) {
  Build();
  Frames(1);
  ASSERT_TRUE(JoystickShown());
  holder->StartCoroutine(holder->disableComponents(), "disableComponents");
  // 0.45 s and then 0.1 s more put the two checks on either side of the half second, at 0.45 and
  // 0.55.
  Seconds(0.45);
  EXPECT_TRUE(JoystickShown()) << "still there before 0.5 s";
  Seconds(0.1);
  EXPECT_FALSE(JoystickShown()) << "base and knob both hidden";
  EXPECT_FALSE(joystick->GetComponent<vz::ui::Joystick>()->enabled()) << "a hidden stick steers nothing";
  holder->enableComponents();
  EXPECT_TRUE(JoystickShown());
  // No frame runs between these calls and their checks, so halting and freeing the stick must both
  // act at once, unlike the delayed coroutine above.
  holder->HaltJoystick();
  EXPECT_FALSE(JoystickShown());
  holder->FreeJoystick();
  EXPECT_TRUE(JoystickShown());
}

TEST_F(HolderTest, AMissingHeroOrShortListsAreSkippedWithALogLine) {
  // Build is left out on purpose: with no hero, model or joystick assigned, the first frame has to
  // get through and getActivePlayer has to return null.
  holder = Make("GameManager")->AddComponent<dogsactive>();
  holder->models = {};
  Frames(1);
  EXPECT_TRUE(vz::logsink::Contains("dogsactive: no hero object assigned"));
  EXPECT_EQ(holder->getActivePlayer(), nullptr);
}

class FootprintTest : public WorldFixture {
 protected:
  FootprintSystem* prints = nullptr;
  vz::GameObject* hero = nullptr;
  // The base SetUp comes first because Make needs its world. The 30 degree heading matters: a
  // sideways offset along the hero's own axis would change z as well, so an unchanged z of 5 shows
  // that the offset follows world x.
  void SetUp() override {
    WorldFixture::SetUp();
    hero = Make("Hero", {10, 0, 5});
    hero->transform()->SetEulerAngles({0, 30, 0});
    prints = Make("Model")->AddComponent<FootprintSystem>();
    prints->footprint = world->CreateTemplate("Footprint");
    prints->players = {hero};
  }
  std::vector<vz::GameObject*> Prints() const { return world->FindAllNamed("Footprint(Clone)"); }
  // The tests count prints straight after this call, so the coroutine has to place its print
  // before its first wait.
  void Step(const std::string& state) { prints->StartCoroutine(prints->drawFootprint(state), "drawFootprint"); }
};

TEST_F(FootprintTest, AlternatesFeetAlongWorldXAtMostOncePerStepTime) {
  Step("Walking");
  ASSERT_EQ(Prints().size(), 1u);
  EXPECT_NEAR(Prints()[0]->transform()->position().x, 10.33f, 1e-4f);
  EXPECT_NEAR(Prints()[0]->transform()->position().z, 5, 1e-4f);
  EXPECT_NEAR(Prints()[0]->transform()->eulerAngles().y, 210, 0.01f) << "heading + 180";
  Seconds(0.4);
  Step("Walking");
  EXPECT_EQ(Prints().size(), 1u) << "too soon after the last print";
  Seconds(0.15);
  Step("Running");
  ASSERT_EQ(Prints().size(), 2u);
  // The other foot: 10 - 0.33 = 9.67, where the first print was at 10 + 0.33.
  EXPECT_NEAR(Prints()[1]->transform()->position().x, 9.67f, 1e-4f);
  Seconds(0.25);
  Step("Running");
  EXPECT_EQ(Prints().size(), 2u);
  Seconds(0.1);
  // This comes 0.35 s after the last print. Walking already refused a step at 0.4 s, so falling
  // back to the walking pace would refuse this one too.
  Step("Something");  // keeps the running pace
  EXPECT_EQ(Prints().size(), 3u);
  EXPECT_FLOAT_EQ(prints->time, 0.3f);
}

class AmbienceTest : public WorldFixture {};

TEST_F(AmbienceTest, DayAndNightSwapTheLightingGroupsAndTheCameras) {
  auto* dn = Make("Cycle")->AddComponent<DayNight>();
  dn->Day = Make("Day");
  dn->Night = Make("Night");
  dn->Night->SetActive(false);
  vz::GameObject* cam1 = Make("Cam1");
  vz::GameObject* cam2 = Make("Cam2");
  vz::GameObject* cam3 = Make("Cam3");
  cam1->SetActive(false);
  cam3->SetActive(false);
  // Only cam2 is active at this point, so the first frame has to choose it as MainCam.
  dn->Cams = {cam1, cam2, cam3};
  dn->NightCam = Make("NightCam");
  dn->NightCam->SetActive(false);
  Frames(1);
  EXPECT_EQ(dn->MainCam.get(), cam2) << "the last active of the three";
  EXPECT_FALSE(dn->startFlow);
  // Both switches are checked without a frame in between. Night turns cam2 off, and day must turn
  // that same camera on again, although by then none of the three is active.
  dn->startNight();
  EXPECT_TRUE(dn->Night->activeSelf());
  EXPECT_TRUE(dn->NightCam->activeSelf());
  EXPECT_FALSE(dn->Day->activeSelf());
  EXPECT_FALSE(cam2->activeSelf());
  dn->startDay();
  EXPECT_TRUE(dn->Day->activeSelf());
  EXPECT_TRUE(cam2->activeSelf());
  EXPECT_FALSE(dn->NightCam->activeSelf());
}

TEST_F(AmbienceTest, TheTeleporterTakesOnlyTheHeroAndNamesItsSpawnPoint) {
  auto* tp = Make("Portal")->AddComponent<TeleporterC>();
  tp->teleportToMap = "NoSuchScene";
  tp->spawnPointName = "Gate";
  vz::GameObject* thug = Make("Thug");
  auto* thugStatus = thug->AddComponent<StatusC>();
  // Entered is called directly instead of through a physics contact. The thug has a StatusC as the
  // hero does, but lacks the "Player" tag, so its spawn point name must stay empty.
  tp->Entered(thug);
  EXPECT_EQ(thugStatus->spawnPointName, "");
  vz::GameObject* hero = Make("Hero");
  hero->tag = "Player";
  auto* st = hero->AddComponent<StatusC>();
  tp->Entered(hero);
  EXPECT_EQ(st->spawnPointName, "Gate");
  Frames(1);  // an unknown scene is refused and play goes on
}

}  // namespace
}  // namespace hero_world_test
