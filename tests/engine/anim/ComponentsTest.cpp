// The animation components in a world: Skeleton joint objects, Animation (legacy clips) and Animator
// (state machines) posing them, events reaching components by name, clips from the resource store.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace {

// Records the footprint events the walk and run clips send.
class FootprintProbe : public vz::Component {
 public:
  // Public so that tests can read it directly. Entries stay in arrival order, one per event
  // received, so both the count and the order of footfalls can be checked.
  std::vector<std::string> calls;
  void drawFootprint(std::string state) { calls.push_back(state); }
};

// The string is the name that clip events look for, so it has to match the operation written in
// the walk and run clips. The C++ method name alone would not connect them.
VZ_REFLECT(FootprintProbe) { t.Op("drawFootprint", &FootprintProbe::drawFootprint); }

}  // namespace

namespace vz {
namespace {

using anim::testing::AngleBetween;

// Gives each test a new world and a hero whose components the test adds itself. The hero stands at
// x = 5, so a joint position that ignored its parent's transform would show up as wrong, and reach
// or height is measured relative to the hero.
class AnimComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    // Captured log lines are shared between tests. Without clearing them, a Contains check could
    // pass on a message left by an earlier test.
    logsink::ClearCapture();
    Resources::SetSearchPaths({std::string(VZ_SOURCE_DIR) + "/content"});
    Resources::ClearCache();
    anim::Install(world);
    hero = GameObject::Create("Hero");
    hero->transform()->SetPosition(Vec3(5, 0, 0));
  }
  // The time scale is global and outlives the world. The pause test leaves it at 0, which would
  // freeze the tests that run after it.
  void TearDown() override { Time::timeScale = 1; }
  // The Skeleton is dereferenced unchecked, so the object must have one already. Tests that add
  // only an Animation or Animator call this after the first world.Run, by which time the skeleton
  // exists.
  Transform* Joint(GameObject* go, const char* name) { return go->GetComponent<Skeleton>()->Joint(name); }
  // The fields are set after the component is added but before any frame runs, so the first
  // world.Run already sees the clip and the autoplay choice.
  Animation* AddAnimation(const char* clip, bool autoPlay = true) {
    auto* a = hero->AddComponent<Animation>();
    a->clip = Asset<anim::Clip>(clip);
    a->playAutomatically = autoPlay;
    return a;
  }
  World world;
  GameObject* hero = nullptr;
};

TEST_F(AnimComponents, SkeletonFindsJointObjectsByNameAndMakesTheRest) {
  // Made before the Skeleton is added, so the lookup has an existing object to adopt. A second
  // "Hips" would fail the pointer comparison below.
  GameObject* hips = GameObject::Create("Hips", hero->transform());
  auto* sk = hero->AddComponent<Skeleton>();
  EXPECT_EQ(sk->Joint("Hips"), hips->transform());
  for (const anim::Joint& j : anim::Skeleton::Stickman().joints()) {
    Transform* t = sk->Joint(j.name);
    ASSERT_NE(t, nullptr) << j.name;
    EXPECT_EQ(t->gameObject()->name, j.name);
  }
  EXPECT_EQ(sk->Joint("Spine")->parent(), hips->transform());
  EXPECT_EQ(sk->Joint("Hand.R")->parent(), sk->Joint("LowerArm.R"));
  Vec3 hand = sk->Joint("Hand.R")->position();
  // The hero's x of 5 plus the right hand's bind offset of -0.18, since the right side lies on -X.
  EXPECT_NEAR(hand.x, 5 - 0.18f, 1e-4f);
  EXPECT_NEAR(hand.y, 0.92f, 1e-4f);
  // A name outside the rig gives null; only joints of the stickman table get objects made for
  // them.
  EXPECT_EQ(sk->Joint("Tail"), nullptr);
}

TEST_F(AnimComponents, AnimationPlaysItsClipAndPosesTheJoints) {
  Animation* a = AddAnimation("walk");
  world.Run(1);
  EXPECT_TRUE(a->IsPlaying("walk"));
  ASSERT_NE(Joint(hero, "Hips"), nullptr);
  // The walk dips the hips at each step and swings the legs.
  float hipsY = Joint(hero, "Hips")->localPosition().y;
  EXPECT_LT(hipsY, 1.0f);
  Quat leg0 = Joint(hero, "UpperLeg.L")->localRotation();
  world.Run(15);
  EXPECT_GT(AngleBetween(leg0, Joint(hero, "UpperLeg.L")->localRotation()), 5);
  // The frame that started the clip also advanced it, so 1 + 15 = 16 frames of 1/60 s have passed,
  // about 0.267 s.
  EXPECT_NEAR(a->State("walk")->time, 16 / 60.0, 1e-3);

  // Paused game time holds the pose.
  Time::timeScale = 0;
  Quat held = Joint(hero, "UpperLeg.L")->localRotation();
  world.Run(10);
  EXPECT_LT(AngleBetween(held, Joint(hero, "UpperLeg.L")->localRotation()), 0.01f);
}

TEST_F(AnimComponents, EventsCallOperationsOnTheObjectsComponents) {
  auto* probe = hero->AddComponent<FootprintProbe>();
  AddAnimation("walk");
  world.Run(66);  // 1.1 s: footfalls at 0, 0.5 and 1.0
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Walking", "Walking", "Walking"}));

  // This object has no probe, so the run clip's event finds no operation to call. Five frames,
  // about 0.083 s, are enough to reach the first footfall and log the warning.
  GameObject* other = GameObject::Create("Walker");
  auto* a = other->AddComponent<Animation>();
  a->Play("run");
  world.Run(5);
  EXPECT_TRUE(logsink::Contains("Animation event 'drawFootprint' of clip 'run' on 'Walker' has no receiver"));
}

TEST_F(AnimComponents, OperationsByNameAndClipsFromTheStore) {
  Animation* a = AddAnimation("walk");
  world.Run(1);
  hero->SendMessage("CrossFade", Arg::String("run"));  // not in the list: found in the store
  EXPECT_TRUE(a->IsPlaying("run"));
  // 20 frames is about 0.33 s, long enough for the default fade to finish and stop the walk.
  world.Run(20);
  EXPECT_FALSE(a->IsPlaying("walk"));
  // The walk plus the run clip, which the cross-fade added to the list when it found it in the
  // store.
  EXPECT_EQ(a->GetClipCount(), 2);
  hero->SendMessage("Stop");
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(a->Play("no_such_clip"));
  EXPECT_TRUE(logsink::Contains("Missing clip \"no_such_clip\""));
  EXPECT_TRUE(Resources::Exists("clip", "death"));
  EXPECT_FALSE(Resources::Exists("clip", "no_such_clip"));
}

TEST_F(AnimComponents, AClipOnAHighLayerPlaysOverTheWalkAndEnds) {
  Animation* a = AddAnimation("walk");
  a->clips = {Asset<anim::Clip>("punch2")};
  world.Run(1);
  // Play stops other clips on its own layer only. On layer 15 the punch leaves the walk running on
  // its lower layer, which shows again once the punch ends.
  a->State("punch2")->layer = 15;
  a->State("punch2")->speed = 2;
  ASSERT_TRUE(a->Play("punch2"));
  world.Run(8);  // 0.13 s of clip time at double speed: the fist is out
  Vec3 fist = Joint(hero, "Hand.R")->position() - hero->transform()->position();
  EXPECT_GT(fist.z, 0.45f);
  EXPECT_TRUE(a->IsPlaying("walk"));
  // 8 + 16 = 24 frames make 0.4 s, well past the punch's 0.25 s, so the arm has returned to the
  // walk.
  world.Run(16);  // the 0.5 s clip takes 0.25 s
  EXPECT_FALSE(a->IsPlaying("punch2"));
  EXPECT_TRUE(a->IsPlaying("walk"));
  fist = Joint(hero, "Hand.R")->position() - hero->transform()->position();
  EXPECT_LT(fist.z, 0.3f);
}

TEST_F(AnimComponents, AnimatorRunsTheHeroController) {
  auto* an = hero->AddComponent<Animator>();
  an->controller = Asset<anim::Controller>("hero");
  world.Run(1);
  EXPECT_TRUE(an->IsInState("idle"));
  an->SetBool("run", true);
  // Three frames, 0.05 s, stop inside the transition, while idle is still blending into run. The
  // next state can be queried only at such a moment.
  world.Run(3);
  EXPECT_TRUE(an->IsInTransition(0));
  EXPECT_EQ(an->GetCurrentAnimatorClipInfoCount(0), 2);
  EXPECT_TRUE(an->GetNextAnimatorStateInfo(0).IsName("run"));
  world.Run(20);
  AnimatorStateInfo info = an->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("run"));
  EXPECT_TRUE(info.loop);
  EXPECT_NEAR(info.length, 0.6f, 1e-4f);

  // Added once the run state is established, so the first recorded call has to be "Running". The
  // 40 frames that follow last 0.67 s, more than one 0.6 s loop.
  auto* probe = hero->AddComponent<FootprintProbe>();
  world.Run(40);
  EXPECT_GE(probe->calls.size(), 2u);
  EXPECT_EQ(probe->calls[0], "Running");

  hero->SendMessage("SetTrigger", Arg::String("jj"));
  world.Run(5);
  EXPECT_TRUE(an->IsInState("rope_throw", 2));
  an->SetLayerWeight(3, 1);
  world.Run(2);
  Vec3 hand = Joint(hero, "Hand.L")->position() - hero->transform()->position();
  EXPECT_GT(hand.y, 1.8f);  // hanging from the rope, hands overhead
  hero->SendMessage("Play", Arg::String("success"));
  // No frame runs in between: Play changes the state at once.
  EXPECT_TRUE(an->IsInState("success"));
}

TEST_F(AnimComponents, AnimatorWithoutAControllerLogsAndDoesNothing) {
  auto* an = hero->AddComponent<Animator>();
  an->controller = Asset<anim::Controller>("no_such_controller");
  world.Run(2);
  an->SetBool("run", true);
  an->SetBool("run", true);
  EXPECT_FALSE(an->Play("idle"));
  EXPECT_EQ(an->layerCount(), 0);
  EXPECT_TRUE(logsink::Contains("SetBool without a controller ('no_such_controller' did not load)"));
  // With no layers at all, asking for layer 0 still returns a state info, with an empty name.
  EXPECT_EQ(an->GetCurrentAnimatorStateInfo(0).name, "");
}

TEST_F(AnimComponents, CopiesAnimateTheirOwnJoints) {
  GameObject* tpl = world.CreateTemplate("Thug");
  auto* an = tpl->AddComponent<Animator>();
  an->controller = Asset<anim::Controller>("thug");
  GameObject* a = Instantiate(tpl, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
  GameObject* b = Instantiate(tpl, Vec3(3, 0, 0), Quat(1, 0, 0, 0));
  world.Run(1);
  // Only the second copy is told to run. The first staying in idle shows that copies do not share
  // parameters.
  b->GetComponent<Animator>()->SetBool("run", true);
  world.Run(30);
  EXPECT_TRUE(a->GetComponent<Animator>()->IsInState("idle"));
  EXPECT_TRUE(b->GetComponent<Animator>()->IsInState("walk"));
  Transform* legA = a->GetComponent<Skeleton>()->Joint("UpperLeg.L");
  Transform* legB = b->GetComponent<Skeleton>()->Joint("UpperLeg.L");
  ASSERT_TRUE(legA && legB);
  EXPECT_NE(legA, legB);
  EXPECT_TRUE(legB->IsChildOf(b->transform()));
}

TEST_F(AnimComponents, AnAnimatorSteppedUnseenRunsItsStatesButLeavesTheJoints) {
  auto* an = hero->AddComponent<Animator>();
  an->controller = Asset<anim::Controller>("hero");
  world.Run(1);
  an->SetEnabled(false);  // stepped by hand from here, as a crowd's far characters are
  world.Run(1);
  an->SetBool("run", true);
  auto* probe = hero->AddComponent<FootprintProbe>();
  Transform* leg = Joint(hero, "UpperLeg.L");
  ASSERT_TRUE(leg);
  const Quat before = leg->localRotation();
  // The version is a stricter check than the rotation: it would also catch a write that happened
  // to store the same value.
  const uint64_t version = leg->version();
  // 60 steps of 1/30 s make 2 s of animation. Passing false advances the states and events but
  // holds back the pose; the later call without that argument writes it.
  for (int i = 0; i < 60; ++i) an->Step(1 / 30.f, false);
  EXPECT_TRUE(an->IsInState("run")) << "transitions still happen";
  EXPECT_FALSE(probe->calls.empty()) << "and the clips' events still fire";
  EXPECT_EQ(leg->version(), version) << "no joint was written";
  an->Step(1 / 30.f);
  EXPECT_GT(AngleBetween(leg->localRotation(), before), 1.0f) << "seen again, it takes the running pose";
  an->SetEnabled(true);
  const float t0 = an->GetCurrentAnimatorStateInfo(0).normalizedTime;
  world.Run(6);
  EXPECT_GT(an->GetCurrentAnimatorStateInfo(0).normalizedTime, t0) << "enabled again, the world steps it";
}

TEST_F(AnimComponents, ADestroyedJointIsMadeAgain) {
  AddAnimation("idle");
  world.Run(2);
  Transform* head = Joint(hero, "Head");
  ASSERT_NE(head, nullptr);
  // The head pointer must not be used after this, so the checks below look the joint up by name
  // again.
  Destroy(head->gameObject());
  world.Run(3);
  ASSERT_NE(Joint(hero, "Head"), nullptr);
  // The replacement has to hang from the neck again, not directly from the hero, or it would not
  // follow the body.
  EXPECT_EQ(Joint(hero, "Head")->parent(), Joint(hero, "Neck"));
}

}  // namespace
}  // namespace vz
