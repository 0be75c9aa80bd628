// A world with physics at a fixed frame time and a flat street, and the city car's body as content builds it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vz::kits_test {

class StreetFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<World> world;

  // The world, with a street `streetSize` metres square whose top is y = 0.
  void StartStreet(float streetSize) {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    Input::Reset();
    Time::timeScale = 1;
    world = std::make_unique<World>();
    world->SetSceneBuilder([](World&, const std::string&) { return true; });
    physics::Install(*world);
    GameObject* g = GameObject::Create("Street");
    g->transform()->SetPosition(Vec3(0, -0.5f, 0));
    g->layer = Layers::NameToLayer("Ground");
    g->AddComponent<BoxCollider>()->size = Vec3(streetSize, 1, streetSize);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }
};

// A city car's body on `car`: the rigid body, the box and, with `wheels`, the four wheel colliders.
inline Rigidbody* CarBody(GameObject* car, bool wheels) {
  car->layer = Layers::NameToLayer("Vehicle");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->angularDrag = 0.5f;
  rb->centerOfMass = Vec3(0, 0.1f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = Vec3(1.9f, 0.9f, 4.2f);
  box->center = Vec3(0, 0.85f, 0);
  if (wheels) {
    const float xs[] = {-0.85f, 0.85f, -0.85f, 0.85f}, zs[] = {1.35f, 1.35f, -1.35f, -1.35f};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
      w->transform()->SetLocalPosition(Vec3(xs[i], 0.55f, zs[i]));
      w->AddComponent<WheelCollider>()->radius = 0.38f;
    }
  }
  return rb;
}

}  // namespace vz::kits_test
