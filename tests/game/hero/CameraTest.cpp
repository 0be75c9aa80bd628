// The camera rig: the orbit's clamps and one-frame lag, aim-mode copies, the follow rig keeping out of
// buildings, the drag control, and the face-the-target components.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/kits/CameraDragC.h"
#include "engine/kits/FollowCameraC.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/frontend/CF.h"
#include "game/world/FreezeRotation.h"
#include "game/hero/TPSCameraC.h"
#include "game/world/lookAt.h"
#include "game/hero/lookto.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

// Steps the camera components through small hand-built scenes and compares angles, positions and
// fades with worked-out values. OrbitTest runs the orbit alone: per-frame increments go in,
// clamped angles come out and reach the transform a frame later. FollowRigTest joins it to the
// follow rig and the drag control, so that touches pass through the drag to the orbit and, past
// its limit, to the rig, while walls pull the camera in and thin props fade. FacingTest covers the
// small components that turn an object towards a target, hold it still or spin it.
class OrbitTest : public WorldFixture {
 protected:
  TPSCameraC* orbit = nullptr;
  void SetUp() override {
    WorldFixture::SetUp();
    orbit = Make("Pivot")->AddComponent<TPSCameraC>();
    orbit->target = Make("Hero")->transform();
  }
};

TEST_F(OrbitTest, NeverPitchesOrYawsPastItsLimitsHoweverLongItIsPushed) {
  struct Case {
    float yaw, pitch;
    vz::Vec3 limit;
  };
  // The third case mixes the signs, so swapped axes or a shared limit would be caught. Pitch is
  // euler.x and yaw is euler.y.
  const Case cases[] = {{5, 5, {30, 30, 0}}, {-5, -5, {-30, -30, 0}}, {0.7f, -0.3f, {-30, 30, 0}}};
  for (const Case& c : cases) {
    // The three cases share one orbit, so the angles left at the last limit are cleared first.
    orbit->euler = {0, 0, 0};
    orbit->RotLeftRight = c.yaw;
    orbit->RotUpDown = c.pitch;
    // The slowest increment, 0.3 degrees a frame, needs 100 frames to reach 30, so 300 push well
    // past the limit.
    Frames(300);
    EXPECT_FLOAT_EQ(orbit->euler.x, c.limit.x);
    EXPECT_FLOAT_EQ(orbit->euler.y, c.limit.y);
    vz::Vec3 shown = orbit->transform()->localEulerAngles();
    // The transform may report -30 as 330; DeltaAngle from 0 turns both into -30.
    EXPECT_NEAR(vz::DeltaAngle(0, shown.x), c.limit.x, 0.05f);
    EXPECT_NEAR(vz::DeltaAngle(0, shown.y), c.limit.y, 0.05f);
  }
}

TEST_F(OrbitTest, TheNewAnglesShowOneFrameLaterAndNothingMovesWithoutATarget) {
  orbit->RotLeftRight = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->euler.y, 2);
  EXPECT_NEAR(orbit->transform()->localEulerAngles().y, 0, 1e-3f) << "last frame's angles are applied first";
  Frames(1);
  EXPECT_NEAR(orbit->transform()->localEulerAngles().y, 2, 1e-3f);

  orbit->target = nullptr;
  Frames(5);
  // Two frames of 2 degrees each made 4. The increment is still set, so a fifth to seventh step
  // without a target would have shown here.
  EXPECT_FLOAT_EQ(orbit->euler.y, 4);
}

TEST_F(OrbitTest, RecenterReturnsToTheScenesPitchWithNoYawAlsoBeforeItsFirstFrame) {
  orbit->euler = {14, 25, 0};  // as the scene set it; no frame has run
  // The scene's pitch has to be known even though no frame has run yet, so Recenter cannot rely on
  // the first update to record it.
  orbit->Recenter();
  EXPECT_EQ(orbit->euler, vz::Vec3(14, 0, 0));
  orbit->RotLeftRight = 3;
  orbit->RotUpDown = 2;
  Frames(10);
  // Makes sure the orbit really has turned away, or the second Recenter would prove nothing.
  ASSERT_GT(orbit->euler.y, 20);
  orbit->Recenter();
  EXPECT_EQ(orbit->euler, vz::Vec3(14, 0, 0));
  EXPECT_NEAR(vz::DeltaAngle(0, orbit->transform()->localEulerAngles().x), 14, 1e-3f) << "shown at once";
  EXPECT_EQ(orbit->RotLeftRight, 0) << "the drag's last increment does not carry on";
}

TEST_F(OrbitTest, AimModesCopyTheCurrentRotationAndSetTheMarker) {
  orbit->transform()->SetLocalEulerAngles({-10, 20, 0});
  orbit->shoot();
  EXPECT_TRUE(orbit->lockOn);
  // Read back unsigned, -10 would be 350, and the next clamp would throw the view to the upper
  // limit.
  EXPECT_NEAR(orbit->euler.x, -10, 1e-3f) << "angles stay signed, so the clamps hold";
  EXPECT_NEAR(orbit->euler.y, 20, 1e-3f);
  orbit->melee();
  EXPECT_FALSE(orbit->lockOn);
}

// The scene's rig: hero, follow rig → pivot with the orbit → camera mount.
class FollowRigTest : public WorldFixture {
 protected:
  vz::GameObject* hero = nullptr;
  vz::FollowCameraC* rig = nullptr;
  TPSCameraC* orbit = nullptr;
  vz::CameraDragC* drag = nullptr;
  vz::Transform* camera = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    hero = Make("Hero");
    // The rig's wall check leaves this layer out; otherwise the hero's own collider could pull the
    // camera in.
    hero->layer = vz::Layers::NameToLayer("Player");
    vz::GameObject* root = Make("CameraRig");
    vz::GameObject* pivot = Make("Pivot", {0, 0, 0}, root);
    // The mount's local offset is the resting distance: the rig reports 6.5 when nothing is in the
    // way.
    camera = Make("CameraMount", {0, 0, -6.5f}, pivot)->transform();
    orbit = pivot->AddComponent<TPSCameraC>();
    orbit->target = hero->transform();
    // Wider than the 30 degrees OrbitTest meets; the drag test counts on the orbit stopping at 70.
    orbit->minY = -70;
    orbit->maxY = 70;
    drag = root->AddComponent<vz::CameraDragC>();
    // The drag control hands its increments to the object carrying the orbit, not to the rig it
    // sits on.
    drag->receiver = pivot;
    rig = root->AddComponent<vz::FollowCameraC>();
    rig->target = hero->transform();
    rig->pivot = pivot->transform();
    rig->cameraTransform = camera;
    rig->drag = drag;
  }
};

TEST_F(FollowRigTest, StandsBehindTheHeroAndIsPulledInFrontOfABuilding) {
  Frames(2);
  EXPECT_NEAR(rig->currentDistance(), 6.5f, 1e-3f);
  EXPECT_NEAR(camera->position().z, -6.5f, 0.01f);
  // A house right behind the hero: its wall at z = -3.
  Wall("House", {0, 5, -8}, {20, 10, 10});
  // One frame is enough because the camera is pulled in at once; easing applies on the way back
  // out.
  Frames(1);
  EXPECT_LT(rig->currentDistance(), 3.0f);
  EXPECT_GT(camera->position().z, -3.0f) << "the camera stays on the hero's side of the wall";
  const float pivotY = rig->pivot->position().y;
  EXPECT_LT(camera->position().y - pivotY, 0.5f) << "a few metres off: hardly a rise";
  // Backed right up to it, the camera rises over the hero's head and looks down at it.
  vz::Destroy(world->FindAllNamed("House")[0]);
  // The near face is now at z = -5.8 + 5 = -0.8, which leaves less than a metre behind the hero.
  Wall("House", {0, 5, -5.8f}, {20, 10, 10});
  Frames(1);
  EXPECT_LT(rig->currentDistance(), 1.0f);
  EXPECT_GT(camera->position().y - pivotY, 1.2f);
  vz::Vec3 look = camera->forward();
  EXPECT_LT(look.y, -0.5f) << "it looks down";
  EXPECT_GT(look.z, 0.3f) << "at the hero in front of it";
  // The house gone, the camera eases back out.
  vz::Destroy(world->FindAllNamed("House")[0]);
  Seconds(2);
  EXPECT_NEAR(rig->currentDistance(), 6.5f, 0.05f);
}

TEST_F(FollowRigTest, AWallAtTheSideOrTheHerosOwnLayerDoesNotPullTheCameraIn) {
  // Spans x from 5 to 11 and z from -9 to 1: beside the whole line from hero to camera, but not
  // across it.
  Wall("SideHouse", {8, 5, -4}, {6, 10, 10});
  auto* body = hero->AddComponent<vz::BoxCollider>();  // the hero's own shape, on the "Player" layer
  body->size = {1, 2, 1};
  Frames(3);
  EXPECT_NEAR(rig->currentDistance(), 6.5f, 1e-3f);
}

// A street tree as the city has it: a trunk post on the default layer, a canopy with a trigger zone
// on "Ignore Raycast" (only the camera asks for it).
vz::GameObject* Tree(vz::Vec3 at, float crownHeight, float crownRadius) {
  vz::GameObject* tree = vz::GameObject::Create("Tree");
  tree->transform()->SetPosition(at);
  tree->AddComponent<vz::MeshRenderer>()->mesh = vz::gfx::Shape::Cylinder;
  auto* trunk = tree->AddComponent<vz::CapsuleCollider>();
  trunk->radius = 0.3f;
  trunk->height = crownHeight;
  // Raised by half its height so that the post stands on the ground: a height of 6 gives a centre
  // at 3 and a span from 0 to 6.
  trunk->center = {0, crownHeight / 2, 0};
  vz::GameObject* crown = vz::GameObject::Create("Crown", tree->transform());
  crown->transform()->SetLocalPosition({0, crownHeight, 0});
  crown->layer = vz::Layers::NameToLayer("Ignore Raycast");
  crown->AddComponent<vz::MeshRenderer>()->mesh = vz::gfx::Shape::Sphere;
  auto* leaves = crown->AddComponent<vz::SphereCollider>();
  leaves->radius = crownRadius;
  leaves->isTrigger = true;
  return tree;
}

// The object must carry a MeshRenderer, as the pointer is used unchecked.
float AlphaOf(vz::GameObject* go) { return go->GetComponent<vz::MeshRenderer>()->alpha; }

TEST_F(FollowRigTest, APostOrACanopyInTheWayFadesOutSmoothlyInsteadOfHidingTheHero) {
  struct Case {
    const char* what;
    vz::Vec3 at;
    float crownHeight, crownRadius;
    bool trunkFades;  // the trunk itself in the way, or only the leaves
  };
  // The view line runs along x = 0 about 1.5 m up. In the first case the crown hangs from 5 to 7
  // m, so the trunk alone is in the way. In the second the trunk stands at x = 1 with a radius of
  // 0.3 and is clear of it, while the crown's centre is about 1.1 m from the line and its radius
  // of 1.6 covers it.
  const Case cases[] = {
      {"a trunk or a street pole right behind the hero", {0, 0, -3.5f}, 6.0f, 1.0f, true},
      {"a low canopy the view passes through", {1.0f, 0, -4.0f}, 2.0f, 1.6f, false},
  };
  auto* lens = camera->gameObject()->AddComponent<vz::Camera>();
  (void)lens;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(2);
    rig->ResetWatch();
    vz::GameObject* tree = Tree(c.at, c.crownHeight, c.crownRadius);
    vz::GameObject* crown = tree->transform()->GetChild(0)->gameObject();
    // A single frame catches the fade just begun: below 1 but still above 0.7.
    Frames(1);
    EXPECT_NEAR(rig->currentDistance(), 6.5f, 1e-3f) << "thin and leafy things do not pull the camera in";
    vz::GameObject* faded = c.trunkFades ? tree : crown;
    EXPECT_GT(AlphaOf(faded), 0.7f) << "no pop: it fades";
    EXPECT_LT(AlphaOf(faded), 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(AlphaOf(faded), 0.25f, 0.02f);
    EXPECT_NEAR(AlphaOf(crown), 0.25f, 0.02f) << "the tree's parts go with it";
    EXPECT_FALSE(rig->heroHidden);
    EXPECT_LT(rig->longestHidden, 0.2f) << "in the way only while it faded";
    // The trunk and crown have a renderer each, yet the tree counts as one prop.
    EXPECT_EQ(rig->fadedProps, 1);

    // The hero walks on past it: the tree stays faded a moment, then comes back as gently.
    tree->transform()->SetPosition(c.at + vz::Vec3(30, 0, 0));
    // Three moments are sampled from here: still held at the faded value, part of the way back,
    // and fully restored.
    Frames(3);
    EXPECT_LT(AlphaOf(faded), 0.3f) << "held a moment: no flicker past a row of posts";
    Seconds(0.4);
    EXPECT_GT(AlphaOf(faded), 0.3f);
    EXPECT_LT(AlphaOf(faded), 0.99f);
    Seconds(1.5);
    // Compared exactly, since an easing that merely came close to 1 would leave the prop slightly
    // see-through.
    EXPECT_EQ(AlphaOf(faded), 1.0f) << "back exactly as the scene had it";
    EXPECT_EQ(AlphaOf(crown), 1.0f);
    EXPECT_EQ(rig->fadedProps, 0);
    // The next case needs the view to itself, with its own tree as the one faded prop.
    vz::Destroy(tree);
  }
}

TEST_F(FollowRigTest, AMovingBodyOrAPickUpDoesNotFadeAndSwitchingTheRigOffRestoresFadedProps) {
  vz::GameObject* crate = Make("Crate", {0, 1, -3.5f});
  crate->AddComponent<vz::MeshRenderer>();
  crate->AddComponent<vz::BoxCollider>()->size = {1, 1, 1};
  // The crate is solid and near the view line; having a body is what sets it apart from scenery.
  crate->AddComponent<vz::Rigidbody>()->isKinematic = true;
  vz::GameObject* pickUp = Make("Meat", {0, 1.2f, -2.5f});  // a zone on the default layer
  pickUp->AddComponent<vz::MeshRenderer>();
  auto* zone = pickUp->AddComponent<vz::SphereCollider>();
  zone->radius = 0.8f;
  zone->isTrigger = true;
  // The control: it stands farther back in the same view and does fade, so the other two stay
  // opaque by choice and not because fading is off.
  vz::GameObject* tree = Tree({0, 0, -4.5f}, 6.0f, 1.0f);
  Seconds(0.5);
  EXPECT_EQ(AlphaOf(crate), 1.0f);
  EXPECT_EQ(AlphaOf(pickUp), 1.0f) << "only a leafy layer's zones stand for something to see through";
  EXPECT_NEAR(AlphaOf(tree), 0.25f, 0.02f);
  rig->SetEnabled(false);
  // No frame runs after the switch, so the alpha has to be restored within the call itself.
  EXPECT_EQ(AlphaOf(tree), 1.0f) << "a rig switched off leaves no see-through tree behind";
}

TEST_F(FollowRigTest, FollowsTheHeroAndSwingsBehindItsHeading) {
  Frames(2);
  // The hero walks east for two seconds.
  for (int i = 0; i < 120; ++i) {
    // 4 m/s, or 8 m over the 120 frames, moved in small steps so the rig sees a walk and not a
    // jump.
    hero->transform()->SetPosition(hero->transform()->position() + vz::Vec3(4 * kDt, 0, 0));
    Frames(1);
  }
  EXPECT_NEAR(rig->transform()->position().x, hero->transform()->position().x, 0.4f) << "a smooth follow lags a little";
  EXPECT_NEAR(rig->transform()->position().y, 1.5f, 0.01f);
  EXPECT_NEAR(rig->transform()->eulerAngles().y, 90, 10) << "looking the way the hero walks";
}

TEST_F(FollowRigTest, InALongFallTheCameraKeepsTheHeroFramedInsteadOfTrailingHighAbove) {
  // Off the flying form 40 m up: gravity 24 up to 40 m/s, as the motor falls.
  hero->transform()->SetPosition({0, 40, 0});
  // Puts the rig at the hero without smoothing, so any lag measured below comes from the fall
  // alone.
  rig->Snap();
  auto* lens = camera->gameObject()->AddComponent<vz::Camera>();
  float v = 0, lowest = 1;
  while (hero->transform()->position().y > 0) {
    // At 24 m/s² the cap of 40 is reached after about 1.7 s and 33 m, so the last metres are
    // fallen at full speed, where the lag is greatest.
    v = std::min(v + 24 * kDt, 40.0f);
    hero->transform()->SetPosition(hero->transform()->position() - vz::Vec3(0, v * kDt, 0));
    Frames(1);
    // Viewport y runs from 0 at the bottom to 1 at the top; the minimum over the fall keeps its
    // worst frame.
    lowest = std::min(lowest, lens->WorldToViewportPoint(hero->transform()->position()).y);
  }
  EXPECT_GT(lowest, 0.2f) << "the feet stayed well above the bottom of the screen";
  // 1.5 m is the rig's normal height above the hero; the rest is the lag allowed at the end of the
  // fall.
  EXPECT_LT(rig->transform()->position().y - hero->transform()->position().y, 1.5f + 0.51f);
}

TEST_F(FollowRigTest, SwitchedBackOnItStartsAtTheHero) {
  Frames(2);
  rig->gameObject()->SetActive(false);
  hero->transform()->SetPosition({100, 0, 50});
  Frames(2);
  rig->gameObject()->SetActive(true);
  // One frame and a millimetre of tolerance: easing over from the old place, more than 100 m away,
  // would fail.
  Frames(1);
  EXPECT_NEAR(vz::Distance(rig->transform()->position(), vz::Vec3(100, 1.5f, 50)), 0, 1e-3f);
}

TEST_F(FollowRigTest, ADragOnTheRightHalfTurnsTheOrbitAndPastItsLimitTheWholeRig) {
  // The platform and the input each keep a screen size. Both must agree, because the drag control
  // splits the screen at its middle, here x = 960.
  vz::platform::SetScreenSize(1920, 1080);
  vz::Input::SetScreenSize(1920, 1080);
  Frames(2);
  vz::Input::QueueTouch(7, vz::TouchPhase::Began, {1500, 500});
  Frames(1);
  float yaw = 0;
  for (int i = 0; i < 40; ++i) {
    // The expected turn is summed from the control's own factor, so a change of sensitivity does
    // not break the test.
    yaw += 20 * drag->degreesPerPixel;
    vz::Input::QueueTouch(7, vz::TouchPhase::Moved, {1500 + 20.0f * float(i + 1), 500});
    Frames(1);
  }
  vz::Input::QueueTouch(7, vz::TouchPhase::Ended, {1500 + 800, 500});
  Frames(3);
  EXPECT_FLOAT_EQ(orbit->euler.y, 70) << "the orbit stops at its limit";
  float total = orbit->euler.y + rig->transform()->eulerAngles().y;
  // The drag may add up to more than half a turn, so the two totals are compared as angles and not
  // as plain numbers.
  EXPECT_NEAR(vz::DeltaAngle(0, total), vz::DeltaAngle(0, yaw), 3.0f) << "the rest of the drag turned the rig";
  EXPECT_FLOAT_EQ(orbit->RotLeftRight, 0) << "no drag, no increment";

  // A drag on the left half (the joystick's side) is not the camera's.
  float before = orbit->euler.y + rig->transform()->eulerAngles().y;
  vz::Input::QueueTouch(8, vz::TouchPhase::Began, {300, 600});
  Frames(1);
  // The finger moves 300 px but stays left of 960.
  vz::Input::QueueTouch(8, vz::TouchPhase::Moved, {600, 600});
  Frames(1);
  vz::Input::QueueTouch(8, vz::TouchPhase::Ended, {600, 600});
  Frames(1);
  EXPECT_NEAR(orbit->euler.y + rig->transform()->eulerAngles().y, before, 1e-3f);
}

class FacingTest : public WorldFixture {};

TEST_F(FacingTest, LookAtFacesItsTargetAndFreezeRotationHoldsZero) {
  auto* look = Make("Turret")->AddComponent<lookAt>();
  look->enemy = Make("Enemy", {10, 0, 0})->transform();
  vz::GameObject* parent = Make("Spinner");
  vz::GameObject* child = Make("Badge", {0, 0, 0}, parent);
  child->AddComponent<FreezeRotation>();
  parent->transform()->SetEulerAngles({0, 70, 0});
  Frames(1);
  EXPECT_NEAR(look->transform()->eulerAngles().y, 90, 0.01f);
  vz::Quat q = child->transform()->rotation();
  // An identity rotation has w = 1 or w = -1, as a quaternion and its negative are the same turn;
  // hence the absolute value.
  EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
}

TEST_F(FacingTest, TheHeadLooksStraightAtTheTargetOverTheAnimatedPose) {
  vz::anim::Install(*world);
  vz::GameObject* body = Make("Body");
  auto* animator = body->AddComponent<vz::Animator>();
  animator->controller = vz::Asset<vz::anim::Controller>("hero");
  auto* look = Make("Looker")->AddComponent<lookto>();
  look->anim = animator;
  look->target = Make("Target", {5, 1.65f, 5})->transform();
  Frames(10);
  ASSERT_TRUE(look->chest);
  vz::Vec3 to = vz::Normalized(look->target->position() - look->chest->position());
  // Both vectors have length one, so 0.9999 means within about 0.8 degrees.
  EXPECT_GT(glm::dot(look->chest->forward(), to), 0.9999f);
  look->offset = {0, 30, 0};
  Frames(1);
  // With 30 degrees of yaw added, the dot product with the old direction drops to cos 30, about
  // 0.866.
  EXPECT_NEAR(glm::dot(look->chest->forward(), to), std::cos(30 * vz::kDeg2Rad), 1e-3f);
}

TEST_F(FacingTest, TheTurntableTurnsWithTheHorizontalAxis) {
  auto* cf = Make("Preview")->AddComponent<CF>();
  cf->rotateSpeed = 90;
  vz::Input::ScriptAxis("Horizontal", 1);
  Seconds(0.5);
  // 90 degrees a second for half a second; the tolerance is less than one frame's turn of 1.5
  // degrees.
  EXPECT_NEAR(cf->transform()->eulerAngles().y, 45, 1.0f);
}

}  // namespace
}  // namespace hero_world_test
