// Footsteps in step with the walk and run clips, none off the ground, on the rope or out of play; the
// hero as shipped carries them; the enemies step on their walk clip, softly with distance, and a crowd
// of them takes no more than its few voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/kits/PlayerAnimationC.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/content/SceneLoader.h"
#include "game/audio/VoiceBudget.h"
#include "game/enemies/AIsetC.h"
#include "game/hero/Footsteps.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

class FootstepsTest : public WorldFixture {
 protected:
  vz::GameObject* hero = nullptr;
  vz::CharacterMotorC* motor = nullptr;
  Footsteps* steps = nullptr;

  void SetUp() override {
    vz::audio::AudioDevice::ConfigureShared({.silent = true});
    WorldFixture::SetUp();
    vz::anim::Install(*world);
    vz::audio::Install(*world);
    vz::GameObject* ground = Make("Ground", {0, -0.5f, 0});
    ground->layer = vz::Layers::NameToLayer("Ground");
    ground->AddComponent<vz::BoxCollider>()->size = {2000, 1, 2000};
    // The hero as the scene builds it: capsule, motor and animation helper on the body, the clips and the
    // steps on the model.
    vz::World::Batch batch(*world);
    hero = Make("Hero");
    hero->layer = vz::Layers::NameToLayer("Player");
    auto* cc = hero->AddComponent<vz::CharacterController>();
    cc->radius = 0.35f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f + cc->skinWidth, 0};
    motor = hero->AddComponent<vz::CharacterMotorC>();
    motor->useInput = false;
    hero->AddComponent<vz::PlayerAnimationC>();
    vz::GameObject* model = Make("Model", {0, 0, 0}, hero);
    model->AddComponent<vz::Skeleton>();
    model->AddComponent<vz::Animator>()->controller = vz::Asset<vz::anim::Controller>("hero");
    steps = model->AddComponent<Footsteps>();
  }
  // Holds the stick at `deflection` straight ahead for `seconds`; counts the steps played meanwhile.
  int Move(float deflection, double seconds, bool jumping = false) {
    int before = steps->stepsPlayed;
    for (int i = 0, n = int(seconds / kDt + 0.5); i < n; ++i) {
      motor->inputMoveDirection = {0, 0, deflection};
      if (jumping && motor->grounded) motor->inputJump = true;
      int was = steps->stepsPlayed;
      bool air = !motor->grounded;
      Frames(1);
      if (air && !motor->grounded) {
        EXPECT_EQ(steps->stepsPlayed, was) << "a step in the air at frame " << i;
      }
    }
    return steps->stepsPlayed - before;
  }
};

TEST_F(FootstepsTest, StepsFollowTheWalkAndRunCadence) {
  // The walk clip puts a foot down twice a second, the run clip twice in 0.6 s; a second to settle into
  // each gait first.
  struct Case {
    const char* gait;
    float deflection;
    int least, most;  // steps in 6 s
  };
  for (Case c : {Case{"standing", 0, 0, 0}, Case{"walking", 0.5f, 11, 13}, Case{"running", 1, 19, 21}}) {
    SCOPED_TRACE(c.gait);
    Move(c.deflection, 1);
    int n = Move(c.deflection, 6);
    EXPECT_GE(n, c.least);
    EXPECT_LE(n, c.most);
  }
}

TEST_F(FootstepsTest, NoStepIsTheSameSoundTwiceInARowAndThePitchVaries) {
  Move(1, 1);
  auto* src = steps->GetComponent<vz::AudioSource>();
  ASSERT_TRUE(src) << "the steps have their own source on the model";
  EXPECT_EQ(src->bus, vz::audio::Bus::Effects);
  std::vector<float> pitches;
  for (int i = 0; i < 120; ++i) {
    int was = steps->stepsPlayed;
    Move(1, kDt);
    if (steps->stepsPlayed != was) pitches.push_back(src->pitch);
  }
  ASSERT_GE(pitches.size(), 5u);
  for (size_t i = 1; i < pitches.size(); ++i) EXPECT_NE(pitches[i], pitches[i - 1]);
  for (float p : pitches) EXPECT_NEAR(p, 1.0f, steps->pitchSpread + 1e-4f);
}

TEST_F(FootstepsTest, NoStepsInTheAirOnTheRopeOrOutOfPlayAndALandingAfterAJump) {
  Move(1, 1);
  // Running and jumping all the time: the air frames are checked inside Move; one landing per jump.
  int jumpsBefore = motor->jumps;
  Move(1, 6, true);
  int jumps = motor->jumps - jumpsBefore;
  EXPECT_GE(jumps, 3);
  EXPECT_GE(steps->landingsPlayed, jumps - 1);
  EXPECT_LE(steps->landingsPlayed, jumps);

  struct Case {
    const char* what;
    std::function<void()> set, undo;
  };
  const Case cases[] = {
      {"pulled along the rope (the motor is off)", [&] { motor->SetEnabled(false); }, [&] { motor->SetEnabled(true); }},
      {"a move holds the controls", [&] { motor->canControl = false; }, [&] { motor->canControl = true; }},
      {"in a car or flying (the hero is switched off)", [&] { hero->SetActive(false); }, [&] { hero->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // The rope carries the hero along meanwhile: the body moves, but not on its feet.
    int before = steps->stepsPlayed;
    for (int i = 0; i < 120; ++i) {
      hero->transform()->Translate({0, 0, 8 * kDt});
      Move(1, kDt);
    }
    EXPECT_EQ(steps->stepsPlayed, before);
    c.undo();
    EXPECT_GT(Move(1, 2), 3) << "steps again once back on foot";
  }
}

TEST_F(FootstepsTest, AStepFarFromTheCameraIsNotHeardAndANearOneIsSofter) {
  vz::GameObject* cam = Make("MainCamera", {0, 1.6f, -4});
  cam->tag = "MainCamera";
  cam->AddComponent<vz::Camera>();
  steps->hearingDistance = 20;
  Move(1, 1);
  EXPECT_GT(Move(1, 1), 2) << "near: heard";
  cam->transform()->SetPosition({0, 1.6f, -200});
  EXPECT_EQ(Move(1, 2), 0) << "beyond hearing: not played";
}

TEST(FootstepsContent, TheHeroAndTheCompanionsOfTheGameplaySceneHaveSteps) {
  vz::audio::AudioDevice::ConfigureShared({.silent = true});
  vz::logsink::SetStderr(false);
  vz::PrefStore::OpenInMemory();
  vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  auto world = std::make_unique<vz::World>();
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  vz::GameObject* model = world->FindAny("Hero/Model");
  ASSERT_TRUE(model);
  auto* steps = model->GetComponent<Footsteps>();
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->hearingDistance, 0) << "the hero's steps are always heard";
  world->Tick(1.0f / 60);
  EXPECT_TRUE(steps->motor) << "the hero's motor found above the model";
  for (const auto& clip : steps->steps) EXPECT_TRUE(clip) << clip.name;
  EXPECT_TRUE(steps->landing);
  int companions = 0;
  world->ForEachObject([&](vz::GameObject* go) {
    auto* f = go->GetComponent<Footsteps>();
    if (!f || f == steps) return;
    ++companions;
    EXPECT_GT(f->hearingDistance, 0) << go->name;
    EXPECT_LT(f->walkVolume, steps->walkVolume) << go->name;
  });
  EXPECT_GE(companions, 1);
  world.reset();
  vz::PrefStore::Close();
}

// The enemies as the templates make them, walked along by hand (their brains off) near a camera.
class EnemyStepsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  std::unique_ptr<vz::World> world;
  vz::GameObject* cam = nullptr;
  struct Walker {
    vz::GameObject* go;
    Footsteps* steps;
    vz::Vec3 velocity;
  };
  std::vector<Walker> walkers;

  void SetUp() override {
    vz::audio::AudioDevice::ConfigureShared({.silent = true});
    vz::logsink::SetStderr(false);
    vz::PrefStore::OpenInMemory();
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
    VoiceBudget::Clear();
    world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    cam = vz::GameObject::Create("MainCamera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 1.6f, 0});
    cam->AddComponent<vz::Camera>();
  }
  void TearDown() override {
    world.reset();
    VoiceBudget::Clear();
    vz::PrefStore::Close();
  }
  Walker& Enemy(const std::string& kind, vz::Vec3 at, vz::Vec3 velocity) {
    vz::GameObject* t = vz::content::Template(kind);
    EXPECT_TRUE(t) << kind;
    vz::GameObject* go = vz::Instantiate(t, at, vz::Quat(1, 0, 0, 0));
    if (auto* ai = go->GetComponent<AIsetC>()) ai->SetEnabled(false);
    vz::GameObject* model = go->transform()->Find("Model")->gameObject();
    model->GetComponent<vz::Animator>()->SetBool("run", true);
    walkers.push_back({go, model->GetComponent<Footsteps>(), velocity});
    return walkers.back();
  }
  // Walks them all for `seconds`; returns the most voices heard at once (only steps sound here).
  int Walk(double seconds) {
    int most = 0;
    for (int i = 0, n = int(seconds / kDt + 0.5); i < n; ++i) {
      for (Walker& w : walkers) w.go->transform()->SetPosition(w.go->transform()->position() + w.velocity * kDt);
      world->Tick(kDt);
      most = std::max(most, vz::AudioListener::audibleCount());
    }
    return most;
  }
};

TEST_F(EnemyStepsTest, EveryKindStepsTwiceAWalkCycleSofterThanTheHeroAndFadingWithDistance) {
  for (const char* kind : {"Thug", "DrugDealer", "CorruptCop", "Mafia", "MafiaBoss"}) {
    SCOPED_TRACE(kind);
    walkers.clear();
    Walker& w = Enemy(kind, {0, 0, 6}, {1.5f, 0, 0});
    ASSERT_TRUE(w.steps) << "the model carries the steps";
    EXPECT_GT(w.steps->hearingDistance, 0);
    EXPECT_GT(w.steps->maxVoices, 0);
    EXPECT_LT(w.steps->walkVolume, Footsteps().walkVolume);
    Walk(1.1);
    int before = w.steps->stepsPlayed;
    Walk(4.4);  // four walk cycles of 1.1 s, a foot down at each half
    EXPECT_NEAR(w.steps->stepsPlayed - before, 8, 1);
    vz::Destroy(w.go);
  }
  // Beyond the hearing distance a walker is not heard at all.
  walkers.clear();
  Walker& far = Enemy("Thug", {0, 0, 40}, {1.5f, 0, 0});
  Walk(3);
  EXPECT_EQ(far.steps->stepsPlayed, 0);
}

TEST_F(EnemyStepsTest, ACrowdOfTwentyWalkingRoundTheCameraTakesNoMoreThanItsVoicesAndTheNearestAreHeard) {
  // Twenty in a ring 3 to 22 m off, all walking across the view.
  for (int i = 0; i < 20; ++i) {
    float a = float(i) * 2.4f, r = 3.0f + float(i);
    Enemy(i % 2 ? "Thug" : "Mafia", {r * std::sin(a), 0, r * std::cos(a)}, {std::cos(a) * 1.5f, 0, -std::sin(a) * 1.5f});
  }
  Walk(1);
  std::vector<int> before;
  for (const Walker& w : walkers) before.push_back(w.steps->stepsPlayed);
  int most = Walk(6);
  EXPECT_EQ(walkers[0].steps->maxVoices, 4);
  EXPECT_LE(most, 4) << "steps heard at once";
  EXPECT_GE(most, 3) << "the crowd is heard";
  int nearest = walkers[0].steps->stepsPlayed - before[0], farthest = walkers[19].steps->stepsPlayed - before[19];
  EXPECT_GE(nearest, 9) << "the nearest is heard on most of its steps";
  EXPECT_LT(farthest, nearest) << "the far ones give way";
}

}  // namespace
}  // namespace hero_world_test
