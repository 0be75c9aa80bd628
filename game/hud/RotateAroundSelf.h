// Turns its object by a fixed step every frame (a per-frame step, not per second).
#pragma once
#include "engine/core/World.h"

class RotateAroundSelf : public vz::Component {
 public:
  vz::Vec3 dir{0, 0, 0};
  float speed = 0;  // degrees per frame along dir

  void Update() override;
};
