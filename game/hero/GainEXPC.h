// Gives the hero experience once, when its object starts (a rewarding object: a defeated boss, a chest).
#pragma once
#include "engine/core/World.h"

class GainEXPC : public vz::Component {
 public:
  int expGain = 20;
  vz::Ref<vz::GameObject> player;  // the object tagged "Player" when unset

  void Start() override;
};
