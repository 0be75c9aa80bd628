// Faces the hero found at start; with no hero then, it never turns.
#include "game/hud/Target.h"

#include "engine/reflect/Reflect.h"

VZ_REFLECT(Target) { VZ_FIELD(player); }

void Target::Start() {
  for (vz::GameObject* go : vz::GameObject::FindGameObjectsWithTag("Player"))
    if (go->activeInHierarchy()) player = go;
}

void Target::Update() {
  if (vz::GameObject* p = player.get()) transform()->LookAt(p->transform()->position());
}
