// AudioClip from the store, AudioSource and AudioListener in a world: what game code relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Type.h"

using namespace vz;

namespace {

// Drives audio components on a silent shared device, with time moved by hand through World::Run,
// so the end of a sound is checked by step counts and not by the wall clock. SetUp installs the
// audio system in a fresh world before each test. Make builds a source there, Run steps it, and
// the tests then read the source, the device's voice count or the captured log. The device and the
// search paths are set once for the whole suite, so a test that changes the paths must put them
// back.
struct AudioWorld : ::testing::Test {
  static void SetUpTestSuite() {
    audio::AudioDevice::ConfigureShared({.silent = true});
    Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  }
  void SetUp() override {
    logsink::SetStderr(false);
    // Without this a Contains check could match a line logged by an earlier test.
    logsink::ClearCapture();
    audio::Install(world);
  }
  std::unique_ptr<World> owned = std::make_unique<World>();  // one World at a time: a test may end it
  // Bound to *owned, so it must be declared after it, and it dangles once a test resets owned: no
  // Run after that.
  World& world = *owned;
  // Steps of 1/16 s add up exactly.
  void Run(double seconds) { world.Run(int(seconds * 16 + 0.5), 1.0f / 16); }

  // An object whose source plays `clip` when it wakes.
  AudioSource* Make(const char* clip, bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Speaker");
    // Kept inactive while the fields are filled in, because waking is what reads clip and
    // playOnAwake; the last SetActive starts the sound.
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    src->clip = Asset<AudioClip>(clip);
    src->playOnAwake = playOnAwake;
    go->SetActive(true);
    return src;
  }
};

}  // namespace

TEST_F(AudioWorld, ClipsAreFoundByNameAmongTheGeneratedSounds) {
  auto click = Resources::Load<AudioClip>("sfx_click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name(), "sfx_click");
  EXPECT_NEAR(click->length(), 0.08f, 1e-4);
  EXPECT_TRUE(Resources::Load<AudioClip>("Police Siren 2"));
  EXPECT_EQ(Resources::Load<AudioClip>("sfx_click"), click) << "loaded once, shared";
  EXPECT_FALSE(Resources::Load<AudioClip>("no_such_sound"));
  EXPECT_TRUE(Resources::Exists("sound", "Hustle"));
}

TEST_F(AudioWorld, ABadSoundFileIsLoggedAndGivesNoClip) {
  auto dir = std::filesystem::temp_directory_path() / ("vz_badsound_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "audio");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything loads it.
  std::ofstream(dir / "audio" / "broken.wav") << "RIFF????WAVEjunk";
  Resources::SetSearchPaths({dir.string()});
  Resources::ClearCache();
  EXPECT_FALSE(Resources::Load<AudioClip>("broken"));
  EXPECT_TRUE(logsink::Contains("Sound broken cannot be loaded"));
  // The paths outlive this test; restoring them and clearing the cache again keeps the temporary
  // folder from reaching later tests.
  Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  Resources::ClearCache();
  std::filesystem::remove_all(dir);
}

TEST_F(AudioWorld, PlayOnAwakePlaysForTheClipsLengthInUnscaledTime) {
  AudioSource* src = Make("success");  // 2.3 s
  Time::timeScale = 0;                 // a paused game still hears its sounds end
  // 36 steps reach 2.25 s, just short of the end; the two steps after them reach 2.375 s.
  Run(2.25);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 2.25f, 1e-3);
  Run(0.125);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioWorld, FieldsSetByCodeReachTheSound) {
  AudioSource* src = Make("thunder");  // 3 s
  src->pitch = 2;
  // 23 steps at double pitch use 2.875 s of the 3 s clip; the one further step uses the last 0.125
  // s.
  Run(1.4375);
  EXPECT_TRUE(src->isPlaying());
  src->mute = true;
  Run(0.0625);
  EXPECT_FALSE(src->isPlaying()) << "double speed: over in 1.5 s, muted or not";

  src->loop = true;
  src->pitch = 1;
  src->Play();
  Run(10);
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioWorld, OneShotsOverlapOnOneSourceAndByName) {
  AudioSource* src = Make("", false);
  src->PlayOneShot(Asset<AudioClip>("coins_sound"), 0.7f);  // 0.6 s
  // The first sound runs from 0 to 0.6 s, the second from 0.25 to 0.85 s. So two voices live now,
  // one at 0.625 s and none at 0.875 s.
  Run(0.25);
  const OpInfo* op = TypeOf<AudioSource>().FindOp("PlayOneShot");
  ASSERT_NE(op, nullptr);
  op->call(src, Arg::String("coins_sound"));
  EXPECT_EQ(audio::AudioDevice::Shared().voiceCount(), 2);
  Run(0.375);
  EXPECT_EQ(audio::AudioDevice::Shared().voiceCount(), 1);
  EXPECT_TRUE(src->isPlaying());
  Run(0.25);
  EXPECT_FALSE(src->isPlaying());
  // The cast picks the overload that takes a clip pointer.
  src->PlayOneShot(static_cast<const AudioClip*>(nullptr));
  EXPECT_TRUE(logsink::Contains("without a clip"));
}

TEST_F(AudioWorld, TheListenerPausesEverythingAndANewWorldUndoesIt) {
  AudioSource* src = Make("sfx_click");
  AudioListener::SetPause(true);
  // The click lasts 0.08 s, so a running clock would have ended it long before this second is
  // over.
  Run(1);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);
  AudioListener::SetVolume(0.5f);
  EXPECT_EQ(AudioListener::volume(), 0.5f);
  {
    // Pause and volume are static and outlive the world that set them; installing audio in the
    // next world brings back the defaults.
    owned.reset();
    World fresh;
    audio::Install(fresh);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
  }
}

TEST_F(AudioWorld, DisablingOrDestroyingASourceSilencesIt) {
  AudioSource* a = Make("Hustle");
  AudioSource* b = Make("menu_music");
  a->loop = true;
  Run(0.5);
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->isPlaying()) << "playOnAwake plays again on enable";
  Destroy(b->gameObject());
  Run(0.0625);
  EXPECT_EQ(audio::AudioDevice::Shared().voiceCount(), 1);
}

TEST_F(AudioWorld, AMissingClipIsLoggedAndNothingPlays) {
  AudioSource* src = Make("not_a_sound");
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(logsink::Contains("no sound named not_a_sound"));
}

TEST_F(AudioWorld, AClipMadeInCodeStaysOnTheSource) {
  AudioSource* src = Make("", false);
  src->SetClip(std::make_shared<AudioClip>(audio::MakeSilentClip("beep", 0.5f)));
  src->Play();
  // Seven steps of the eight that make up 0.5 s.
  Run(0.4375);
  EXPECT_TRUE(src->isPlaying());
  Run(0.0625);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioNoSystem, SoundsStartButTheWorldSaysItCannotTimeThem) {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  audio::AudioDevice::ConfigureShared({.silent = true});
  World world;
  GameObject* go = GameObject::Create("Speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(std::make_shared<AudioClip>(audio::MakeSilentClip("beep", 0.5f)));
  src->Play();
  // One second, twice the clip's length: with no audio::Install nothing moves the voice on, so it
  // still counts as playing.
  world.Run(60, 1.0f / 60);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(logsink::Contains("No audio system in this world"));
}
