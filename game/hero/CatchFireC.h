// On a burning damage object: sets fire to the first enemy it hits, and to no other.
#pragma once
#include "engine/core/World.h"

class CatchFireC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> fire;  // template of the fire effect
  bool allowFire = true;

  void catchFire(vz::GameObject* target);
};
