// Keeps its object across scene loads.
#pragma once
#include "engine/core/World.h"

class NotDestroy : public vz::Component {
 public:
  void Awake() override { vz::DontDestroyOnLoad(gameObject()); }
};
