// Hides the marker's own look at start.
#include "game/world/Spawner.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"

void Spawner::Start() {
  // Whatever draws it: a mesh, a stickman, a line.
  for (auto* r : gameObject()->GetComponents<vz::RenderComponent>()) r->SetEnabled(false);
}

VZ_REFLECT(Spawner) {}
