// Turns a HUD picture about its z axis at a steady rate, from the angle it starts with.
#pragma once
#include "engine/core/World.h"

class ImageRotator : public vz::Component {
 public:
  float MoveDirectionSpeed = 0;  // degrees per second

  void Start() override;
  void Update() override;

 private:
  float angle_ = 0;
};
