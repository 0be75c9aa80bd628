// Finding the scene's mission flow through its port.
#include "game/base/MissionEvents.h"

#include <algorithm>

namespace {
// Every mission flow alive: HUD, hero and world parts ask for it each frame, and a walk over the
// whole scene for it cost several percent of a crowded step.
std::vector<MissionEvents*>& Live() {
  static std::vector<MissionEvents*> live;
  return live;
}
}  // namespace

MissionEvents::MissionEvents() { Live().push_back(this); }
MissionEvents::~MissionEvents() { std::erase(Live(), this); }

MissionEvents* MissionEvents::Find() {
  vz::World* world = vz::World::Current();
  if (!world) return nullptr;
  MissionEvents* found = nullptr;
  for (MissionEvents* e : Live()) {
    vz::Component* c = e->Controller();
    vz::GameObject* go = c ? c->gameObject() : nullptr;
    if (!go || go->world() != world || !go->activeInHierarchy() || !c->enabled() || c->isDestroying()) continue;
    // Several in one scene: the first in hierarchy order, as a scene walk finds it.
    if (found) return vz::FindObjectOfType<MissionEvents>();
    found = e;
  }
  return found;
}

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
