// A fresh app start with physics and a flat street, and cars built in code the way the content builds
// them (body, four wheel colliders, the car kit, the traffic brain, the game's car part).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarControllerC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarControl.h"
#include "game/vehicles/StopOnDetect.h"

namespace vehicles_test {

// Gives each test its own world with physics and in-memory preferences, and builders for a street,
// routes, cars and a hero. SetUp resets the state shared by the whole process before it creates
// the world, and TearDown drops the world before closing the preferences. The builders only place
// and wire objects; time moves when Frames or Seconds steps the world by a fixed 1/60 s, so tests
// build first and then advance.
class VehicleFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<vz::World> world;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    // Log checks search the captured text, so lines left from an earlier test could make them pass
    // wrongly.
    vz::logsink::ClearCapture();
    vz::platform::ResetForTests();
    vz::PrefStore::OpenInMemory();
    vz::Input::Reset();
    vz::Time::timeScale = 1;
    world = std::make_unique<vz::World>();
    world->SetSceneBuilder([](vz::World&, const std::string&) { return true; });
    vz::physics::Install(*world);
  }
  void TearDown() override {
    // The world goes first, so that objects being destroyed still find the preferences open.
    world.reset();
    vz::PrefStore::Close();
  }
  // The position is in world space even with a parent; parts meant to sit relative to a car get a
  // local position afterwards.
  vz::GameObject* Make(const std::string& name, vz::Vec3 at = {0, 0, 0}, vz::GameObject* parent = nullptr) {
    vz::GameObject* go = vz::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetPosition(at);
    return go;
  }
  vz::GameObject* Ground() {
    // One unit thick and centred at -0.5, which puts the street's surface at y = 0.
    vz::GameObject* g = Make("Street", {0, -0.5f, 0});
    g->layer = vz::Layers::NameToLayer("Ground");
    g->AddComponent<vz::BoxCollider>()->size = vz::Vec3(800, 1, 800);
    return g;
  }
  // A route object with its points as children.
  vz::GameObject* Route(const std::string& name, std::initializer_list<vz::Vec3> pts) {
    vz::GameObject* r = Make(name);
    int i = 0;
    for (vz::Vec3 p : pts) Make("P" + std::to_string(i++), p, r);
    return r;
  }
  // A city car; `wheels` false leaves its wheel colliders out.
  vz::GameObject* Car(const std::string& name, vz::Vec3 at, vz::GameObject* route = nullptr, bool wheels = true) {
    vz::GameObject* car = Make(name, at);
    car->tag = "Vehicle";
    car->layer = vz::Layers::NameToLayer("Vehicle");
    auto* rb = car->AddComponent<vz::Rigidbody>();
    rb->mass = 1200;
    rb->angularDrag = 0.5f;
    rb->centerOfMass = vz::Vec3(0, 0.1f, 0);
    auto* box = car->AddComponent<vz::BoxCollider>();
    box->size = vz::Vec3(1.9f, 0.9f, 4.2f);
    // The body spans 0.4 to 1.3 in height, so it hangs clear of the street and the wheels carry
    // it.
    box->center = vz::Vec3(0, 0.85f, 0);
    if (wheels) {
      const float xs[] = {-0.85f, 0.85f, -0.85f, 0.85f}, zs[] = {1.35f, 1.35f, -1.35f, -1.35f};
      for (int i = 0; i < 4; ++i) {
        vz::GameObject* w = Make("Wheel" + std::to_string(i), {}, car);
        w->transform()->SetLocalPosition(vz::Vec3(xs[i], 0.55f, zs[i]));
        auto* wc = w->AddComponent<vz::WheelCollider>();
        wc->radius = 0.38f;
      }
    }
    auto* kit = car->AddComponent<vz::CarControllerC>();
    // A new car belongs to the traffic brain; the kit and the brain would otherwise both drive the
    // same body.
    kit->SetEnabled(false);
    auto* ai = car->AddComponent<CarAI>();
    ai->movementSpeed = 7000;
    ai->maxVelocity = 9;
    if (route) ai->spline = route;
    car->AddComponent<CarControl>();
    vz::GameObject* det = Make("Detector", {}, car);
    // The zone reaches from 2.3 to 7.3 ahead of the centre, starting just beyond the body's front
    // at 2.1.
    det->transform()->SetLocalPosition(vz::Vec3(0, 1, 4.8f));
    auto* zone = det->AddComponent<vz::BoxCollider>();
    zone->isTrigger = true;
    zone->size = vz::Vec3(2.6f, 2, 5);
    det->AddComponent<StopOnDetect>();
    return car;
  }
  // The hero: a character controller tagged "Player".
  vz::GameObject* Hero(vz::Vec3 at) {
    vz::GameObject* h = Make("Hero", at);
    h->tag = "Player";
    h->layer = vz::Layers::NameToLayer("Player");
    auto* cc = h->AddComponent<vz::CharacterController>();
    cc->center = vz::Vec3(0, 1, 0);
    return h;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // Rounds to the nearest frame: 0.3 s gives 18 and 1.9 s gives 114. Plain truncation could lose a
  // frame to the inexact step.
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }
};

}  // namespace vehicles_test
