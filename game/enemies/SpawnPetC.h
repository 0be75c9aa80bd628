// On the damage object of a summoning skill: the shooter's old pet dies, a new one appears here and
// follows the shooter.
#pragma once
#include "engine/core/World.h"

class SpawnPetC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> petPrefab;  // template of the pet
  float additionY = 0.3f;             // height above the summoning point

  void Start() override;
};
