// Tests of the sound manager's pool, pause, fade and mute, and of the toggles and the kept audio object.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/AppSoundManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SceneMusic.h"
#include "game/audio/soundimage.h"
#include "game/audio/soundonmanager.h"
#include "tests/game/audio/AudioWorld.h"

using vz::AudioClip;
using vz::AudioSource;
using vz::GameObject;

namespace {

// Exercises the manager through a world stepped in sixteenths of a second, first alone and then
// across scene loads. The plain tests get their manager from AppSoundManager::Get, while
// SoundScenes registers a builder that places an AudioManager and AppSoundManager pair, a music
// request and a mute toggle in each scene that LoadSceneNow builds. State that must survive a load
// sits in the kept manager, the listener's pause, soundimage's static flag and the stored "mute"
// value.
struct SoundWorld : audio_test::AudioWorld {
  // Steps of 1/16 s add up exactly.
  void Run(double seconds) { world->Run(int(seconds * 16 + 0.5), 1.0f / 16); }

  // The kept audio object as the front-end scenes place it.
  GameObject* KeptManager() {
    vz::World::Batch batch(*world);
    GameObject* go = GameObject::Create("SoundManager");
    go->AddComponent<AudioManager>();
    go->AddComponent<AppSoundManager>();
    return go;
  }
};

TEST_F(SoundWorld, EightChannelsAndAMusicChannelAtStart) {
  AppSoundManager* m = AppSoundManager::Get();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->gameObject()->name, "SoundManager");
  EXPECT_EQ(m->transform()->position(), vz::Vec3(100, 100, 100));
  EXPECT_EQ(m->sourceChannels.size(), 8u);
  EXPECT_TRUE(m->backgroudMusic);
  EXPECT_EQ(AppSoundManager::Get(), m) << "the current manager, not a new one";
}

TEST_F(SoundWorld, TheNinthEffectReusesTheOldestChannelAndThePoolStaysAtEight) {
  AppSoundManager* m = AppSoundManager::Get();
  auto loop = Clip("Hustle");
  auto ninth = Clip("menu_music");
  ASSERT_TRUE(loop && ninth);
  std::vector<AudioSource*> used;
  for (int i = 0; i < 8; ++i) {
    used.push_back(m->PlaySfxClip(loop, true));
    // One step between starts gives each channel its own start time, so there is a single oldest
    // one; the clips loop, so none ends and frees its channel early.
    Run(0.0625);
  }
  std::set<AudioSource*> distinct(used.begin(), used.end());
  EXPECT_EQ(distinct.size(), 8u) << "eight effects on eight channels";
  AudioSource* reused = m->PlaySfxClip(ninth, true);
  EXPECT_EQ(reused, used[0]) << "the channel that started first gives way";
  EXPECT_EQ(m->channelClip(reused), ninth);
  EXPECT_EQ(m->sourceChannels.size(), 8u);
  EXPECT_TRUE(reused->isPlaying());
  // The tenth takes the next oldest, not the one just reused.
  EXPECT_EQ(m->PlaySfxClip(ninth, true), used[1]);
}

TEST_F(SoundWorld, AFinishedChannelIsTakenBeforeAnyPlayingOne) {
  AppSoundManager* m = AppSoundManager::Get();
  auto loop = Clip("Hustle");
  std::vector<AudioSource*> used;
  // No time passes between these starts, so age cannot favour used[5]; it is chosen only because
  // it was stopped.
  for (int i = 0; i < 8; ++i) used.push_back(m->PlaySfxClip(loop, true));
  used[5]->Stop();
  EXPECT_EQ(m->PlaySfxClip(loop, true), used[5]);
}

TEST_F(SoundWorld, EffectsByNameAndAMissingClipIsLogged) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlaySfx(Sfx::Type::sfx_click);
  EXPECT_TRUE(m->isClipIsPlaying(Clip("sfx_click")));
  m->PlaySfxIndex(9);
  EXPECT_TRUE(vz::logsink::Contains("Unable to load clip"));
  AppSoundManager::MuteSfx = true;
  m->StopSfx();
  m->PlaySfx(Sfx::Type::sfx_coin);
  EXPECT_FALSE(m->isClipIsPlaying(Clip("coins_sound"))) << "MuteSfx drops the request";
}

TEST_F(SoundWorld, TheDynamicEffectPlaysOnlyWhenThePreviousOneHasEnded) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlaySfxForDynamic(Sfx::Type::sfx_coin);
  AudioSource* first = m->dynChannel.get();
  ASSERT_TRUE(first && first->isPlaying());
  m->PlaySfxForDynamic(Sfx::Type::sfx_click);
  EXPECT_EQ(m->channelClip(first), Clip("coins_sound")) << "the second request is dropped";
  EXPECT_FALSE(m->isClipIsPlaying(Clip("sfx_click")));
  m->StopSfxForDynamic();
  m->PlaySfxForDynamic(Sfx::Type::sfx_click);
  EXPECT_TRUE(m->isClipIsPlaying(Clip("sfx_click")));
}

TEST_F(SoundWorld, UniqueEffectIsNotStartedTwice) {
  AppSoundManager* m = AppSoundManager::Get();
  auto coin = Clip("coins_sound");
  EXPECT_TRUE(m->PlaySfxUinque(coin));
  // No step runs between the two calls, so the coin is still playing and the second call returns
  // false.
  EXPECT_FALSE(m->PlaySfxUinque(coin));
}

TEST_F(SoundWorld, PauseAllStopsEffectsAndResumeAllRestartsOnlyTheMusic) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlayMusic(Music::Type::MenuMusic);
  AudioSource* effect = m->PlaySfxClip(Clip("Hustle"), true);
  Run(0.5);
  m->PauseAll();
  EXPECT_TRUE(m->isPaused);
  EXPECT_FALSE(m->isMusicPlaying());
  EXPECT_FALSE(effect->isPlaying());
  Run(0.5);
  m->ResumeAll();
  EXPECT_FALSE(m->isPaused);
  EXPECT_TRUE(m->isMusicPlaying());
  // The paused half second must not count: a playhead that kept moving would read about 1.0. The
  // 0.07 allowance is just over one 0.0625 s step.
  EXPECT_NEAR(m->backgroudMusic->time(), 0.5f, 0.07f) << "the music goes on where it was paused";
  EXPECT_FALSE(effect->isPlaying());
}

TEST_F(SoundWorld, ResumeAllStartsTheMusicEvenIfNoneWasPlaying) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlayMusic(Music::Type::MenuMusic);
  m->StopMusic();
  m->PauseAll();
  m->ResumeAll();
  EXPECT_TRUE(m->isMusicPlaying());
}

TEST_F(SoundWorld, AFadeOfZeroLastsAFifthOfASecond) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlayMusic(Music::Type::GameOverMusic);
  // Zero is replaced by 0.2 s. Two steps make 0.125 s, leaving (0.2 - 0.125) / 0.2 = 0.375 of the
  // volume; four make 0.25 s, past the end, so the music stops and the fade flag clears.
  m->StopMusicWithFade(0);
  Run(0.125);
  EXPECT_TRUE(m->isMusicPlaying());
  EXPECT_NEAR(m->backgroudMusic->volume, (0.2f - 0.125f) / 0.2f, 0.01f);
  Run(0.125);
  EXPECT_FALSE(m->isMusicPlaying());
  EXPECT_FALSE(m->onFadeoutMusic);
}

TEST_F(SoundWorld, MuteStartsAtZeroVolumeAndResumeAllRestoresFullVolume) {
  AppSoundManager* m = AppSoundManager::Get();
  m->SetMute(true);
  m->PlayMusic(Music::Type::MenuMusic);
  AudioSource* fx = m->PlaySfxClip(Clip("Hustle"), true);
  EXPECT_EQ(m->backgroudMusic->volume, 0.0f);
  EXPECT_EQ(fx->volume, 0.0f);
  m->PauseAll();
  // ResumeAll sets the music to full volume although SetMute(false) was not called, so the muted
  // volume does not outlast a pause and resume.
  m->ResumeAll();
  EXPECT_EQ(m->backgroudMusic->volume, 1.0f);
}

TEST_F(SoundWorld, TheMusicVolumePropertyChangesTheCurrentMusicOnly) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlayMusic(Music::Type::MenuMusic);
  // This changes the music channel's present volume; the next PlayMusic starts again at 1.0, so
  // the setting has to be repeated for each track.
  m->SetMusicVolume(0.3f);
  EXPECT_EQ(m->backgroudMusic->volume, 0.3f);
  m->PlayMusic(Music::Type::GameOverMusic);
  EXPECT_EQ(m->backgroudMusic->volume, 1.0f);
}

TEST_F(SoundWorld, TheNewestManagerWins) {
  AppSoundManager* first = AppSoundManager::Get();
  GameObject* second = GameObject::Create("Other");
  auto* m2 = second->AddComponent<AppSoundManager>();
  // A bare second manager takes over as soon as it is added, unlike the scene copies below, which
  // come with an AudioManager and yield to the one already there.
  EXPECT_EQ(AppSoundManager::instance.get(), m2);
  EXPECT_TRUE(vz::logsink::Contains("Destroy previous create sound manager"));
  Run(0.0625);
  // Only addresses are compared, since first may no longer point to a live object after the step.
  EXPECT_FALSE(AppSoundManager::instance.get() == first);
}

TEST_F(SoundWorld, TheAppInTheBackgroundHoldsTheMusicAndBringsItBack) {
  AppSoundManager* m = AppSoundManager::Get();
  m->PlayMusic(Music::Type::MenuMusic);
  Run(0.25);
  world->NotifyApplicationPause(true);
  EXPECT_FALSE(m->isMusicPlaying());
  Run(1.0);
  world->NotifyApplicationPause(false);
  EXPECT_TRUE(m->isMusicPlaying());
  EXPECT_NEAR(m->backgroudMusic->time(), 0.25f, 0.07f);
}

// ---- across scenes ----

struct SoundScenes : SoundWorld {
  void SetUp() override {
    // The base must run first because it creates the world the builder is registered with. The
    // builder captures this, which stays valid because TearDown destroys the world before the
    // fixture goes.
    SoundWorld::SetUp();
    // Every scene places the kept audio object and asks for its music, as the front-end scenes do.
    world->SetSceneBuilder([this](vz::World&, const std::string& name) {
      GameObject* kept = KeptManager();
      kept->name = "SoundManager(" + name + ")";
      GameObject* music = GameObject::Create("Music");
      music->AddComponent<SceneMusic>()->music = name == "Loading" ? Music::Type::GameOverMusic : Music::Type::MenuMusic;
      GameObject* toggle = GameObject::Create("Toggle");
      toggle->AddComponent<AudioSource>()->playOnAwake = false;
      toggle->AddComponent<soundimage>();
      toggle->AddComponent<soundonmanager>();
      return true;
    });
  }
};

TEST_F(SoundScenes, TheKeptManagerCarriesTheMusicAcrossScenesAndCopiesStepAside) {
  // Stored before the first load because the toggle creates a missing value as 1, which means
  // muted, and the playhead has to advance in this test.
  vz::PrefStore::SetInt("mute", 0);
  world->LoadSceneNow("MainMenu");
  Run(0.25);
  AppSoundManager* m = AppSoundManager::instance.get();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->gameObject()->name, "SoundManager(MainMenu)");
  world->LoadSceneNow("CrazyLevelScene");
  Run(0.25);
  EXPECT_EQ(AppSoundManager::instance.get(), m) << "the copy in the next scene does not take over";
  EXPECT_EQ(m->sourceChannels.size(), 8u);
  EXPECT_TRUE(m->isMusicPlaying());
  // Two runs of 0.25 s give about 0.5; a restart in the second scene would read at most about
  // 0.25, so 0.4 tells them apart.
  EXPECT_GT(m->backgroudMusic->time(), 0.4f) << "the same menu loop goes on without a restart";
  EXPECT_EQ(world->FindAllNamed("SoundManager(CrazyLevelScene)").size(), 0u);
  world->LoadSceneNow("Loading");
  Run(0.125);
  EXPECT_EQ(m->musicClip()->name(), "Hustle");
}

TEST_F(SoundScenes, MuteAndPauseHoldAcrossScenes) {
  world->LoadSceneNow("MainMenu");
  Run(0.125);
  EXPECT_EQ(vz::PrefStore::GetInt("mute"), 1) << "created as 1 by the toggle";
  auto* toggle = vz::FindObjectOfType<soundonmanager>();
  // 1 is muted and 0 is audible, and the listener's pause follows each press: 1 to 0 releases it,
  // 0 back to 1 sets it.
  toggle->Buttonpressed();
  EXPECT_EQ(vz::PrefStore::GetInt("mute"), 0);
  EXPECT_FALSE(vz::AudioListener::pause());
  toggle->Buttonpressed();
  EXPECT_EQ(vz::PrefStore::GetInt("mute"), 1);
  EXPECT_TRUE(vz::AudioListener::pause());
  vz::FindObjectOfType<soundimage>()->pressed();
  EXPECT_TRUE(soundimage::ismute);

  world->LoadSceneNow("CrazyLevelScene");
  Run(0.125);
  EXPECT_TRUE(soundimage::ismute);
  EXPECT_TRUE(vz::FindObjectOfType<soundimage>()->GetComponent<AudioSource>()->mute) << "the new scene's source follows";
  EXPECT_TRUE(vz::AudioListener::pause());
  EXPECT_TRUE(vz::FindObjectOfType<soundonmanager>()->mute);

  AppSoundManager* m = AppSoundManager::instance.get();
  m->PauseAll();
  world->LoadSceneNow("Loading");
  // SceneMusic in Loading requests a track, but that must not clear the pause.
  Run(0.125);
  EXPECT_EQ(AppSoundManager::instance.get(), m);
  EXPECT_TRUE(m->isPaused) << "the kept manager stays paused";
}

TEST_F(SoundScenes, AStoredMuteOfAnotherValueIsReadAsMutedAndLogged) {
  // Written before the load, so the toggle finds a value already there and does not create its own
  // 1, which would hide the case.
  vz::PrefStore::SetInt("mute", 7);
  world->LoadSceneNow("MainMenu");
  Run(0.125);
  EXPECT_TRUE(vz::FindObjectOfType<soundonmanager>()->mute);
  EXPECT_TRUE(vz::logsink::Contains("neither 0 nor 1"));
}

}  // namespace
