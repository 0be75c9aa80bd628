// The mix on a device without output: bus gains, the side-chain duck's timing, and what is heard.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Source.h"
#include "engine/core/Log.h"

using namespace vz::audio;

namespace {

// A clip whose every block has the same RMS: `level` of full scale.
Clip Flat(const char* name, float seconds, float level) {
  // A constant signal has an RMS equal to its own size, so 0.25 gives samples of 8192 and about
  // -12 dBFS. The level must stay below 1, since 32768 does not fit in int16_t.
  return MakeClip(name, 1, 8000, std::vector<int16_t>(size_t(seconds * 8000), int16_t(level * 32768)));
}

// Turns a linear gain into decibels: 0.5 gives about -6. A gain of 0 gives minus infinity, so it
// is used on voices that are still heard.
float Db(float gain) { return 20 * std::log10(gain); }

// Each test owns its device, so voices, gains and duck state do not carry over, and time moves
// only through Run.
struct Mix : ::testing::Test {
  AudioDevice dev{DeviceOptions{.silent = true, .maxVoices = 16}};
  Clip bed = Flat("bed", 4, 0.25f);
  Clip blow = Flat("blow", 0.5f, 0.5f);  // -6 dBFS RMS
  // A power of two, so the steps add up exactly. The duck times are whole steps: attack 4, hold 8,
  // release 32.
  static constexpr float kDt = 1.0f / 64;
  void SetUp() override {
    vz::logsink::SetStderr(false);
    dev.SetDuck({.enabled = true, .thresholdDb = -20, .depthDb = -8, .attack = 0.0625f, .hold = 0.125f, .release = 0.5f});
  }
  void Run(double seconds) {
    for (int i = 0, n = int(seconds / kDt + 0.5); i < n; ++i) dev.Update(kDt);
  }
};

}  // namespace

TEST_F(Mix, TheBusGainScalesEveryVoiceOnItAndOnlyThose) {
  struct Case {
    Bus bus;
    float volume, busGain, heard;
  };
  // The gain heard is volume times bus gain, as in 0.8 * 0.5 = 0.4 for music.
  for (Case c : {Case{Bus::Effects, 1, 1, 1}, Case{Bus::Music, 0.8f, 0.5f, 0.4f}, Case{Bus::Ambience, 0.5f, 0.3f, 0.15f},
                 Case{Bus::Ui, 1, 0, 0}}) {
    SCOPED_TRACE(BusName(c.bus));
    dev.SetBusGain(c.bus, c.busGain);
    VoiceId v = dev.Start(bed, {.volume = c.volume, .loop = true, .bus = c.bus});
    // The second voice sits on a bus whose gain this case leaves alone, so a gain leaking across
    // buses would show.
    VoiceId other = dev.Start(bed, {.volume = 1, .loop = true, .bus = Bus::Effects == c.bus ? Bus::Ui : Bus::Effects});
    EXPECT_FLOAT_EQ(dev.EffectiveGain(v), c.heard);
    EXPECT_FLOAT_EQ(dev.EffectiveGain(other), dev.busGain(dev.BusOf(other)));
    dev.SetBus(v, Bus::Effects);
    EXPECT_FLOAT_EQ(dev.EffectiveGain(v), c.volume * dev.busGain(Bus::Effects)) << "a voice moved to another bus takes its gain";
    // Puts the gains back to 1 for the next case; the last case leaves Ui at 0, which the check
    // after the loop relies on.
    dev.Reset();
  }
  EXPECT_FLOAT_EQ(dev.busGain(Bus::Ui), 1) << "a new world restores the gains";
}

TEST_F(Mix, ALoudBlowDucksMusicAndAmbienceWithinTheAttackAndTheyComeBackAfterHoldAndRelease) {
  VoiceId music = dev.Start(bed, {.volume = 1, .loop = true, .bus = Bus::Music});
  VoiceId ambience = dev.Start(bed, {.volume = 1, .loop = true, .bus = Bus::Ambience});
  VoiceId ui = dev.Start(bed, {.volume = 1, .loop = true, .bus = Bus::Ui});
  Run(0.25);
  EXPECT_FLOAT_EQ(dev.EffectiveGain(music), 1);
  // The last argument marks the voice as a one-shot, which lets it key the duck; the looping beds
  // before it did not.
  dev.Start(blow, {.volume = 1}, true);
  // One of the four attack steps: a quarter of -8 dB is -2 dB, so the duck moves evenly in
  // decibels.
  Run(kDt);
  EXPECT_NEAR(dev.duckDb(), -2, 1e-4) << "a quarter of the attack in one step";
  Run(0.0625 - kDt);
  EXPECT_NEAR(Db(dev.EffectiveGain(music)), -8, 1e-3) << "full depth when the attack time has passed";
  EXPECT_NEAR(Db(dev.EffectiveGain(ambience)), -8, 1e-3);
  EXPECT_FLOAT_EQ(dev.EffectiveGain(ui), 1) << "the interface is not ducked";
  Run(0.5 - 0.0625);  // the blow has ended on the last of these steps
  EXPECT_NEAR(dev.duckDb(), -8, 1e-4);
  // Four of the eight hold steps.
  Run(0.0625);
  EXPECT_NEAR(dev.duckDb(), -8, 1e-4) << "held for the hold time";
  // The first four steps use up the hold, the other 16 are half of the release. The tolerance
  // covers one release step, 8 dB / 32 = 0.25 dB.
  Run(0.0625 + 0.25);
  EXPECT_NEAR(dev.duckDb(), -4, 0.3) << "half way back at half the release";
  // The second half of the release, with two steps to spare.
  Run(0.25 + 2 * kDt);
  EXPECT_FLOAT_EQ(dev.EffectiveGain(music), 1) << "restored when the release time has passed";
  EXPECT_FLOAT_EQ(dev.EffectiveGain(ambience), 1);
}

TEST_F(Mix, OnlyLoudOneShotsOnTheKeyBusDuck) {
  struct Case {
    const char* what;
    VoiceSettings settings;
    bool oneShot;
    bool ducks;
  };
  // Only the first row meets every condition: one-shot, on the key bus and over the threshold.
  // Each other row breaks one side of that. Rows without a bus use the default, which is the key
  // bus.
  const Case cases[] = {
      {"a blow at full volume", {.volume = 1}, true, true},
      {"a blow 15 dB down (-21 dBFS): a footstep", {.volume = 0.178f}, true, false},
      {"a loud loop: an engine", {.volume = 1, .loop = true}, false, false},
      {"a loud one-shot on the music bus", {.volume = 1, .bus = Bus::Music}, true, false},
      {"a loud interface click", {.volume = 1, .bus = Bus::Ui}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dev.Reset();
    dev.SetDuck({.enabled = true, .thresholdDb = -20, .depthDb = -8, .attack = 0.0625f, .hold = 0.125f, .release = 0.5f});
    VoiceId music = dev.Start(bed, {.volume = 1, .loop = true, .bus = Bus::Music});
    dev.Start(blow, c.settings, c.oneShot);
    // Twice the attack, so a duck that was triggered is at full depth, a gain of about 0.4 and far
    // from the 0.99 limit.
    Run(0.125);
    EXPECT_EQ(dev.EffectiveGain(music) < 0.99f, c.ducks) << "key " << dev.keyLevelDb() << " dB";
  }
}

TEST_F(Mix, ADisabledDuckNeverLowersAndTurningItOffRestoresAtOnce) {
  VoiceId music = dev.Start(bed, {.volume = 1, .loop = true, .bus = Bus::Music});
  dev.Start(blow, {.volume = 1}, true);
  Run(0.125);
  EXPECT_LT(dev.EffectiveGain(music), 0.5f);
  // Default settings switch the duck off. The gain is back before any Update, so the release is
  // not played out.
  dev.SetDuck({});
  EXPECT_FLOAT_EQ(dev.EffectiveGain(music), 1);
  Run(0.125);
  EXPECT_FLOAT_EQ(dev.EffectiveGain(music), 1);
  // The blow is still sounding after 0.25 s of its 0.5 s, yet the key level reads its floor while
  // the duck is off.
  EXPECT_EQ(dev.keyLevelDb(), -120);
}

TEST_F(Mix, NothingIsHeardWhileTheListenerPausesOrAVoiceIsPausedMutedOrDelayed) {
  Source a(dev), b(dev);
  a.SetClip(bed);
  a.SetBus(Bus::Ambience);
  a.SetLoop(true);
  a.Play();
  b.PlayOneShot(blow);
  EXPECT_GT(a.EffectiveGain(), 0);
  EXPECT_EQ(dev.audibleCount(), 2);
  dev.SetListenerPaused(true);
  EXPECT_EQ(a.EffectiveGain(), 0);
  EXPECT_EQ(b.EffectiveGain(), 0);
  EXPECT_EQ(dev.audibleCount(), 0);
  dev.SetListenerPaused(false);
  a.SetMute(true);
  b.Pause();
  EXPECT_EQ(dev.audibleCount(), 0);
  a.SetMute(false);
  // Starts the main voice again with a wait: it is alive but has no gain until the delay has run
  // out, and it keeps the bus set earlier.
  a.PlayDelayed(0.5f);
  EXPECT_EQ(a.EffectiveGain(), 0) << "not yet sounding";
  Run(0.5);
  EXPECT_GT(a.EffectiveGain(), 0);
  EXPECT_EQ(dev.BusOf(a.mainVoice()), Bus::Ambience);
}

TEST_F(Mix, BadMixNumbersAreTamed) {
  // NaN fails every comparison, so an ordinary clamp would pass it on into the gains; it has to
  // end as a real number, here 0.
  dev.SetBusGain(Bus::Music, NAN);
  EXPECT_EQ(dev.busGain(Bus::Music), 0);
  dev.SetBusGain(Bus::Music, 3);
  EXPECT_EQ(dev.busGain(Bus::Music), 1);
  dev.SetDuck({.enabled = true, .depthDb = 6, .attack = -1, .release = NAN});
  EXPECT_EQ(dev.duck().depthDb, 0) << "a duck never raises";
  EXPECT_EQ(dev.duck().attack, 0);
  // With the depth cut to 0, even a loud one-shot and an instant attack leave the level alone.
  dev.Start(blow, {.volume = 1}, true);
  Run(0.25);
  EXPECT_EQ(dev.duckDb(), 0);
  // A bus value outside the known ones falls back to Effects, and a NaN pan goes to the centre;
  // finite pans are held to -1 at the left end.
  VoiceId odd = dev.Start(bed, {.volume = 1, .bus = Bus(9), .pan = NAN});
  EXPECT_EQ(dev.BusOf(odd), Bus::Effects);
  EXPECT_EQ(dev.PanOf(odd), 0);
  dev.SetPan(odd, -4);
  EXPECT_EQ(dev.PanOf(odd), -1);
  Source s(dev);
  s.SetClip(bed);
  s.SetPan(0.5f);
  s.Play();
  s.PlayOneShot(blow);
  EXPECT_EQ(dev.PanOf(s.mainVoice()), 0.5f) << "the pan reaches the voices it plays";
}
