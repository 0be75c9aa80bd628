// Keeps its object facing the hero (signs, markers and givers that turn towards the player).
#pragma once
#include "engine/core/World.h"

class Target : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player;  // the last active object tagged "Player" at start

  void Start() override;
  void Update() override;
};
