// Captures the pointer for desktop play when its object starts.
#pragma once
#include "engine/core/World.h"

class LockMouseC : public vz::Component {
 public:
  void Start() override;
};
