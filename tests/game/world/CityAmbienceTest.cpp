// The city's ambience as shipped: the day bed in play, the night bed after the sleep, none in the menus,
// and a fresh install (stored as muted) hears nothing.
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Resources.h"
#include "game/audio/AppSoundManager.h"
#include "engine/render/Camera.h"
#include "game/world/AmbienceEmitter.h"
#include "game/world/CityAmbience.h"
#include "game/world/DayNight.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

// Plays scenes on a silent audio device and checks which ambience and music the sound manager
// reports, and how loud a place sounds from where the listener stands. SetUp writes the saved
// settings before it builds the world, and the tests then load scenes and step simulated time. Bed
// and Tune read the shared sound manager afresh on each call, so they stay usable across scene
// changes. One test skips the scenes and feeds positions straight to an emitter.
class CityAmbienceTest : public WorldFixture {
 protected:
  void SetUp() override {
    vz::audio::AudioDevice::ConfigureShared({.silent = true});
    WorldFixture::SetUp();
    world.reset();
    vz::PrefStore::SetInt("Tutorial", 0);
    vz::PrefStore::SetInt("Quest", 10);
    vz::PrefStore::SetInt("FreeMode", 1);
    world = std::make_unique<vz::World>(vz::WorldOptions{7});
    vz::app::InstallEngine(*world, nullptr);
  }
  // An empty name covers three cases: no manager, no clip, or a clip that is not playing. A
  // listener pause is not among them, so a name here does not prove that sound is heard.
  static std::string Bed() {
    AppSoundManager* m = AppSoundManager::instance.get();
    auto clip = m ? m->ambienceClip() : nullptr;
    return clip && m->isAmbiencePlaying() ? clip->name() : "";
  }
  static std::string Tune() {
    AppSoundManager* m = AppSoundManager::instance.get();
    return m && m->isMusicPlaying() && m->musicClip() ? m->musicClip()->name() : "";
  }
};

TEST_F(CityAmbienceTest, TheDayBedPlaysInTheCityTheNightBedAfterTheSleepAndNoneInTheMenus) {
  // Written before the scene loads, because a store without this key ends up muted.
  vz::PrefStore::SetInt("mute", 0);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  Seconds(1);
  EXPECT_EQ(Bed(), "city_day");
  EXPECT_EQ(Tune(), "Hustle") << "the gameplay music";
  auto* dn = vz::FindObjectOfType<DayNight>();
  ASSERT_TRUE(dn);
  dn->startNight();
  Seconds(3);
  EXPECT_EQ(Bed(), "city_night");
  dn->startDay();
  Seconds(3);
  EXPECT_EQ(Bed(), "city_day");
  EXPECT_GT(vz::AudioListener::audibleCount(), 1) << "music and the bed are heard";

  world->LoadScene("MainMenu");
  Seconds(2);
  EXPECT_EQ(Bed(), "") << "the menus are quiet of the street";
  AppSoundManager* m = AppSoundManager::instance.get();
  ASSERT_TRUE(m);
  // Bed() is also empty when the clip is merely missing, so each channel is checked for itself.
  for (const auto& c : m->ambienceChannels) EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(Tune(), "menu_music");
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  Seconds(1);
  EXPECT_EQ(Bed(), "city_day") << "and back in the city it comes back";
}

TEST_F(CityAmbienceTest, AFreshInstallStartsMutedAndNothingIsHeardInTheCity) {
  // SetUp must leave this key unwritten, or the test would not start from a fresh install.
  ASSERT_FALSE(vz::PrefStore::HasKey("mute"));
  ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
  // The toggle wakes when the menu shows, after the loading bar.
  for (int i = 0; i < 40 && !vz::PrefStore::HasKey("mute"); ++i) Seconds(0.5);
  // The wait above gives up after 40 half-second steps, 20 simulated seconds.
  EXPECT_EQ(vz::PrefStore::GetInt("mute"), 1);
  world->LoadScene("MainScene");
  Seconds(2);
  EXPECT_EQ(Bed(), "city_day") << "the bed runs on, held by the listener pause";
  EXPECT_TRUE(vz::AudioListener::pause());
  EXPECT_EQ(vz::AudioListener::audibleCount(), 0);
}

TEST_F(CityAmbienceTest, APlaceIsHeardNearItFromItsSideAndNotFarAway) {
  vz::GameObject* spot = Make("Spot", {0, 0, 0});
  auto* e = spot->AddComponent<AmbienceEmitter>();
  e->volume = 0.8f;
  e->minDistance = 10;
  e->maxDistance = 40;
  struct Case {
    const char* where;
    vz::Vec3 ear, right;
    float volume, pan;
  };
  const vz::Vec3 east{1, 0, 0}, west{-1, 0, 0};
  // Between 10 and 40 the volume falls with the square of the distance left: at 25 half is left,
  // so 0.8 * 0.5 * 0.5 = 0.2. Pan depends on side alone, so it stays 0.8 at 41, where the volume
  // is 0.
  for (Case c : {Case{"on the spot", {0, 0, 0}, east, 0.8f, 0},
                 Case{"at the edge of full volume, spot on the right", {-10, 0, 0}, east, 0.8f, 0.8f},
                 Case{"half way out, spot on the left", {-25, 0, 0}, west, 0.2f, -0.8f},
                 Case{"straight ahead", {0, 0, -25}, east, 0.2f, 0}, Case{"past the edge", {-41, 0, 0}, east, 0, 0.8f}}) {
    SCOPED_TRACE(c.where);
    // Start values no case expects, so a result left unwritten fails.
    float v = -1, pan = -9;
    e->Placement(c.ear, c.right, v, pan);
    EXPECT_NEAR(v, c.volume, 1e-4);
    EXPECT_NEAR(pan, c.pan, 1e-4);
  }
}

TEST_F(CityAmbienceTest, TheMarketIsHeardFromTheSquareAndTheHarbourIsNot) {
  vz::PrefStore::SetInt("mute", 0);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  Seconds(0.5);
  vz::GameObject* market = world->FindAny("MarketSound");
  vz::GameObject* harbour = world->FindAny("HarbourSound");
  ASSERT_TRUE(market && harbour && world->FindAny("ParkSound"));
  // The briefing's camera has no ear; the hero's camera takes over when play starts.
  for (int i = 0; i < 60 && !vz::AudioListener::current(); ++i) Seconds(0.5);
  vz::AudioListener* ear = vz::AudioListener::current();
  ASSERT_TRUE(ear) << "the camera in use hears";
  // The camera rig follows the hero; put the hero's view on the square for a frame.
  ear->transform()->SetPosition(market->transform()->position() + vz::Vec3(0, 2, -5));
  // The ear is now about 5.4 from the market, and one tick brings the gains up to date with it.
  world->Tick(kDt);
  auto heard = [](vz::GameObject* go) { return go->GetComponent<vz::AudioSource>()->EffectiveGain(); };
  EXPECT_GT(heard(market), 0);
  EXPECT_EQ(heard(harbour), 0);
  EXPECT_EQ(market->GetComponent<vz::AudioSource>()->bus, vz::audio::Bus::Ambience);
}

}  // namespace
}  // namespace hero_world_test
