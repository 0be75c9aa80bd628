// Finding the scene's mission flow through its port.
#include "game/base/MissionEvents.h"

MissionEvents* MissionEvents::Find() { return vz::World::Current() ? vz::FindObjectOfType<MissionEvents>() : nullptr; }

MissionEvents* MissionEvents::Of(vz::Component* c) { return dynamic_cast<MissionEvents*>(c); }

MissionEvents* MissionEvents::On(const vz::GameObject* go) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (MissionEvents* e = Of(c.get()); e && !c->isDestroying()) return e;
  return nullptr;
}
