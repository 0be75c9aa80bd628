// A fresh app start with physics, for the hero's displays, camera rig and ambience built in code.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace hero_world_test {

// Gives each test a new world with physics, an in-memory preference store and reset input, moved
// on by hand in steps of 1/60 s. SetUp resets the shared engine state before it creates the world.
// TearDown destroys the world first, so the store is still open while components go away. Tests
// place objects, then call Frames or Seconds to let the components run.
class WorldFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<vz::World> world;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    vz::platform::ResetForTests();
    vz::PrefStore::OpenInMemory();
    vz::Input::Reset();
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
    world = std::make_unique<vz::World>();
    // Reports success for whatever scene name it gets and builds nothing.
    world->SetSceneBuilder([](vz::World&, const std::string&) { return true; });
    vz::physics::Install(*world);
  }
  void TearDown() override {
    world.reset();
    vz::PrefStore::Close();
  }
  vz::GameObject* Make(const std::string& name, vz::Vec3 at = {0, 0, 0}, vz::GameObject* parent = nullptr) {
    vz::GameObject* go = vz::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetPosition(at);
    return go;
  }
  // A solid box on the layer "Building", centred at `at`.
  vz::GameObject* Wall(const std::string& name, vz::Vec3 at, vz::Vec3 size) {
    vz::GameObject* w = Make(name, at);
    w->layer = vz::Layers::NameToLayer("Building");
    w->tag = "Building";
    w->AddComponent<vz::BoxCollider>()->size = size;
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The input frame opens before the tick, so components see this step's presses and releases.
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // Adding 0.5 rounds to the nearest frame: 0.45 s is 27 frames, even if the division lands just
  // below 27.
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }
};

}  // namespace hero_world_test
