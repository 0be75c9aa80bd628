// Helpers shared by the physics tests: a scene fixture with quick builders and an event recorder.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"

namespace vz::phys::test {

// Gives physics tests a scene of their own, along with short builders that fill in a body
// description and return the new body's id. Run advances the scene in fixed steps and drains the
// events after each one into a single list, which Count and Only then examine by type. The fixed
// step turns step counts into time: Run(50) covers one second.
inline constexpr float kStep = 0.02f;

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    // Clears lines left by earlier tests, so a check on the captured log sees only what this test
    // caused.
    logsink::ClearCapture();
  }

  BodyId Ground(int layer = 0, uint64_t user = 1) {
    BodyDesc d;
    d.shapes = {ShapeDesc::Plane()};
    d.layer = layer;
    d.userId = user;
    return scene.CreateBody(d);
  }
  BodyId StaticBox(const Vec3& pos, const Vec3& half, uint64_t user = 0, int layer = 0, bool trigger = false,
                   const Quat& rot = kIdentity) {
    BodyDesc d;
    d.position = pos;
    d.rotation = rot;
    d.shapes = {ShapeDesc::Box(half)};
    d.userId = user;
    d.layer = layer;
    d.trigger = trigger;
    return scene.CreateBody(d);
  }
  BodyId Ball(const Vec3& pos, float radius = 0.5f, float mass = 1.0f, uint64_t user = 0, bool gravity = true) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = mass;
    d.position = pos;
    d.shapes = {ShapeDesc::Sphere(radius)};
    d.userId = user;
    d.useGravity = gravity;
    return scene.CreateBody(d);
  }

  // Steps n times and returns every event of those steps, in order.
  std::vector<PhysicsEvent> Run(int n) {
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < n; ++i) {
      scene.Step(kStep);
      // The same vector is passed on each round, so the order across steps relies on TakeEvents
      // adding at the end.
      scene.TakeEvents(all);
    }
    return all;
  }

  static int Count(const std::vector<PhysicsEvent>& events, EventType type) {
    return int(std::count_if(events.begin(), events.end(), [&](const PhysicsEvent& e) { return e.type == type; }));
  }
  static std::vector<PhysicsEvent> Only(const std::vector<PhysicsEvent>& events, EventType type) {
    std::vector<PhysicsEvent> out;
    for (const PhysicsEvent& e : events) {
      if (e.type == type) out.push_back(e);
    }
    return out;
  }

  PhysicsScene scene;
};

}  // namespace vz::phys::test
