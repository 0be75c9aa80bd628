// The creature groups by area: all off at start, the zone's group on and the others off on entry.
#include "game/enemies/AreaSpawner.h"

#include "engine/core/Log.h"
#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"

namespace {
// An unset group is passed over, so a scene may lack some of them. The activeSelf check keeps a
// group already in the wanted state from being switched again when the hero re-enters its zone.
void Show(const vz::Ref<vz::GameObject>& group, bool on) {
  if (vz::GameObject* g = group.get(); g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

void AreaSpawner::FindUnsetGroups() {
  struct Slot {
    vz::Ref<vz::GameObject>* field;
    const char* name;
  };
  // Each slot points at the field itself, so the object found is stored in the component; a group
  // that is already set keeps its value.
  for (Slot s : {Slot{&farmAnimals, "farmAnimals"}, Slot{&jungleAnimals, "jungleAnimals"},
                 Slot{&jungle2Animals, "jungle2Animals"}, Slot{&hillAnimals, "hillAnimals"}, Slot{&waterAnimals, "waterAnimals"}})
    if (!*s.field)
      if (vz::GameObject* g = vz::GameObject::Find(s.name)) *s.field = g;
}

void AreaSpawner::Start() {
  // Must come before the hiding: Show skips unset groups, so one known only by its name would
  // otherwise stay visible.
  FindUnsetGroups();
  for (auto* g : {&farmAnimals, &jungleAnimals, &jungle2Animals, &hillAnimals, &waterAnimals}) Show(*g, false);
}

// The name has to match exactly, which keeps "Jungle Collider" and "Jungle Collider2" apart.
// Leaving a zone does nothing here; a group stays out until another zone's branch hides it.
void AreaSpawner::Entered(std::string_view zone) {
  if (zone == "Farm Collider") {
    Show(farmAnimals, true);
    Show(jungleAnimals, false), Show(hillAnimals, false), Show(waterAnimals, false);
    vz::Log("spawn farm animals");
  } else if (zone == "Jungle Collider") {
    Show(jungle2Animals, true);
    Show(farmAnimals, false), Show(hillAnimals, false), Show(waterAnimals, false);
  } else if (zone == "Jungle Collider2") {
    Show(jungleAnimals, true);
    Show(farmAnimals, false), Show(hillAnimals, false), Show(waterAnimals, false);
  } else if (zone == "Hill Collider") {
    Show(hillAnimals, true);
    Show(farmAnimals, false), Show(jungleAnimals, false), Show(waterAnimals, false);
    vz::Log("spawn Hill animals");
  } else if (zone == "Water Collider") {
    Show(waterAnimals, true);
    Show(farmAnimals, false), Show(jungleAnimals, false), Show(hillAnimals, false);
    vz::Log("spawn water animals");
  }
}

// Zones are told apart by the name of the collider's object, so renaming one in the scene breaks
// its branch in Entered.
void AreaSpawner::OnTriggerEnter(vz::Collider& other) {
  if (vz::GameObject* go = vz::kits::ObjectOf(other)) Entered(go->name);
}

VZ_REFLECT(AreaSpawner) {
  VZ_FIELD(farmAnimals);
  VZ_FIELD(jungleAnimals);
  VZ_FIELD(jungle2Animals);
  VZ_FIELD(hillAnimals);
  VZ_FIELD(waterAnimals);
}
