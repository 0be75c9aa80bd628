// Sources: main clip and overlapping one-shots, pause, mute, time and loop, as the game uses them.
#include <gtest/gtest.h>

#include "engine/audio/Source.h"
#include "engine/core/Log.h"

using namespace vz::audio;

namespace {

// A device without output and one source on it, with a 1.5 s clip and a 0.5 s clip. No real time
// passes: voices move only when a test calls Run, which steps dev.Update, so a test places each
// check at a chosen moment. dev is declared before src, so it is built first and destroyed last,
// and outlives the source whose voices it holds.
struct Sources : ::testing::Test {
  AudioDevice dev{DeviceOptions{.silent = true}};
  Source src{dev};
  Clip clip = MakeSilentClip("c", 1.5f);
  Clip blip = MakeSilentClip("blip", 0.5f);
  void SetUp() override {
    vz::logsink::SetStderr(false);
    src.SetClip(clip);
  }
  // Steps of 1/16 s add up exactly, so the ends fall on known frames.
  void Run(double seconds, float dt = 0.0625f) {
    // Adding 0.5 rounds to the nearest step count. 60 / 0.1f comes out just under 600 and would
    // otherwise be cut to 599.
    for (int i = 0, n = int(seconds / dt + 0.5); i < n; ++i) dev.Update(dt);
  }
};

}  // namespace

TEST_F(Sources, PlayReportsPlayingForTheClipsLengthThenStops) {
  src.Play();
  // 23 steps of 1/16 s, one short of the clip's 1.5 s; the 24th step ends it.
  Run(1.4375);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 1.4375f);
  Run(0.0625);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0f);
}

TEST_F(Sources, PitchTwoHalvesTheTime) {
  src.SetPitch(2);
  src.Play();
  // At pitch 2 the 1.5 s clip lasts 0.75 s, so eleven steps leave it sounding and the twelfth ends
  // it.
  Run(0.6875);
  EXPECT_TRUE(src.isPlaying());
  Run(0.0625);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, OneShotsOverlapEachOnItsOwnVoice) {
  src.PlayOneShot(clip, 0.7f);
  Run(1.0);
  src.PlayOneShot(clip, 0.7f);
  EXPECT_EQ(src.voiceCount(), 2);
  EXPECT_EQ(dev.voiceCount(), 2);
  // The first one-shot reaches 1.5 s here, while the second, started at 1.0 s, has 1.0 s left.
  Run(0.5);
  EXPECT_EQ(src.voiceCount(), 1);
  EXPECT_TRUE(src.isPlaying()) << "the second one-shot still sounds";
  Run(1.0);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, OneShotsPlayOverTheMainClipWithoutTouchingIt) {
  src.Play();
  Run(0.5);
  src.PlayOneShot(blip);
  // The 0.5 s blip ends exactly here, leaving only the main clip's voice.
  Run(0.5);
  EXPECT_NEAR(src.time(), 1.0f, 1e-3);
  EXPECT_EQ(src.voiceCount(), 1);
  src.PlayOneShot(nullptr);
  EXPECT_TRUE(vz::logsink::Contains("PlayOneShot was called without a clip"));
}

TEST_F(Sources, PauseKeepsTheTimeAndUnPauseGoesOnFromThere) {
  src.Play();
  src.PlayOneShot(blip);
  Run(0.25);
  src.Pause();
  // Ten seconds outlast both clips, so any progress while paused would end them and lower the
  // voice count.
  Run(10);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.25f, 1e-4);
  EXPECT_EQ(src.voiceCount(), 2);
  src.UnPause();
  EXPECT_TRUE(src.isPlaying());
  Run(0.25);
  EXPECT_EQ(src.voiceCount(), 1) << "the one-shot resumed and ended on time";
  // The main clip stood at 0.5 s, so this brings it to 1.4375 s, one step before its end.
  Run(0.9375);
  EXPECT_TRUE(src.isPlaying());
  Run(0.0625);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, ALoopNeverStops) {
  src.SetLoop(true);
  src.Play();
  Run(60, 0.1f);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_GE(src.time(), 0.0f);
  EXPECT_LT(src.time(), 1.5f);
  src.SetLoop(false);
  // At most one whole pass is left wherever the loop stands, so 1.5 s is enough.
  Run(1.5);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, StopEndsEverythingAndPlayStartsOver) {
  src.Play();
  src.PlayOneShot(clip);
  Run(1.0);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(dev.voiceCount(), 0);
  EXPECT_EQ(src.time(), 0.0f);
  src.Play();
  Run(1.0);
  src.Play();  // a restart, not a second voice
  EXPECT_EQ(src.voiceCount(), 1);
  EXPECT_NEAR(src.time(), 0.0f, 1e-4);
}

TEST_F(Sources, PlayWhilePausedRestartsAndResumesTheOneShots) {
  src.Play();
  src.PlayOneShot(blip);
  Run(0.25);
  src.Pause();
  src.Play();
  EXPECT_FALSE(src.isPaused());
  EXPECT_TRUE(src.isPlaying());
  // The blip had 0.25 s left; had it stayed frozen by the pause, two voices would remain.
  Run(0.3125);
  EXPECT_EQ(src.voiceCount(), 1) << "the one-shot ran on after the restart";
}

TEST_F(Sources, TimeSetWhileStoppedIsWhereTheNextPlayStarts) {
  src.SetTime(1.0f);
  EXPECT_FLOAT_EQ(src.time(), 1.0f);
  src.Play();
  // 1.0 + 0.4375 = 1.4375 s, so the next step ends the clip.
  Run(0.4375);
  EXPECT_TRUE(src.isPlaying());
  Run(0.0625);
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  EXPECT_NEAR(src.time(), 0.0f, 1e-4) << "the offset is used once";
  src.SetTime(1.2f);
  EXPECT_NEAR(src.time(), 1.2f, 1e-4);
}

TEST_F(Sources, MuteSilencesWithoutStoppingTheClock) {
  src.SetMute(true);
  src.Play();
  Run(1.0);
  EXPECT_TRUE(src.isPlaying());
  src.SetMute(false);
  Run(0.5);
  EXPECT_FALSE(src.isPlaying());
  // Volume is clamped to the range 0 to 1.
  src.SetVolume(2);
  EXPECT_EQ(src.volume(), 1.0f);
  src.SetVolume(-2);
  EXPECT_EQ(src.volume(), 0.0f);
}

TEST_F(Sources, DelayedPlayCountsAsPlaying) {
  src.PlayDelayed(1.25f);
  EXPECT_TRUE(src.isPlaying());
  // The delay does not eat into the clip, which still needs its full 1.5 s afterwards.
  Run(1.25);
  EXPECT_NEAR(src.time(), 0.0f, 1e-4);
  Run(1.4375);
  EXPECT_TRUE(src.isPlaying());
  Run(0.0625);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, ChangingTheClipStopsTheMainClipOnly) {
  src.Play();
  src.PlayOneShot(blip);
  src.SetClip(blip);
  EXPECT_EQ(src.voiceCount(), 1);
  src.SetClip(nullptr);
  src.Play();
  EXPECT_EQ(src.voiceCount(), 1) << "no clip: Play does nothing";
}

TEST_F(Sources, ASourceGoneStopsItsVoices) {
  {
    Source other(dev);
    other.SetClip(clip);
    // A loop would never end by itself, so the zero count below must come from the source's
    // destruction.
    other.SetLoop(true);
    other.Play();
    other.PlayOneShot(clip);
    EXPECT_EQ(dev.voiceCount(), 2);
  }
  EXPECT_EQ(dev.voiceCount(), 0);
}
