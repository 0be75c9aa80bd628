// Spins its object at a steady rate in degrees per second about its own axes.
#pragma once
#include "engine/core/World.h"

class RotateObjectC : public vz::Component {
 public:
  float rotateX = 0, rotateY = 5, rotateZ = 0;  // degrees per second

  void Update() override;
};
