// Keeps its object facing a target.
#pragma once
#include "engine/core/World.h"

class lookAt : public vz::Component {
 public:
  vz::Ref<vz::Transform> enemy;
  void Update() override;
};
