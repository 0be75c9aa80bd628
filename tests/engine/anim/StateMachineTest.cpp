// The state-machine animator: transitions on parameters, triggers, exit times, blends, layers, and the
// controller loader's errors; then the shipped hero and thug controllers.
#include <gtest/gtest.h>

#include "engine/anim/StateMachine.h"
#include "engine/anim/ClipLoader.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace vz::anim {
namespace {

using namespace vz::anim::testing;

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
// parse error is therefore recorded with its text, and the test goes on with whatever the result
// holds.
std::shared_ptr<const Controller> MakeController(const std::string& text) {
  Loaded<Controller> c = ParseController(text, "test.controller");
  EXPECT_TRUE(c) << c.error;
  return c.value;
}

class StateMachine : public QuietLog {
 protected:
  // The clips that turn the spine each hold one constant yaw, so the measured angle gives the
  // blend weight directly: between still (0) and move (90), a reading of 45 means half and half.
  // Only hit is short and unlooped, which is what the exit-time tests rely on.
  void SetUp() override {
    QuietLog::SetUp();
    clips.Add(YawClip("still", "Spine", 0, 0, 1, "loop"));
    clips.Add(YawClip("move", "Spine", 90, 90, 1, "loop"));
    clips.Add(YawClip("hit", "Spine", -60, -60, 0.5, "once"));
    clips.Add(YawClip("wave", "UpperArm.L", 45, 45, 1, "loop"));
    clips.Add(YawClip("hang", "Spine", 30, 30, 1, "loop"));
  }
  // The lookup reads the fixture's library, so a test that needs further clips adds them before it
  // calls this.
  Animator Make(const std::string& text) {
    return Animator(MakeController(text), [this](std::string_view n) { return clips.Find(n); });
  }
  static float Spine(const Animator& a) { return YawOf(a.pose().rotations[size_t(Skeleton::Stickman().Find("Spine"))]); }
  ClipLibrary clips;
};

// Shared by most tests here. The default of speed (0.5) already satisfies "speed > 0.4", so a test
// has to lower it to see that condition fail. Exit times count in clip lengths: exit 1 on the
// half-second hit clip comes after 0.5 s.
const char* kBasic = R"(
controller basic
param run bool
param speed float 0.5
param hit trigger
param combo int
layer Base
  state idle clip still default
  state running clip move
  state hit clip hit
  state third clip hit
  transition idle -> running when run blend 0.2
  transition running -> idle when !run blend 0.2
  transition any -> hit when hit blend 0
  transition hit -> idle exit 1
  transition idle -> third when combo == 3 and speed > 0.4 blend 0
)";

TEST_F(StateMachine, FollowsABoolThroughABlend) {
  Animator a = Make(kBasic);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("idle"));
  EXPECT_EQ(a.GetCurrentClipCount(0), 1);
  a.SetBool("run", true);
  // The step that starts the transition also moves the blend on: 0.1 s of 0.2 s is half way, so
  // the spine reads 0.5 * 90 = 45.
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_EQ(a.GetNextStateName(0), "running");
  EXPECT_EQ(a.GetCurrentStateName(0), "idle");  // until the blend is done
  EXPECT_EQ(a.GetCurrentClipCount(0), 2);
  EXPECT_NEAR(Spine(a), 45, 0.5f);
  // The second 0.1 s completes the blend, and only now does the current state change and the old
  // clip drop out of the count.
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("running"));
  EXPECT_EQ(a.GetCurrentClipCount(0), 1);
  EXPECT_NEAR(Spine(a), 90, 0.01f);
  a.Advance(1);
  EXPECT_TRUE(a.IsInState("running"));
  a.SetBool("run", false);
  // One step longer than the whole blend must start and finish it, without leaving a transition
  // open.
  a.Advance(0.3f);
  EXPECT_TRUE(a.IsInState("idle"));
  EXPECT_NEAR(Spine(a), 0, 0.01f);
}

TEST_F(StateMachine, ATriggerIsUsedUpByTheTransitionItFires) {
  Animator a = Make(kBasic);
  a.SetTrigger("hit");
  EXPECT_TRUE(a.GetBool("hit") == false);  // a trigger is not a bool (logged, reads false)
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("hit"));
  // The step that entered the state counts too: 0.1 + 0.45 = 0.55 s, a normalized time of 1.1,
  // which is past exit 1.
  a.Advance(0.45f);  // the half-second clip reaches its end: back to idle by exit time
  a.Advance(0.01f);
  EXPECT_TRUE(a.IsInState("idle"));
  a.Advance(0.5f);
  EXPECT_TRUE(a.IsInState("idle"));  // not fired again

  // A trigger set and reset before any update never fires.
  a.SetTrigger("hit");
  a.ResetTrigger("hit");
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("idle"));
}

// The any transition also matches while its own target is playing. A restart would put the
// normalized time back near zero; instead it goes on from 0.2 / 0.5 = 0.4 to 0.6, still short of
// the exit at 1, so the state is not left in the meantime either.
TEST_F(StateMachine, AnyStateDoesNotRestartTheStateItLeadsTo) {
  Animator a = Make(kBasic);
  a.SetTrigger("hit");
  a.Advance(0.2f);
  float t = a.GetCurrentStateNormalizedTime(0);
  a.SetTrigger("hit");
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("hit"));
  EXPECT_GT(a.GetCurrentStateNormalizedTime(0), t);
}

// Both halves of the "and" must hold in the same update. The steps fail the combo alone, then the
// speed alone (0.3), and then satisfy both. Unlike a trigger, the numbers are not used up: combo
// still reads 3 after the transition.
TEST_F(StateMachine, NumberConditions) {
  Animator a = Make(kBasic);
  a.SetInteger("combo", 2);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("idle"));
  a.SetInteger("combo", 3);
  a.SetFloat("speed", 0.3f);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("idle"));
  a.SetFloat("speed", 0.45f);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("third"));
  EXPECT_EQ(a.GetInteger("combo"), 3);
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.45f);
}

// With both a condition and an exit time, the condition must hold in the very step that crosses
// the exit point. The crossing at 0.5 is lost because go is still false, so the state waits for
// the same point of the next cycle, 1.5. An exit time treated as "any time after 0.5" would leave
// too early, at 0.9.
TEST_F(StateMachine, ExitTimeOnALoopFiresEachCycle) {
  Animator a = Make(R"(
controller c
param go bool
layer Base
  state a clip move default
  state b clip still
  transition a -> b when go exit 0.5 blend 0
)");
  a.Advance(0.7f);  // past 0.5 without "go": nothing
  a.SetBool("go", true);
  a.Advance(0.2f);  // 0.9: no crossing of 0.5 in this step
  EXPECT_TRUE(a.IsInState("a"));
  a.Advance(0.5f);  // 1.4: crosses 1.5? no
  EXPECT_TRUE(a.IsInState("a"));
  a.Advance(0.2f);  // 1.6: crossed 1.5 in this step
  a.Advance(0.01f);
  EXPECT_TRUE(a.IsInState("b"));
}

TEST_F(StateMachine, PlayJumpsAndKeepsAPlayingStateUnlessGivenATime) {
  Animator a = Make(kBasic);
  // Keeps the state from being left at once: with run false, the "!run" transition would lead back
  // to idle on the next update.
  a.SetBool("run", true);
  EXPECT_TRUE(a.Play("running"));
  // Play takes effect without an Advance in between.
  EXPECT_TRUE(a.IsInState("running"));
  a.Advance(0.4f);
  // No time is given and the state already plays, so it carries on. The clip lasts one second,
  // which makes 0.4 s a normalized 0.4.
  a.Play("running");
  EXPECT_NEAR(a.GetCurrentStateNormalizedTime(0), 0.4f, 1e-4f);
  // An explicit time, even zero, restarts the state, so zero can't be the value that stands for
  // "not given".
  a.Play("running", 0, 0.0f);
  EXPECT_NEAR(a.GetCurrentStateNormalizedTime(0), 0.0f, 1e-4f);
  EXPECT_FALSE(a.Play("nowhere"));
  EXPECT_TRUE(logsink::Contains("Play: no state 'nowhere'"));
  // Cleared before the fade, otherwise idle would fulfil "idle -> running when run" and leave
  // again.
  a.SetBool("run", false);
  a.CrossFade("idle", 0.2f);
  EXPECT_TRUE(a.IsInTransition(0));
  // The step is longer than the 0.2 s fade, so idle has become the current state.
  a.Advance(0.25f);
  EXPECT_TRUE(a.IsInState("idle"));
}

// Layers are numbered in the order they are declared: Base 0, Arms 1, Hang 2. Arms reaches only
// the joints in its mask, while Hang has no mask and so can move the spine, but starts at weight 0
// and shows nothing until a test step raises it.
TEST_F(StateMachine, LayersBlendByWeightOverTheirMask) {
  Animator a = Make(R"(
controller layered
param jj trigger
layer Base
  state idle clip still default
layer Arms mask UpperArm.L
  state Empty default
  state wave clip wave
  transition any -> wave when jj blend 0
layer Hang weight 0
  state hang clip hang default
)");
  const Skeleton& s = Skeleton::Stickman();
  auto arm = [&] { return YawOf(a.pose().rotations[size_t(s.Find("UpperArm.L"))]); };
  a.Advance(0.1f);
  // The empty default state leaves the arm to the layer below rather than posing it.
  EXPECT_NEAR(arm(), 0, 0.01f);
  EXPECT_EQ(a.GetCurrentClipCount(1), 0);  // an empty state plays nothing
  a.SetTrigger("jj");
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("wave", 1));
  EXPECT_NEAR(arm(), 45, 0.01f);
  EXPECT_NEAR(Spine(a), 0, 0.01f);
  EXPECT_EQ(a.GetLayerIndex("Hang"), 2);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(2), 0);
  a.SetLayerWeight(2, 1);
  a.Advance(0.1f);
  EXPECT_NEAR(Spine(a), 30, 0.01f);
  // Half the weight mixes the Hang layer evenly with what lies below: 0.5 * 30 + 0.5 * 0 = 15.
  a.SetLayerWeight(2, 0.5f);
  a.Advance(0.1f);
  EXPECT_NEAR(Spine(a), 15, 0.3f);
  a.SetLayerWeight(2, 7);  // clamped
  EXPECT_FLOAT_EQ(a.GetLayerWeight(2), 1);
  // Valid indices here are 0 to 2; a bad one is reported and ignored, not fatal.
  a.SetLayerWeight(9, 1);  // no such layer: logged
  EXPECT_TRUE(logsink::Contains("SetLayerWeight: no layer 9"));
}

// During a blend both clips run on their own clocks, and events come from each, the state being
// left first. Events depend on the time crossed in a step, so each step below is chosen for what
// it passes.
TEST_F(StateMachine, EventsOfBothBlendingStatesFire) {
  clips.Add(YawClip("stepA", "Spine", 0, 0, 1, "loop", "event 0.5 A\n"));
  clips.Add(YawClip("stepB", "Spine", 0, 0, 1, "loop", "event 0.1 B\n"));
  Animator a = Make(R"(
controller e
param go bool
layer Base
  state a clip stepA default
  state b clip stepB
  transition a -> b when go blend 0.5
)");
  std::string fired;
  a.SetEventHandler([&](const FiredEvent& e) { fired += e.operation; });
  a.Advance(0.4f);
  a.SetBool("go", true);
  // State a goes from 0.4 to 0.6 and b from 0 to 0.2, since b starts at its beginning in this
  // step.
  a.Advance(0.2f);  // a passes 0.5, b passes 0.1
  EXPECT_EQ(fired, "AB");
  // State a goes from 0.6 to 0.9 and b from 0.2 to 0.5. The blend has now had 0.2 + 0.3 = 0.5 s,
  // its full length.
  a.Advance(0.3f);  // the blend ends; neither passes an event
  EXPECT_EQ(fired, "AB");
  EXPECT_TRUE(a.IsInState("b"));
  // State b goes from 0.5 to 1.5 and passes its event once, at 1.1 in the second cycle. State a is
  // gone, so no A is added.
  a.Advance(1);
  EXPECT_EQ(fired, "ABB");
}

TEST_F(StateMachine, UnknownNamesAndMissingClipsAreLogged) {
  Animator a = Make(kBasic);
  a.SetBool("nothing", true);
  a.SetFloat("run", 1);
  // A value that is not a number is dropped, so the default from the controller text stays.
  a.SetFloat("speed", std::nanf(""));
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.5f);
  EXPECT_TRUE(logsink::Contains("SetBool: no parameter 'nothing'"));
  EXPECT_TRUE(logsink::Contains("SetFloat: 'run' is a bool, not a float"));

  Animator b(MakeController("controller x\nlayer L\n state s clip absent\n"),
             [this](std::string_view n) { return clips.Find(n); });
  // Checked before the first Advance: clips are looked up when the animator is built. The state
  // itself stays usable and plays nothing.
  EXPECT_TRUE(logsink::Contains("state 's' of layer 'L' has no clip 'absent'"));
  b.Advance(0.1f);
  EXPECT_EQ(b.GetCurrentClipCount(0), 0);

  // Without a controller there are no layers, and both updates and queries must cope with that:
  // the state name comes back empty.
  Animator none(nullptr, nullptr);
  none.Advance(0.1f);
  EXPECT_EQ(none.layerCount(), 0);
  EXPECT_EQ(none.GetCurrentStateName(0), "");
}

TEST(ControllerLoader, ErrorsNameTheLineAndWhatWasExpected) {
  // The error text is only part of the full message. Most entries begin at the colon before the
  // line number, so they pin down the line, counted from 1, as well as the wording.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "test.controller:1: expected 'controller <name>'"},
      {"layer L\n", "test.controller:1: expected 'controller <name>' first"},
      {"controller c\nparam x colour\n", ":2: expected a parameter type bool, trigger, float or int"},
      {"controller c\nparam x bool\nparam x int\n", ":3: parameter 'x' is declared twice"},
      {"controller c\nparam x float high\n", ":2: expected the default value (a number), got 'high'"},
      {"controller c\nstate s\n", ":2: expected 'layer <name>' before a state"},
      {"controller c\nlayer L weight 2\n", ":2: expected a layer weight from 0 to 1"},
      {"controller c\nlayer L mask Tail\n", ":2: unknown joint 'Tail' in the mask"},
      {"controller c\nlayer L\n", ":2: layer 'L' has no state"},
      {"controller c\nlayer L\n state s\n state s\n", ":4: state 's' is declared twice"},
      {"controller c\nlayer L\n state s default\n state t default\n", ":4: layer 'L' already has a default"},
      {"controller c\nlayer L\n state s clip\n", ":3: expected a clip name after 'clip'"},
      {"controller c\nlayer L\n state s loud\n", ":3: unexpected 'loud'"},
      {"controller c\nlayer L\n state s\n transition s to t\n", ":4: expected 'transition <from>|any -> <to>"},
      {"controller c\nlayer L\n state s\n transition s -> t exit 1\n", ":4: no state 't' in layer 'L'"},
      {"controller c\nlayer L\n state s\n transition s -> s\n", ":4: a transition needs conditions"},
      {"controller c\nlayer L\n state s\n transition s -> s when go\n", ":4: unknown parameter 'go'"},
      {"controller c\nparam f float\nlayer L\n state s\n transition s -> s when f\n", ":5: 'f' is a float: compare it"},
      {"controller c\nparam f float\nlayer L\n state s\n transition s -> s when f == 1\n",
       ":5: compare the float 'f' with > or <"},
      {"controller c\nparam b bool\nlayer L\n state s\n transition s -> s when b > 1\n", ":5: 'b' is a bool"},
      {"controller c\nparam t trigger\nlayer L\n state s\n transition s -> s when !t\n", ":5: a trigger cannot be negated"},
      {"controller c\nparam b bool\nlayer L\n state s\n transition s -> s when b blend -1\n",
       ":5: expected a blend duration of 0 or more"},
      {"controller c\nparam b bool\nlayer L\n state s\n transition s -> s when b and\n", ":5: expected a condition after"},
      {"controller c\nlayer L\n state s\n fly\n", ":4: unknown keyword 'fly'"},
      {"controller c\nlayer L\n state s\nparam late bool\n", ":4: expected parameters before the first layer"},
  };
  for (const Case& k : cases) {
    Loaded<Controller> c = ParseController(k.text, "test.controller");
    EXPECT_FALSE(c) << k.text;
    EXPECT_NE(c.error.find(k.error), std::string::npos) << "got: " << c.error << "\nwanted: " << k.error;
  }
}

// The shipped controllers with the shipped clips.
class ShippedControllers : public QuietLog {
 protected:
  // The library must be filled before an animator is made from it, because states look their clips
  // up at that point.
  void SetUp() override {
    QuietLog::SetUp();
    lib.LoadDirectory(ContentDir());
  }
  Animator Load(const char* file) {
    Loaded<Controller> c = LoadControllerFile(ContentDir() + "/" + file);
    EXPECT_TRUE(c) << c.error;
    return Animator(c.value, [this](std::string_view n) { return lib.Find(n); });
  }
  ClipLibrary lib;
};

TEST_F(ShippedControllers, HeroRunsPunchesThrowsTheRopeAndDies) {
  Animator a = Load("hero.controller");
  // A state whose clip can't be found logs a message, so an empty log shows that the clips and
  // controller fit together.
  EXPECT_TRUE(logsink::Captured().empty());
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("idle"));
  a.SetBool("run", true);
  a.Advance(0.3f);
  a.Advance(0.02f);
  EXPECT_TRUE(a.IsInState("run"));
  std::vector<std::string> footprints;
  a.SetEventHandler([&](const FiredEvent& e) { footprints.push_back(e.operation + " " + e.arg.text); });
  // Sixty frames of 1/60 s make one second of running, stepped as a game would rather than in one
  // jump.
  for (int i = 0; i < 60; ++i) a.Advance(1 / 60.0f);
  EXPECT_GE(footprints.size(), 3u);
  EXPECT_EQ(footprints.front(), "drawFootprint Running");
  a.SetEventHandler(nullptr);

  // Holding attack chains the three combo steps, then it goes back to running.
  a.SetBool("attack", true);
  // Records a name only when it changes, so 120 frames shrink to the order of states. It opens
  // with run because the state being left stays current until its blend ends.
  std::vector<std::string> seen;
  for (int i = 0; i < 120; ++i) {
    a.Advance(1 / 60.0f);
    if (seen.empty() || seen.back() != a.GetCurrentStateName(0)) seen.push_back(a.GetCurrentStateName(0));
    // Let go at the third punch so the chain ends there; run is still set, which is why the list
    // closes with run.
    if (a.IsInState("punch3")) a.SetBool("attack", false);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"run", "punch1", "punch2", "punch3", "run"}));

  // The rope: "jj" throws on the Throw layer, then layer 3 holds the hanging pose.
  a.SetTrigger("jj");
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("rope_throw", 2));
  EXPECT_EQ(a.GetLayerIndex("RopeHang"), 3);
  // The hanging pose is faded in by layer weight and not by a transition, so it shows only while
  // the caller keeps the weight up.
  a.SetLayerWeight(3, 1);
  a.Advance(0.1f);
  const Skeleton& s = Skeleton::Stickman();
  // Turns the hanging direction of the arm, -Y, by the joint's own rotation. A y above 0.8 puts
  // the arm within about 37 degrees of straight up.
  Vec3 up = a.pose().rotations[size_t(s.Find("UpperArm.L"))] * Vec3(0, -1, 0);
  EXPECT_GT(up.y, 0.8f);  // arms overhead, holding the rope
  // Takes the hanging pose away again, so that it doesn't cover the states checked below.
  a.SetLayerWeight(3, 0);

  // Shots play on the upper body by name; death holds.
  EXPECT_TRUE(a.Play("S_pointing_A"));
  EXPECT_TRUE(a.IsInState("S_pointing_A", 1));
  a.SetBool("dead", true);
  for (int i = 0; i < 200; ++i) a.Advance(1 / 60.0f);
  EXPECT_TRUE(a.IsInState("death"));
  EXPECT_LT(a.pose().rootOffset.y, -0.8f);  // lying on the ground
  // Death must not be left for a flinch, even though hurt is set after it.
  a.SetBool("hurt", true);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("death"));
}

TEST_F(ShippedControllers, ThugSquaresUpChasesAttacksAndFlinches) {
  Animator a = Load("thug.controller");
  EXPECT_TRUE(logsink::Captured().empty());
  a.SetBool("ready", true);
  a.Advance(0.3f);
  a.Advance(0.01f);
  EXPECT_TRUE(a.IsInState("ready"));
  a.SetBool("run", true);
  a.Advance(0.25f);
  EXPECT_TRUE(a.IsInState("walk"));
  // Cleared before the attack, so that the thug settles in ready afterwards and not in walk. The
  // 70 frames below give the attack about 1.17 s to finish.
  a.SetBool("run", false);
  EXPECT_TRUE(a.Play("thug_attack"));
  for (int i = 0; i < 70; ++i) a.Advance(1 / 60.0f);
  EXPECT_TRUE(a.IsInState("ready"));
  a.SetBool("hurt", true);
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("hurt"));
  // A bool stays set until it is cleared, unlike a trigger, so it is taken back before the thug is
  // given a second to recover.
  a.SetBool("hurt", false);
  for (int i = 0; i < 60; ++i) a.Advance(1 / 60.0f);
  EXPECT_TRUE(a.IsInState("ready"));
}

}  // namespace
}  // namespace vz::anim
