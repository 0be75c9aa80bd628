// Bobs its object back and forth along its own axes (HUD pictures and props).
#pragma once
#include "engine/core/World.h"

class UpDownObjectC : public vz::Component {
 public:
  float moveX = 0, moveY = 5, moveZ = 0;  // units per second, in the object's own axes
  float duration = 1;                     // seconds before the direction flips

  void Update() override;

 private:
  float elapsed_ = 0;
};
