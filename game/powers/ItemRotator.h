// A display stand: spins each child about its own vertical axis and bobs it above its rest position.
#pragma once
#include <vector>

#include "engine/core/World.h"

class ItemRotator : public vz::Component {
 public:
  bool rotate = false;
  vz::Vec3 offset{0, 1, 0};  // x and z added as they are; y is the height of the bob
  float speed = 0.7f;        // bob speed, units per second
  std::vector<vz::Vec3> startPositions;

  static constexpr float kDegreesPerSecond = 40;

  void OnEnable() override;
  void Update() override;

 private:
  bool recorded_ = false;
  float elapsed_ = 0;
};
