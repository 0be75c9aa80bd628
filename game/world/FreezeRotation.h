// Holds its object's world rotation at zero whatever turned it (a marker under a turning parent).
#pragma once
#include "engine/core/World.h"

class FreezeRotation : public vz::Component {
 public:
  void Update() override;
  void LateUpdate() override;
};
