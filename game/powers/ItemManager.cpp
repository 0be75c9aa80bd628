// The hero's gadget holder.
#include "game/powers/ItemManager.h"

#include "engine/reflect/Reflect.h"

// Maps gadget names to the five held objects and switches them so that one shows at a time; an
// unknown name gives nullptr, which ShowOnly takes as hiding all five.
vz::GameObject* ItemManager::ByName(const std::string& name) const {
  if (name == "Shield") return shield.get();
  if (name == "Claws") return claws.get();
  if (name == "Hammer") return hammer.get();
  if (name == "Web") return web.get();
  if (name == "Sword") return sword.get();
  return nullptr;
}

void ItemManager::ShowOnly(vz::GameObject* item) {
  for (vz::GameObject* g : {shield.get(), hammer.get(), sword.get(), web.get(), claws.get()})
    if (g) g->SetActive(g == item);
  // Covers an item that is not one of the five.
  if (item) item->SetActive(true);
}

VZ_REFLECT(ItemManager) {
  VZ_FIELD(shield);
  VZ_FIELD(hammer);
  VZ_FIELD(sword);
  VZ_FIELD(web);
  VZ_FIELD(claws);
}
