// Switches off and removes its object's light and renderer at start, then removes itself (helper props).
#pragma once
#include "engine/core/World.h"

class HideMesh : public vz::Component {
 public:
  void Start() override;
};
