// The game's mix through the sound manager: buses, the duck under combat effects, the ambience bed and
// its fades, and the mute.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/AppSoundManager.h"

using vz::AudioClip;
using vz::AudioSource;
using vz::audio::Bus;

namespace {

// Checks what is heard rather than what was asked for: the tests step a world at 100 frames a
// second and compare effective gains, channel volumes and play states. SetUp clears the log
// capture, resets the platform and opens an in-memory store, then builds the world, installs audio
// into it and takes the manager from AppSoundManager::Get. The pointer m is only borrowed, so it
// must not be used once TearDown has reset the world.
struct MixWorld : ::testing::Test {
  static constexpr float kDt = 1.0f / 100;
  static void SetUpTestSuite() {
    vz::audio::AudioDevice::ConfigureShared({.silent = true});
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  }
  std::unique_ptr<vz::World> world;
  AppSoundManager* m = nullptr;
  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    vz::platform::ResetForTests();
    vz::PrefStore::OpenInMemory();
    world = std::make_unique<vz::World>();
    vz::audio::Install(*world);
    m = AppSoundManager::Get();
  }
  void TearDown() override {
    world.reset();
    vz::PrefStore::Close();
  }
  // Rounds to the nearest whole frame, so Run(0.05) is 5 steps and Run(kDt) exactly one; without
  // the added 0.5 a quotient just under a whole number would lose a frame.
  void Run(double seconds) { world->Run(int(seconds / kDt + 0.5), kDt); }
  static std::shared_ptr<AudioClip> Clip(const char* name) { return vz::Resources::Load<AudioClip>(name); }
  float MusicHeard() const { return m->backgroudMusic->EffectiveGain(); }
  // Turns a gain ratio into decibels: half the gain is about -6.02, equal gains are 0, and a ratio
  // of 0 gives minus infinity.
  static float Db(float g) { return 20 * std::log10(g); }
};

}  // namespace

TEST_F(MixWorld, EachChannelIsOnItsBusAndTheManagerSetsTheGamesLevels) {
  EXPECT_EQ(m->backgroudMusic->bus, Bus::Music);
  for (const auto& c : m->sourceChannels) EXPECT_EQ(c->bus, Bus::Effects);
  ASSERT_EQ(m->ambienceChannels.size(), 2u);
  for (const auto& c : m->ambienceChannels) EXPECT_EQ(c->bus, Bus::Ambience);
  EXPECT_FLOAT_EQ(vz::AudioListener::busGain(Bus::Music), SoundMix::Music);
  EXPECT_FLOAT_EQ(vz::AudioListener::busGain(Bus::Ambience), SoundMix::Ambience);
  EXPECT_FLOAT_EQ(vz::AudioListener::busGain(Bus::Ui), SoundMix::Ui);
  EXPECT_TRUE(vz::AudioListener::duck().enabled);
  m->PlayMusic(Music::Type::GameOverMusic);
  Run(0.1);
  EXPECT_FLOAT_EQ(MusicHeard(), SoundMix::Music * AppSoundManager::MusicVolume_);
  m->PlaySfx(Sfx::Type::sfx_click);
  EXPECT_TRUE(m->isClipIsPlaying(Clip("sfx_click")));
  for (const auto& c : m->sourceChannels) {
    // The click's channel is found by its clip. It began on the Effects bus like the rest of the
    // pool, so playing the click has to move it to Ui.
    if (m->channelClip(c.get()) == Clip("sfx_click")) {
      EXPECT_EQ(c->bus, Bus::Ui) << "the click is the interface's";
    }
  }
}

TEST_F(MixWorld, CombatEffectsDuckTheMusicAndItComesBackWhileStepsEnginesAndClicksLeaveItAlone) {
  const auto duck = SoundMix::Duck();
  struct Case {
    const char* clip;
    float volume;  // as the game plays it
    bool loop;
    bool ducks;
  };
  // Loudness does not decide: car_engine at 1.0 leaves the music alone while enemy_grunt at 0.8
  // ducks it.
  const Case cases[] = {
      {"punch", 0.9f, false, true},        {"hit", 0.9f, false, true},       {"impact", 0.9f, false, true},
      {"enemy_grunt", 0.8f, false, true},  {"explosion", 0.9f, false, true}, {"sword_slash", 0.9f, false, true},
      {"footstep_1", 0.45f, false, false}, {"land", 0.5f, false, false},     {"car_engine", 1.0f, true, false},
      {"sfx_click", 0.7f, false, false},   {"fire", 0.9f, false, false},
  };
  m->PlayMusic(Music::Type::GameOverMusic);
  m->PlayAmbience("city_day", 0);
  Run(0.1);
  const float full = MusicHeard(), bed = m->ambienceChannels[0]->EffectiveGain() + m->ambienceChannels[1]->EffectiveGain();
  ASSERT_GT(full, 0);
  ASSERT_GT(bed, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    AudioSource* s = m->PlaySfxClip(Clip(c.clip), c.loop);
    ASSERT_TRUE(s);
    s->volume = c.volume;
    // Frame by frame: when the music starts going down, and when it is at the full depth.
    int onset = -1, deep = -1;
    for (int f = 0; f < 60; ++f) {
      Run(kDt);
      if (onset < 0 && MusicHeard() < full) onset = f;
      // Below full level the decibel value is negative, so deeper means smaller; the 0.01 dB
      // absorbs float rounding.
      if (deep < 0 && Db(MusicHeard() / full) <= duck.depthDb + 0.01f) {
        deep = f;
        float nowBed = m->ambienceChannels[0]->EffectiveGain() + m->ambienceChannels[1]->EffectiveGain();
        EXPECT_NEAR(Db(nowBed / bed), duck.depthDb, 0.05) << "the ambience goes down with it";
      }
    }
    if (c.ducks) {
      ASSERT_GE(onset, 0);
      EXPECT_LT(onset, 10) << "the duck starts as the blow sounds";
      ASSERT_GE(deep, 0);
      // Both end frames count: an onset at frame 2 and full depth at frame 6 make 5 frames, 0.05
      // s. Half a frame of slack keeps rounding from failing an exact fit.
      EXPECT_LE((deep - onset + 1) * kDt, duck.attack + kDt / 2) << "at full depth within the attack";
    } else {
      EXPECT_EQ(onset, -1);
    }
    s->Stop();
    // Two frames beyond hold and release let the level return to full, which the next case needs
    // because it is measured against the same full and bed.
    Run(duck.hold + duck.release + 2 * kDt);
    EXPECT_FLOAT_EQ(MusicHeard(), full) << "back within hold and release";
  }
}

TEST_F(MixWorld, TheAmbienceFadesInCrossFadesAndFadesOut) {
  m->PlayAmbience("city_day", 1.0f);
  EXPECT_EQ(m->ambienceClip(), Clip("city_day"));
  Run(0.5);
  auto level = [&](int i) { return m->ambienceChannels[size_t(i)]->volume; };
  // The bed's channel is not fixed, so the one with volume above zero is taken as day; the other,
  // 1 - day, must then receive the night.
  int day = level(0) > 0 ? 0 : 1;
  EXPECT_NEAR(level(day), 0.5f * AppSoundManager::AmbienceVolume, 0.02f) << "half way in";
  Run(0.6);
  EXPECT_FLOAT_EQ(level(day), AppSoundManager::AmbienceVolume);
  m->PlayAmbience("city_day", 1.0f);
  EXPECT_FLOAT_EQ(level(day), AppSoundManager::AmbienceVolume) << "the same bed goes on";
  m->PlayAmbience("city_night", 2.0f);
  Run(1.0);
  // Halfway through the 2 s cross-fade both stand at half. The plain 0.5 takes AmbienceVolume to
  // be about 1, so changing that constant means changing these two checks.
  EXPECT_NEAR(level(day), 0.5f, 0.02f);
  EXPECT_NEAR(level(1 - day), 0.5f, 0.02f) << "night comes in as day goes";
  Run(1.1);
  EXPECT_FALSE(m->ambienceChannels[size_t(day)]->isPlaying()) << "the faded bed stops";
  EXPECT_EQ(m->ambienceClip(), Clip("city_night"));
  m->StopAmbience(0.5f);
  // The reported clip is null at once, though the channel still has its 0.5 s fade to run.
  EXPECT_EQ(m->ambienceClip(), nullptr);
  Run(0.6);
  EXPECT_FALSE(m->isAmbiencePlaying());
  for (const auto& c : m->ambienceChannels) EXPECT_FALSE(c->isPlaying());
  m->PlayAmbience("no_such_bed");
  EXPECT_TRUE(vz::logsink::Contains("Unable to load: no_such_bed clip as ambience"));
  EXPECT_FALSE(m->isAmbiencePlaying());
}

TEST_F(MixWorld, MutedMeansNothingIsHeardAndTheFlagsStillHold) {
  m->PlayMusic(Music::Type::GameOverMusic);
  m->PlayAmbience("city_day", 0);
  AudioSource* blow = m->PlaySfxClip(Clip("punch"), false);
  Run(0.05);
  // Music, one bed channel and the punch make three; the idle second bed channel is not counted.
  EXPECT_EQ(vz::AudioListener::audibleCount(), 3);
  // The menu's toggle: the listener pause holds every sound.
  vz::AudioListener::SetPause(true);
  Run(0.05);
  EXPECT_EQ(vz::AudioListener::audibleCount(), 0);
  EXPECT_EQ(blow->EffectiveGain(), 0);
  vz::AudioListener::SetPause(false);
  // The manager's own mute silences its music and the bed as well.
  m->SetMute(true);
  Run(0.05);
  EXPECT_EQ(MusicHeard(), 0);
  for (const auto& c : m->ambienceChannels) EXPECT_EQ(c->EffectiveGain(), 0);
  m->SetMute(false);
  Run(0.05);
  EXPECT_GT(MusicHeard(), 0);
}

TEST_F(MixWorld, PauseAllHoldsTheBedAndResumeAllBringsItBackAtItsLevel) {
  m->PlayAmbience("city_day", 0);
  Run(0.1);
  m->PauseAll();
  Run(0.1);
  EXPECT_FALSE(m->isAmbiencePlaying());
  m->ResumeAll();
  EXPECT_TRUE(m->isAmbiencePlaying());
  Run(0.1);
  float sum = 0;
  // Either channel may hold the bed, so the volumes are added; the sum also catches a resume that
  // raises the idle channel.
  for (const auto& c : m->ambienceChannels) sum += c->volume;
  EXPECT_FLOAT_EQ(sum, AppSoundManager::AmbienceVolume) << "its level, not the effects' volume";
  m->OnApplicationPause(true);
  EXPECT_FALSE(m->isAmbiencePlaying());
  m->OnApplicationPause(false);
  EXPECT_TRUE(m->isAmbiencePlaying());
}
