// The hero's death model: wears the outfit, head item and gadget chosen in the loadout screen.
#pragma once
#include <vector>

#include "engine/core/World.h"

class PlayerDeath : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> models, HeadObjects, Weapons;  // in the loadout screen's order
  void Start() override;
};
