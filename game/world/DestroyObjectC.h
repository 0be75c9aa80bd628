// Removes its object a fixed time after it starts (effects, bodies and other short-lived objects).
#pragma once
#include "engine/core/World.h"

class DestroyObjectC : public vz::Component {
 public:
  float duration = 1.5f;  // seconds
  void Start() override { vz::Destroy(gameObject(), duration); }
};
