// A fresh app start on the silent audio device, the content's sounds found by name.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/game/fixtures/FreshStart.h"

namespace audio_test {

// Gives each test its own world with audio installed, on one silent device and one set of content
// folders configured once per suite. FreshStore runs before the world is built, and teardown
// destroys the world before closing the preference store, so the store outlasts everything in the
// world.
struct AudioWorld : ::testing::Test {
  static void SetUpTestSuite() {
    vz::audio::AudioDevice::ConfigureShared({.silent = true});
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  }
  std::unique_ptr<vz::World> world;
  void SetUp() override {
    game_test::FreshStore();
    world = std::make_unique<vz::World>();
    vz::audio::Install(*world);
  }
  void TearDown() override {
    world.reset();
    vz::PrefStore::Close();
  }
  static std::shared_ptr<vz::AudioClip> Clip(const char* name) { return vz::Resources::Load<vz::AudioClip>(name); }
};

}  // namespace audio_test
