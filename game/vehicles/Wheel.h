// Spins its object at a constant rate about its local axes (degrees per second), each physics step.
#pragma once
#include "engine/core/World.h"

class Wheel : public vz::Component {
 public:
  vz::Vec3 Axis{1, 1, 1};
  void FixedUpdate() override;
};
