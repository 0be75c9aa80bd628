// A turntable driven by the horizontal input axis (a preview model spun by the player).
#pragma once
#include "engine/core/World.h"

class CF : public vz::Component {
 public:
  float rotateSpeed = 0;  // degrees per second per unit of input
  void Update() override;
};
