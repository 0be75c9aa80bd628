// Voices on a device without output: their state follows the clock; the pool gives way in order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

using namespace vz::audio;

namespace {

// A silent device whose clock moves only through Run. The pool holds just four voices, so a test
// can fill it and watch which voice gives way. The log capture is cleared before each test because
// some tests search or count messages.
struct Silent : ::testing::Test {
  AudioDevice dev{DeviceOptions{.silent = true, .maxVoices = 4}};
  Clip clip = MakeSilentClip("c", 1.5f);
  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
  }
  // Runs the clock in steps of dt for `seconds`.
  // Steps of 1/16 s add up exactly, so the ends fall on known frames.
  void Run(double seconds, float dt = 0.0625f) {
    for (int i = 0, n = int(seconds / dt + 0.5); i < n; ++i) dev.Update(dt);
  }
};

}  // namespace

TEST_F(Silent, HasNoOutputAndSaysWhy) {
  EXPECT_FALSE(dev.hasOutput());
  EXPECT_EQ(dev.outputName(), "silent");
  // Dropping must stay quiet here, with no message about a lost output.
  dev.DropOutput("test");  // nothing to drop
  EXPECT_FALSE(vz::logsink::Contains("output lost"));
}

TEST_F(Silent, AVoiceEndsWhenTheClockPassesItsLengthOverPitch) {
  struct Case {
    float pitch;
    double seconds;
  };
  // Length over pitch: 1.5 / 2 = 0.75 s and 1.5 / 0.5 = 3 s.
  for (Case c : {Case{1, 1.5}, Case{2, 0.75}, Case{0.5f, 3.0}}) {
    SCOPED_TRACE(c.pitch);
    VoiceId v = dev.Start(clip, {.pitch = c.pitch});
    Run(c.seconds - 0.0625);
    EXPECT_TRUE(dev.IsAlive(v));
    // Time counts seconds within the clip, not clock seconds: at pitch 2, 0.6875 s on the clock
    // reads as 1.375 s.
    EXPECT_FLOAT_EQ(dev.Time(v), float((c.seconds - 0.0625) * c.pitch));
    Run(0.0625);
    EXPECT_FALSE(dev.IsAlive(v));
    // A handle whose voice has ended reads as time 0, so callers need IsAlive to tell that from a
    // fresh voice.
    EXPECT_EQ(dev.Time(v), 0.0f);
  }
}

TEST_F(Silent, PitchZeroHoldsAndLoopsWrap) {
  VoiceId held = dev.Start(clip, {.pitch = 0});
  VoiceId loop = dev.Start(clip, {.loop = true});
  Run(100, 0.25f);
  EXPECT_TRUE(dev.IsAlive(held));
  EXPECT_EQ(dev.Time(held), 0.0f);
  EXPECT_TRUE(dev.IsAlive(loop));
  // 66 full passes take 99 s, which leaves the loop 1.0 s into the next one.
  EXPECT_NEAR(dev.Time(loop), std::fmod(100.0, 1.5), 1e-3);
  dev.SetLoop(loop, false);  // the current pass is the last
  Run(1.5);
  EXPECT_FALSE(dev.IsAlive(loop));
}

TEST_F(Silent, AStaleHandleNeverReachesTheNextVoiceInItsSlot) {
  VoiceId a = dev.Start(clip, {});
  dev.Stop(a);
  // b reuses a's slot, so the slot number alone cannot tell the two handles apart.
  VoiceId b = dev.Start(clip, {});
  EXPECT_EQ(a.slot, b.slot);
  EXPECT_FALSE(dev.IsAlive(a));
  // Both calls go through the stale handle and must leave b alive and at time 0.
  dev.Stop(a);
  dev.SetTime(a, 1.0f);
  EXPECT_TRUE(dev.IsAlive(b));
  EXPECT_EQ(dev.Time(b), 0.0f);
}

TEST_F(Silent, TimeCanBeSetAndPastTheEndEndsAOneShotClip) {
  VoiceId v = dev.Start(clip, {}, false, 0.5f);
  EXPECT_FLOAT_EQ(dev.Time(v), 0.5f);
  dev.SetTime(v, 1.25f);
  Run(0.125);
  EXPECT_FLOAT_EQ(dev.Time(v), 1.375f);
  // Seeking past the 1.5 s length ends the voice at once, without waiting for an Update.
  dev.SetTime(v, 99.0f);
  EXPECT_FALSE(dev.IsAlive(v));
  EXPECT_FALSE(dev.IsAlive(dev.Start(clip, {}, false, 2.0f)));  // starts past the end: nothing to hear
}

TEST_F(Silent, ADelayedVoiceWaitsThenPlaysItsFullLength) {
  // The last argument is the delay: the voice waits 1.0 s at time 0, then runs 1.5 s, ending 2.5 s
  // after Start.
  VoiceId v = dev.Start(clip, {}, false, 0, 1.0f);
  Run(1.0);
  EXPECT_TRUE(dev.IsAlive(v));
  EXPECT_NEAR(dev.Time(v), 0.0f, 1e-4);
  Run(1.4375);
  EXPECT_TRUE(dev.IsAlive(v));
  Run(0.0625);
  EXPECT_FALSE(dev.IsAlive(v));
}

TEST_F(Silent, ListenerPauseFreezesAllButTheVoicesThatIgnoreIt) {
  VoiceId normal = dev.Start(clip, {});
  VoiceId menu = dev.Start(clip, {.ignoreListenerPause = true});
  Run(0.5);
  dev.SetListenerPaused(true);
  // The menu voice had 1.0 s left and ends during the pause, while the normal one is held at 0.5
  // s.
  Run(5);
  EXPECT_TRUE(dev.IsAlive(normal));
  EXPECT_NEAR(dev.Time(normal), 0.5f, 1e-4);
  EXPECT_FALSE(dev.IsAlive(menu));
  dev.SetListenerPaused(false);
  // 0.5 + 0.9375 = 1.4375 s, so the pause cost the normal voice nothing and one more step ends it.
  Run(0.9375);
  EXPECT_TRUE(dev.IsAlive(normal));
  Run(0.0625);
  EXPECT_FALSE(dev.IsAlive(normal));

  dev.SetListenerVolume(3);
  EXPECT_EQ(dev.listenerVolume(), 1.0f);
  dev.SetListenerVolume(-1);
  EXPECT_EQ(dev.listenerVolume(), 0.0f);
}

TEST_F(Silent, AFullPoolStealsTheOldestOneShotThenTheOldestNonLoopingVoice) {
  VoiceId loopA = dev.Start(clip, {.loop = true});
  VoiceId shotOld = dev.Start(clip, {}, true);
  VoiceId mainPlain = dev.Start(clip, {});
  VoiceId shotNew = dev.Start(clip, {}, true);
  // The fifth voice in a pool of four takes the place of shotOld. loopA is older still, but
  // one-shots give way first.
  VoiceId extra = dev.Start(clip, {}, true);
  EXPECT_FALSE(dev.IsAlive(shotOld));
  EXPECT_TRUE(dev.IsAlive(shotNew));
  EXPECT_TRUE(dev.IsAlive(extra));
  EXPECT_EQ(dev.voiceCount(), 4);

  // No one-shot left once these are gone: the oldest voice that does not loop gives way.
  dev.Stop(shotNew);
  dev.Stop(extra);
  VoiceId loopB = dev.Start(clip, {.loop = true});
  VoiceId loopC = dev.Start(clip, {.loop = true});
  EXPECT_TRUE(dev.IsAlive(loopC));
  // The pool now holds loopA, mainPlain, loopB and loopC, so mainPlain is the only voice that can
  // give way.
  VoiceId loopD = dev.Start(clip, {.loop = true});
  EXPECT_FALSE(dev.IsAlive(mainPlain));
  EXPECT_TRUE(dev.IsAlive(loopD));

  // All looping: refused, with one warning.
  EXPECT_FALSE(dev.Start(clip, {}, true));
  // The second refusal checks that the warning is not repeated.
  EXPECT_FALSE(dev.Start(clip, {}, true));
  int warnings = 0;
  for (const auto& rec : vz::logsink::Captured()) warnings += rec.text.find("voices are looping") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(dev.IsAlive(loopA) && dev.IsAlive(loopB));

  dev.Reset();
  EXPECT_EQ(dev.voiceCount(), 0);
}

TEST_F(Silent, BadNumbersAreTamed) {
  VoiceId v = dev.Start(clip, {.volume = 7, .pitch = -3});
  // This replaces the pitch of -3 before the clock moves, so the end at 1.5 s measures the NaN
  // case.
  dev.SetPitch(v, std::nanf(""));
  Run(1.5);
  EXPECT_FALSE(dev.IsAlive(v)) << "a NaN pitch plays at normal speed";
  // Negative and NaN steps must leave the clock where Run left it, at 1.5 s.
  dev.Update(-1);
  dev.Update(std::nanf(""));
  EXPECT_NEAR(dev.clock(), 1.5, 1e-6);
  EXPECT_FALSE(dev.Start(nullptr, {}));
  // A clip without frames ends at once even when looping, as it has no length to wrap around.
  EXPECT_FALSE(dev.IsAlive(dev.Start(MakeClip("empty", 1, 8000, {}), {.loop = true})));
}
