// The legacy clip player: cross-fades, the play queue, wrap modes, layer priority and events.
#include <gtest/gtest.h>

#include "engine/anim/LegacyPlayer.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace vz::anim {
namespace {

using namespace vz::anim::testing;

// Clips that each hold the spine at one yaw, so the pose tells which clip shows and by how much.
class Legacy : public QuietLog {
 protected:
  void SetUp() override {
    QuietLog::SetUp();
    player.AddClip(YawClip("a", "Spine", 0, 0, 1, "loop"));
    player.AddClip(YawClip("b", "Spine", 90, 90, 1, "loop"));
    player.AddClip(YawClip("once", "Spine", 40, 40, 1, "once"));
    player.AddClip(YawClip("once2", "Spine", 60, 60, 0.5, "once"));
    player.AddClip(YawClip("clamp", "Spine", 0, 30, 1, "clampforever"));
  }
  float Spine() { return YawOf(player.pose().rotations[size_t(Skeleton::Stickman().Find("Spine"))]); }
  float Weight(const char* n) { return player.State(n)->weight; }
  LegacyPlayer player;
};

TEST_F(Legacy, CrossFadeMovesWeightsLinearlyAndStopsTheOld) {
  player.Play("a");
  player.Advance(0.1f);
  EXPECT_NEAR(Spine(), 0, 0.01f);
  ASSERT_TRUE(player.CrossFade("b", 0.2f));
  EXPECT_TRUE(player.IsPlaying("a"));
  player.Advance(0.05f);
  EXPECT_NEAR(Weight("a"), 0.75f, 1e-4f);
  EXPECT_NEAR(Weight("b"), 0.25f, 1e-4f);
  player.Advance(0.05f);
  EXPECT_NEAR(Weight("b"), 0.5f, 1e-4f);
  EXPECT_NEAR(Spine(), 45, 0.5f);  // half way between 0 and 90
  player.Advance(0.1f);
  EXPECT_NEAR(Weight("b"), 1, 1e-4f);
  EXPECT_FALSE(player.IsPlaying("a"));
  EXPECT_NEAR(Spine(), 90, 0.01f);
  // The clip that faded in started at its beginning.
  EXPECT_NEAR(player.State("b")->time, 0.2, 1e-5);
}

TEST_F(Legacy, PlayReplacesItsLayerOnlyUnlessToldToStopAll) {
  player.State("b")->layer = 1;
  player.Play("a");
  player.Play("b");
  EXPECT_TRUE(player.IsPlaying("a"));
  player.Play("once");  // layer 0: stops a
  EXPECT_FALSE(player.IsPlaying("a"));
  EXPECT_TRUE(player.IsPlaying("b"));
  player.Play("a", PlayMode::StopAll);
  EXPECT_FALSE(player.IsPlaying("b"));
  EXPECT_FALSE(player.IsPlaying("once"));
  // Playing a clip that already plays keeps its time.
  player.Advance(0.3f);
  player.Play("a");
  EXPECT_NEAR(player.State("a")->time, 0.3, 1e-5);
}

TEST_F(Legacy, WrapModesDecideWhenAClipStops) {
  player.State("once")->speed = 2;  // one second clip, done in 0.5 s
  player.Play("once");
  player.Advance(0.45f);
  EXPECT_TRUE(player.IsPlaying("once"));
  player.Advance(0.1f);
  EXPECT_FALSE(player.IsPlaying("once"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(Spine(), 40, 0.01f);  // nothing plays: the pose stays as it was

  player.Play("clamp");
  player.Advance(3);
  EXPECT_TRUE(player.IsPlaying("clamp"));
  EXPECT_NEAR(Spine(), 30, 0.01f);  // holds the last frame
  EXPECT_NEAR(player.State("clamp")->normalizedTime(), 3, 1e-5);

  player.Play("a");
  player.Advance(10.5f);
  EXPECT_TRUE(player.IsPlaying("a"));
  EXPECT_NEAR(player.State("a")->normalizedTime(), 10.5, 1e-4);

  // A wrap mode set on the state overrides the clip's own.
  player.Stop();
  player.State("once")->wrapMode = WrapMode::Loop;
  player.State("once")->speed = 1;
  player.Play("once");
  player.Advance(2.5f);
  EXPECT_TRUE(player.IsPlaying("once"));
}

TEST_F(Legacy, QueuedClipsWaitForTheOthersOrStartNow) {
  player.Play("once");
  player.PlayQueued("once2");  // CompleteOthers
  player.PlayQueued("b");
  EXPECT_EQ(player.queuedCount(), 2);
  player.Advance(0.6f);
  EXPECT_TRUE(player.IsPlaying("once"));
  EXPECT_FALSE(player.IsPlaying("once2"));
  player.Advance(0.5f);  // once ends at 1.0: once2 starts, b waits for it
  EXPECT_FALSE(player.IsPlaying("once"));
  EXPECT_TRUE(player.IsPlaying("once2"));
  EXPECT_FALSE(player.IsPlaying("b"));
  EXPECT_NEAR(player.State("once2")->time, 0, 1e-6);
  player.Advance(0.3f);
  EXPECT_FALSE(player.IsPlaying("b"));
  player.Advance(0.3f);  // once2 (0.5 s) ends
  EXPECT_TRUE(player.IsPlaying("b"));
  EXPECT_EQ(player.queuedCount(), 0);

  // PlayNow starts at once, from the beginning, even over a clip that is playing.
  player.Advance(0.4f);
  player.PlayQueued("b", QueueMode::PlayNow);
  EXPECT_TRUE(player.IsPlaying("b"));
  EXPECT_NEAR(player.State("b")->time, 0, 1e-6);
  player.PlayQueued("once", QueueMode::PlayNow);
  EXPECT_TRUE(player.IsPlaying("once"));
  EXPECT_FALSE(player.IsPlaying("b"));
}

TEST_F(Legacy, QueueAfterALoopWaitsForItsCycleAndOtherLayersDoNotBlock) {
  player.State("once2")->layer = 3;
  player.Play("a");
  player.Advance(0.3f);
  player.PlayQueued("once");
  player.PlayQueued("once2");  // another layer, with nothing on it: starts at once
  EXPECT_TRUE(player.IsPlaying("once2"));
  player.Advance(0.6f);
  EXPECT_FALSE(player.IsPlaying("once"));
  player.Advance(0.2f);  // a passes the end of its cycle at 1.0
  EXPECT_TRUE(player.IsPlaying("once"));
  EXPECT_FALSE(player.IsPlaying("a"));
}

TEST_F(Legacy, CrossFadeQueuedBeginsItsFadeBeforeTheOthersEnd) {
  player.Play("once");
  player.CrossFadeQueued("b", 0.2f);
  player.Advance(0.7f);
  EXPECT_FALSE(player.IsPlaying("b"));
  player.Advance(0.15f);  // 0.15 s left of once: the fade starts
  EXPECT_TRUE(player.IsPlaying("b"));
  EXPECT_TRUE(player.IsPlaying("once"));
  player.Advance(0.1f);
  EXPECT_GT(Weight("b"), 0.4f);
  player.Advance(0.1f);
  EXPECT_FALSE(player.IsPlaying("once"));
  EXPECT_NEAR(Weight("b"), 1, 1e-4f);
}

TEST_F(Legacy, StopDropsQueuedEntriesAndRewinds) {
  player.Play("once");
  player.PlayQueued("b");
  player.Advance(0.5f);
  player.Stop("b");
  player.Stop("once");
  EXPECT_EQ(player.queuedCount(), 0);
  EXPECT_EQ(player.State("once")->time, 0);
  player.Advance(1);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(Legacy, HigherLayerOverridesByItsWeight) {
  player.State("b")->layer = 15;
  player.Play("a");
  player.Play("b");
  player.Advance(0.1f);
  EXPECT_NEAR(Spine(), 90, 0.01f);
  player.State("b")->weight = 0.5f;
  player.Advance(0.1f);
  EXPECT_NEAR(Spine(), 45, 0.5f);
  player.Stop("b");
  player.Advance(0.1f);
  EXPECT_NEAR(Spine(), 0, 0.01f);
}

TEST_F(Legacy, AHighLayerLeavesJointsItDoesNotAnimateToTheLayersBelow) {
  const Skeleton& s = Skeleton::Stickman();
  player.AddClip(YawClip("legs", "UpperLeg.L", 20, 20, 1, "loop"));
  player.AddClip(MakeClip("clip arms\nlength 1\nwrap loop\npose 0\n UpperArm.L -90 0 0\n UpperLeg.L 0 0 0\n"));
  player.State("arms")->layer = 15;
  player.State("arms")->AddMixingJoint(s, "Spine");  // its leg key is masked away
  player.Play("legs");
  player.Play("arms");
  player.Advance(0.1f);
  EXPECT_NEAR(YawOf(player.pose().rotations[size_t(s.Find("UpperLeg.L"))]), 20, 0.01f);
  EXPECT_LT(AngleBetween(player.pose().rotations[size_t(s.Find("UpperArm.L"))], QuatFromEuler({-90, 0, 0})), 0.01f);
}

TEST_F(Legacy, RootOffsetBlendsLikeRotations) {
  player.AddClip(MakeClip("clip up\nlength 1\nwrap loop\npose 0\n root 0 0.4 0\n"));
  player.Play("a");
  player.CrossFade("up", 0.2f);
  player.Advance(0.1f);
  EXPECT_NEAR(player.pose().rootOffset.y, 0.2f, 1e-4f);
  player.Advance(0.2f);
  EXPECT_NEAR(player.pose().rootOffset.y, 0.4f, 1e-4f);
}

TEST_F(Legacy, EventsFireOncePerCrossingAndTheHandlerMayPlayClips) {
  player.AddClip(YawClip("step", "Spine", 0, 0, 1, "loop", "event 0.25 Foot \"Walking\"\nevent 0.75 Foot \"Walking\"\n"));
  std::vector<std::string> calls;
  player.SetEventHandler([&](const FiredEvent& e) {
    calls.push_back(e.clip + ":" + e.operation + ":" + e.arg.text);
    if (calls.size() == 3) player.Play("b");  // stops the stepping clip from inside the handler
  });
  player.Play("step");
  player.Advance(0.5f);
  EXPECT_EQ(player.events().size(), 1u);
  player.Advance(0.5f);  // 0.75
  player.Advance(0.3f);  // 1.3 wraps and fires the next step
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "step:Foot:Walking");
  EXPECT_FALSE(player.IsPlaying("step"));
  player.Advance(5);
  EXPECT_EQ(calls.size(), 3u);

  // One long step over three cycles fires each crossing.
  calls.clear();
  player.SetEventHandler(nullptr);
  player.Play("step", PlayMode::StopAll);
  player.Advance(3.0f);
  EXPECT_EQ(player.events().size(), 6u);
}

TEST_F(Legacy, UnknownClipsAndBadStepsAreLoggedNotFatal) {
  EXPECT_FALSE(player.Play("nope"));
  EXPECT_FALSE(player.CrossFade("nope", 0.2f));
  EXPECT_FALSE(player.PlayQueued("nope"));
  EXPECT_TRUE(logsink::Contains("Play of 'nope': no clip of that name"));
  size_t lines = logsink::Captured().size();
  EXPECT_FALSE(player.Play("nope"));
  EXPECT_EQ(logsink::Captured().size(), lines);  // once per name
  EXPECT_EQ(player.AddClip(nullptr, "x"), nullptr);
  player.Play("a");
  player.Advance(-1);
  player.Advance(std::nanf(""));
  EXPECT_NEAR(player.State("a")->time, 0, 1e-6);
  EXPECT_TRUE(player.RemoveClip("a"));
  EXPECT_FALSE(player.IsPlaying("a"));
  player.Advance(0.1f);
}

}  // namespace
}  // namespace vz::anim
