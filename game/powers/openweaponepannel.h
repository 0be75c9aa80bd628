// One button operation: opens the weapon panel it names.
#pragma once
#include "engine/core/World.h"

class openweaponepannel : public vz::Component {
 public:
  vz::Ref<vz::GameObject> weaponepannel;
  void Openweaponepannel();
};
