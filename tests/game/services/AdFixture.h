// A fresh app start with the clients' system (which also brings pause notifications to the
// components) and an in-memory preference store.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/clients/Clients.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace vz::testing {

class ServicesFixture : public ::testing::Test {
 protected:
  std::unique_ptr<World> world;
  static constexpr float kDt = 1.0f / 60.0f;

  // The clients and the store are reset before the world exists, so nothing spawned in a test can
  // find state left by the test before. Reachability starts as online; a test that wants to be
  // offline overrides it afterwards.
  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    platform::ResetForTests();
    clients::ResetForTests();
    PrefStore::OpenInMemory();
    net::SetReachableOverride(true);
    world = std::make_unique<World>();
    clients::Install(*world);
    // Accepts any scene name and builds nothing, so a scene load succeeds without content.
    world->SetSceneBuilder([](World&, const std::string&) { return true; });
  }
  void TearDown() override {
    // The world goes first, so its components are destroyed while the clients and the store are
    // still there.
    world.reset();
    clients::ResetForTests();
    PrefStore::Close();
  }

  ads::LocalAdNetwork& Net() { return *ads::LocalNetwork(); }
  // Rounds to the nearest whole frame: 0.2 s at 1/60 s gives 12 frames even if the division lands
  // just under 12.
  void Seconds(double s) { world->Run(int(s / kDt + 0.5), kDt); }
  void Frames(int n) { world->Run(n, kDt); }
  // Counts entries whose whole text equals `text`; a longer message that merely contains it does
  // not count.
  int CountLog(std::string_view text) const {
    int n = 0;
    for (const auto& r : logsink::Captured()) n += r.text == text;
    return n;
  }
};

}  // namespace vz::testing
