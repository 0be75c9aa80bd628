// Keeps its object across scene loads (the twin of NotDestroy that content uses for other objects).
#pragma once
#include "engine/core/World.h"

class DontDestroyOnloadC : public vz::Component {
 public:
  void Awake() override { vz::DontDestroyOnLoad(gameObject()); }
};
