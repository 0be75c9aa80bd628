// The five gadget objects of one hero model's hand, for the loadout choice in play.
#pragma once
#include "engine/core/World.h"

class ItemManager : public vz::Component {
 public:
  vz::Ref<vz::GameObject> shield, hammer, sword, web, claws;
  // The gadget of a gadget-table name ("Shield", "Claws", "Hammer", "Web", "Sword"), or nullptr.
  vz::GameObject* ByName(const std::string& name) const;
  // Shows that gadget alone.
  void ShowOnly(vz::GameObject* item);
};
