// Finding the scene's mission flow through its port.
#include "game/base/MissionEvents.h"

MissionEvents* MissionEvents::Find() { return vz::World::Current() ? vz::FindObjectOfType<MissionEvents>() : nullptr; }

MissionEvents* MissionEvents::Of(vz::Component* c) {
  if (!c) return nullptr;
  if (auto* e = dynamic_cast<MissionEvents*>(c)) return e;
  // Content that names the game-manager object binds a handle to its first component; the flow is
  // then another component of that object.
  return On(c->gameObject());
}

MissionEvents* MissionEvents::On(const vz::GameObject* go) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (auto* e = dynamic_cast<MissionEvents*>(c.get()); e && !c->isDestroying()) return e;
  return nullptr;
}
