// Guidance arrow.
#include "game/hud/arrow.h"

#include "engine/reflect/Reflect.h"

// Start seeds target from destination if set; Update re-aims every frame, so a moving target is
// followed until setTarget swaps it.
VZ_REFLECT(arrow) {
  VZ_FIELD(destination);
  VZ_FIELD(target);
  t.Op("setTarget", &arrow::setTarget);
}

void arrow::Start() {
  if (destination) target = destination->transform();
}

void arrow::Update() {
  if (vz::Transform* t = target.get()) transform()->LookAt(t->position());
}

void arrow::setTarget(vz::GameObject* tgt) { target = tgt ? tgt->transform() : nullptr; }
