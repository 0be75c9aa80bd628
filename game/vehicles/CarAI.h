// The driving brain of a city car: follows the points of its route (the children of `spline`, in
// order, round and round), turns towards the next one, keeps its speed and roll within limits and is
// pushed down when its wheels leave the ground. Chase cars (`chaser`) also end car missions.
//
// A car whose route has fewer than two points, or that has no wheel colliders, is logged and stays
// parked. A car that falls out of the world (below `floorHeight`, or beyond `worldExtent` from the
// origin) is put back upright on its route.
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"

class MissionEvents;

class CarAI : public vz::Component {
 public:
  vz::Ref<vz::GameObject> buttons;  // start gate: no driving until it is active
  vz::Ref<vz::GameObject> spline;
  vz::Ref<vz::Transform> target;
  float rotateSpeed = 3;
  float movementSpeed = 20000;
  float maxVelocity = 20;
  std::vector<vz::Ref<vz::Transform>> points;
  int currentIndx = 0;
  std::vector<vz::Ref<vz::WheelCollider>> wheelColliders;
  vz::Ref<vz::BoxCollider> box;
  bool isRide = false;
  bool taken = false;
  bool chaser = false;
  // Where the world ends for a car: below this height or this far out it is put back on its route.
  float floorHeight = -5;
  float worldExtent = 400;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const vz::Collision& c) override;
  void OnTriggerEnter(vz::Collider& other) override;
  void OnTriggerExit(vz::Collider& other) override;

  void Stop();
  void Resume();
  // Whether the brain can drive at all (a route of two points or more and wheels); logged once if not.
  bool CanDrive();
  // The force of the last step (for tests and the benchmark).
  vz::Vec3 lastForce() const { return lastForce_; }
  int recoveries() const { return recoveries_; }

  // The roll limit: a roll (degrees, 0..360) between 32 and 328 goes to the nearer of the two.
  static float ClampRoll(float roll);
  // How far to move box `b` along the ground so that it no longer overlaps box `a`, plus `margin`:
  // the shortest way out across one of the boxes' four sides; zero when they are apart. Cars stand
  // upright, so the boxes are compared in the ground plane.
  static vz::Vec3 PushOut(const vz::BoxCollider& a, const vz::BoxCollider& b, float margin);

 private:
  vz::Ref<vz::Component> questManager;  // the mission flow, from the car's Manager
  bool collected_ = false;
  vz::Vec3 lastForce_{0};
  int recoveries_ = 0;
  void Collect();
  bool HasRoute();         // two points or more (content sets the route before the car wakes; code may after)
  MissionEvents* Quest();  // from the car's Manager, found again while it is missing
  void Shot();
  void Recover();
  void RemoveMark();
  // A chase car stopped by a ram: the car that rammed it stops too, outside it.
  void EndRam(vz::GameObject* rammer);
};
