// Keeps its object facing a target.
#include "game/world/lookAt.h"

#include "engine/reflect/Reflect.h"

void lookAt::Update() {
  if (enemy) transform()->LookAt(enemy->position());
}

VZ_REFLECT(lookAt) { VZ_FIELD(enemy); }
