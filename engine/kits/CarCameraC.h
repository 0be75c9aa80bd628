// The car-controller kit's follow camera: stays behind and above the car it follows, turns with the
// car's heading, and pulls in front of buildings between it and the car.
//
// Put it on the camera object (no parent needed); `target` is set by whoever hands the car over.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz {

class CarCameraC : public Component {
 public:
  Ref<Transform> target;  // the car
  float distance = 9;     // behind the car
  float height = 3.2f;    // above the car's origin
  float lookHeight = 1.2f;
  float followSharpness = 8;   // per second, position
  float headingSharpness = 3;  // per second, how fast the camera swings behind a turning car
  float minDistance = 1.5f;
  float collisionRadius = 0.35f;
  std::vector<std::string> collisionLayers = {"Building"};

  // Places the camera behind the target at once (after a teleport or entering a car).
  void Snap();
  void LateUpdate() override;
  void OnEnable() override;

 private:
  float yaw_ = 0;  // degrees, the heading the camera stands behind
  bool placed_ = false;
  void Place(float dt, bool snap);
};

}  // namespace vz
