// The character-action kit: the motor's camera-relative steering, speeds and turning, the companion's
// following, the animation helper's parameters and moves, the skill window.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/AIfriendC.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/kits/PlayerAnimationC.h"
#include "engine/kits/SkillWindowC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"

namespace {

// Steps the kit components through a real world at a fixed 60 frames per second, with scripted
// input in place of a device, and checks positions, headings and flags after a chosen number of
// frames. The base fixture supplies the world, the stepping and a tagged camera, and its tests run
// without ground or colliders. A derived fixture further down installs physics and adds ground and
// a capsule hero for jumps, edges and walls. A scripted axis stays pushed until the test changes
// it, so a test that wants the hero to stop must set it back to zero.
constexpr float kDt = 1.0f / 60.0f;

class KitsTest : public ::testing::Test {
 protected:
  std::unique_ptr<vz::World> world;
  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    // Scripted input lives outside the world, so without this reset an axis left pushed by one
    // test would steer the hero of the next.
    vz::Input::Reset();
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
    // Objects are created without naming a world, so the world has to exist before a test creates
    // its first one.
    world = std::make_unique<vz::World>();
    vz::anim::Install(*world);
  }
  void TearDown() override { world.reset(); }
  // Input is advanced before the world ticks, so the components read the input of the same step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // The added 0.5 rounds to the nearest frame. As a float, kDt is slightly above 1/60, so 0.6 /
  // kDt comes to just under 36 and plain truncation would run 35 frames.
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }
  // The camera is pitched 20 degrees as well as turned, so steering has to use its heading alone.
  // If the tilt leaked into the direction, a hero pushed forward would leave y = 0.
  vz::Transform* Camera(float yawDegrees) {
    vz::GameObject* cam = vz::GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<vz::Camera>();
    cam->transform()->SetEulerAngles({20, yawDegrees, 0});
    return cam->transform();
  }
};

TEST_F(KitsTest, TheStickSteersRelativeToTheCamera) {
  Camera(90);  // looking along +X
  vz::GameObject* hero = vz::GameObject::Create("Hero");
  auto* motor = hero->AddComponent<vz::CharacterMotorC>();
  vz::Input::ScriptAxis("Vertical", 1);
  Seconds(1.0);
  vz::Vec3 p = hero->transform()->position();
  EXPECT_GT(p.x, 5.0f) << "pushed up, the hero goes where the camera looks";
  EXPECT_NEAR(p.z, 0, 0.05f);
  EXPECT_NEAR(p.y, 0, 1e-4f);
  EXPECT_GT(hero->transform()->forward().x, 0.99f) << "and turns to face the way it walks";
  vz::Input::ScriptAxis("Vertical", 0);
  vz::Input::ScriptAxis("Horizontal", 1);
  Seconds(1.0);
  // A yaw of 90 turns the camera's forward from +Z to +X and its right from +X to -Z. The hero was
  // still near z = 0 a moment ago, so this distance comes from the second push alone.
  EXPECT_LT(hero->transform()->position().z, -3.0f) << "right of a camera looking along +X is -Z";
  EXPECT_TRUE(motor->moving());
}

TEST_F(KitsTest, AHalfPushedStickWalksAndAFullOneRuns) {
  Camera(0);
  vz::GameObject* hero = vz::GameObject::Create("Hero");
  auto* motor = hero->AddComponent<vz::CharacterMotorC>();
  // Walking speed scales with the push up to 0.85, above which the hero runs: 0.425 / 0.85 gives
  // half of walkSpeed, 0.8 / 0.85 about 94% of it. With running disallowed, a full push is capped
  // at walkSpeed. The walk key makes a full push count as 0.5, hence 0.5 / 0.85, about 59%.
  struct Case {
    float axis;
    bool allowRun;
    float speed;
    bool running;
    bool walkKey = false;  // a keyboard's full push with the walk key held
  } cases[] = {{0.425f, true, motor->walkSpeed * 0.5f, false},
               {0.8f, true, motor->walkSpeed * 0.8f / 0.85f, false},
               {1.0f, true, motor->runSpeed, true},
               {1.0f, false, motor->walkSpeed, false},
               {1.0f, true, motor->walkSpeed * 0.5f / 0.85f, false, true}};
  for (const Case& c : cases) {
    motor->allowRun = c.allowRun;
    vz::Input::ScriptKey(motor->walkKey, c.walkKey);
    vz::Input::ScriptAxis("Vertical", c.axis);
    // The cases share one hero, so these 36 frames let the speed settle from the previous case
    // before it is measured.
    Seconds(0.6);
    EXPECT_NEAR(motor->speed(), c.speed, 0.01f) << "axis " << c.axis;
    EXPECT_EQ(motor->running(), c.running) << "axis " << c.axis;
    vz::Vec3 before = hero->transform()->position();
    // Ties the reported speed to real movement: six frames are 0.1 s, so the hero must cover a
    // tenth of its speed.
    Frames(6);
    EXPECT_NEAR(vz::Distance(before, hero->transform()->position()), c.speed * 6 * kDt, 0.01f);
  }
}

TEST_F(KitsTest, TurningIsSmoothAndStoppingControlStopsTheHero) {
  Camera(0);
  vz::GameObject* hero = vz::GameObject::Create("Hero");
  auto* motor = hero->AddComponent<vz::CharacterMotorC>();
  Frames(1);
  vz::Input::ScriptAxis("Vertical", -1);  // turn round
  Frames(2);
  float turned = vz::Angle(hero->transform()->forward(), vz::Vec3(0, 0, 1));
  EXPECT_GT(turned, 0.5f);
  EXPECT_LE(turned, 2 * motor->turnSpeed * kDt * 1.01f) << "two frames' worth, not at once";
  Seconds(0.5);
  EXPECT_LT(hero->transform()->forward().z, -0.99f);
  // The stick is still pushed back here, so a standing hero shows that control is refused, not
  // that the input ended. One frame lets the motor react before the position is taken for the
  // exact comparison.
  motor->canControl = false;
  Frames(1);
  vz::Vec3 at = hero->transform()->position();
  Seconds(0.5);
  EXPECT_EQ(hero->transform()->position(), at) << "no steering and no coasting";
  EXPECT_FALSE(motor->moving());
  motor->canControl = true;
  // With useInput off the motor follows inputMoveDirection. The stick, still at -1, would send the
  // hero along -Z instead of +X.
  motor->useInput = false;
  motor->inputMoveDirection = {1, 0, 0};
  Seconds(0.5);
  EXPECT_GT(hero->transform()->position().x, at.x + 1) << "another component may steer";
}

TEST_F(KitsTest, TheCompanionFollowsItsMasterAndStopsNearIt) {
  vz::GameObject* master = vz::GameObject::Create("Hero");
  master->transform()->SetPosition({20, 0, 0});
  vz::GameObject* dog = vz::GameObject::Create("Dog");
  auto* ai = dog->AddComponent<vz::AIfriendC>();
  ai->master = master;
  Seconds(0.5);
  EXPECT_TRUE(ai->following());
  EXPECT_NEAR(ai->speed(), ai->runSpeed, 0.01f) << "far behind, it runs";
  Seconds(5);
  float d = vz::Distance(dog->transform()->position(), master->transform()->position());
  EXPECT_LE(d, ai->followDistance);
  // The companion comes to rest between stopDistance and followDistance; the 0.2 leaves room for
  // its last step to carry it slightly past the stopping point.
  EXPECT_GE(d, ai->stopDistance - 0.2f) << "it stops short of its master";
  EXPECT_FALSE(ai->following());
  EXPECT_GT(dog->transform()->forward().x, 0.99f);

  ai->allowFollowing = false;
  master->transform()->SetPosition({40, 0, 0});
  vz::Vec3 at = dog->transform()->position();
  Seconds(1);
  EXPECT_EQ(dog->transform()->position(), at);
  // Nothing else re-enables following after allowFollowing was cleared, so this call has to do it
  // for the next check to hold.
  ai->StartFollowing();
  // The gap is now about 180 units, far more than one frame of running can close, so the companion
  // has to be moved straight to its master's side.
  master->transform()->SetPosition({200, 0, 0});
  Frames(1);
  EXPECT_LT(vz::Distance(dog->transform()->position(), master->transform()->position()), 4.0f)
      << "left far behind, it catches up at once";
}

TEST_F(KitsTest, TheAnimationHelperDrivesRunAndSpeedAndPlaysMovesByName) {
  Camera(0);
  vz::GameObject* hero = vz::GameObject::Create("Hero");
  auto* motor = hero->AddComponent<vz::CharacterMotorC>();
  // The animator sits on a child while the helper and motor sit on the parent, and nobody links
  // them, so the helper has to find the animator below its own object.
  vz::GameObject* model = vz::GameObject::Create("Model", hero->transform());
  auto* animator = model->AddComponent<vz::Animator>();
  animator->controller = vz::Asset<vz::anim::Controller>("hero");
  auto* helper = hero->AddComponent<vz::PlayerAnimationC>();
  Frames(1);
  vz::Input::ScriptAxis("Vertical", 1);
  Seconds(0.5);
  EXPECT_TRUE(animator->GetBool("run"));
  EXPECT_NEAR(animator->GetFloat("speed"), motor->runSpeed, 0.01f);
  vz::Input::ScriptAxis("Vertical", 0);
  Seconds(0.5);
  EXPECT_FALSE(animator->GetBool("run"));
  // Set by hand, so that finding it false afterwards proves that starting a move ends the jump
  // state.
  helper->jumping = true;
  helper->AttackAnimation("cast");
  EXPECT_FALSE(helper->jumping);
  Frames(2);
  EXPECT_TRUE(animator->IsInState("cast"));
  // No frame runs before the check: SetRun writes the animator parameter at once.
  helper->SetRun(true);
  EXPECT_TRUE(animator->GetBool("run"));
}

TEST_F(KitsTest, TheSkillWindowAnnouncesOnlyWhatANewLevelOpens) {
  auto* w = vz::GameObject::Create("Hero")->AddComponent<vz::SkillWindowC>();
  // The number is the level that opens the skill. Reaching level 2 announces Kick but not Punch,
  // which was open before. Unlocked takes an index: 1 is Kick, 2 is Storm, still closed below
  // level 4, and 7 lies past the end and counts as locked.
  w->skills = {{"Punch", "", 1}, {"Kick", "", 2}, {"Storm", "", 4}};
  w->LevelUp(2);
  EXPECT_EQ(w->lastOpened(), (std::vector<std::string>{"Kick"}));
  w->LevelUp(2);
  EXPECT_TRUE(w->lastOpened().empty());
  w->LevelUp(1);
  EXPECT_EQ(w->level, 2) << "a level never goes down";
  EXPECT_TRUE(w->Unlocked(1));
  EXPECT_FALSE(w->Unlocked(2));
  EXPECT_FALSE(w->Unlocked(7));
}

}  // namespace

// ---- on the physics module's character controller ----

namespace {

// Adds physics, ground and a camera to the base fixture. The three pointers stay null until a test
// calls Hero, so that call must come before any use of them.
class MotorPhysicsTest : public KitsTest {
 protected:
  vz::GameObject* hero = nullptr;
  vz::CharacterMotorC* motor = nullptr;
  vz::CharacterController* cc = nullptr;
  void SetUp() override {
    KitsTest::SetUp();
    vz::physics::Install(*world);
    // One unit thick and centred at -0.5, so its top is at y = 0, the level the height checks
    // count from.
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    Camera(0);
  }
  void Box(const char* name, vz::Vec3 at, vz::Vec3 size) {
    vz::GameObject* g = vz::GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->AddComponent<vz::BoxCollider>()->size = size;
  }
  void Hero(vz::Vec3 at) {
    hero = vz::GameObject::Create("Hero");
    hero->transform()->SetPosition(at);
    cc = hero->AddComponent<vz::CharacterController>();
    cc->radius = 0.35f;
    cc->height = 1.8f;
    // Puts the capsule's lowest point one skinWidth above the object's origin, so a controller
    // resting that far clear of the floor leaves the origin at floor level.
    cc->center = {0, 0.9f + cc->skinWidth, 0};
    motor = hero->AddComponent<vz::CharacterMotorC>();
  }
};

TEST_F(MotorPhysicsTest, AJumpRisesToItsHeightAndLandsUnderGravity) {
  Hero({0, 0, 0});
  Seconds(0.3);
  ASSERT_TRUE(motor->grounded);
  vz::Input::ScriptButton("Jump", true);
  Frames(1);
  vz::Input::ScriptButton("Jump", false);
  // The height is sampled after each frame because the hero is back on the ground when the loop
  // ends.
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    peak = std::max(peak, hero->transform()->position().y);
  }
  EXPECT_NEAR(peak, motor->jumpHeight, 0.1f);
  EXPECT_EQ(motor->jumps, 1);
  EXPECT_TRUE(motor->grounded) << "down again within a second";
  EXPECT_FALSE(motor->jumping);
  EXPECT_LT(hero->transform()->position().y, 0.05f);
}

TEST_F(MotorPhysicsTest, StandingStillOnAnEdgeTheHeroDoesNotSlideOff) {
  Box("Ledge", {0, 1, 0}, {4, 2, 4});  // top at y = 2, edge at x = 2
  // With a radius of 0.35 the capsule spans x from 1.5 to 2.2, its axis only 0.15 inside the edge.
  // Sliding would show as a growing x and a falling y.
  Hero({1.85f, 2.0f, 0});              // the capsule hangs half over the edge
  Seconds(2.0);
  vz::Vec3 p = hero->transform()->position();
  EXPECT_NEAR(p.x, 1.85f, 0.02f);
  EXPECT_NEAR(p.y, 2.0f, 0.05f);
  EXPECT_TRUE(motor->grounded);
}

TEST_F(MotorPhysicsTest, WalkingOffALedgeFallsAndAWallStopsTheHero) {
  Box("Ledge", {0, 1, 0}, {4, 2, 4});
  Box("Wall", {0, 1.5f, 9}, {20, 3, 0.3f});
  Hero({0, 2.0f, 0});
  vz::Input::ScriptAxis("Vertical", 1);
  Seconds(3.0);
  vz::Vec3 p = hero->transform()->position();
  EXPECT_LT(p.y, 0.1f) << "down on the street";
  // The wall's near face is at 9 - 0.15 = 8.85, so a capsule of radius 0.35 stops with its centre
  // near 8.5; the bound of 8.55 leaves a little slack.
  EXPECT_LT(p.z, 9 - 0.15f - 0.3f) << "in front of the wall, not through it";
  EXPECT_GT(p.z, 8.0f);
}

TEST_F(MotorPhysicsTest, WithoutControlTheHeroStillFalls) {
  Hero({0, 3, 0});
  // Clearing canControl gates steering only: despite the pushed stick z stays at 0, while gravity
  // still brings the hero down from y = 3.
  motor->canControl = false;
  vz::Input::ScriptAxis("Vertical", 1);
  Seconds(1.5);
  vz::Vec3 p = hero->transform()->position();
  EXPECT_LT(p.y, 0.1f);
  EXPECT_NEAR(p.z, 0, 0.01f);
}

TEST_F(MotorPhysicsTest, ACompanionOnItsControllerFollowsAcrossTheStreet) {
  Hero({0, 0, 0});
  vz::GameObject* dog = vz::GameObject::Create("Dog");
  dog->transform()->SetPosition({0, 0, -12});
  auto* dcc = dog->AddComponent<vz::CharacterController>();
  dcc->radius = 0.3f;
  dcc->height = 0.8f;
  // Same rule as for the hero: half the height plus skinWidth, so that the dog's origin rests at
  // ground level.
  dcc->center = {0, 0.4f + dcc->skinWidth, 0};
  auto* ai = dog->AddComponent<vz::AIfriendC>();
  ai->master = hero;
  Seconds(4);
  float d = vz::Distance(dog->transform()->position(), hero->transform()->position());
  EXPECT_LT(d, ai->followDistance + 0.1f);
  EXPECT_LT(dog->transform()->position().y, 0.05f);
}

}  // namespace
