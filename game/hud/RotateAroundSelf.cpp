// Per-frame turn by speed × dir degrees, whatever the frame time.
#include "game/hud/RotateAroundSelf.h"

#include "engine/reflect/Reflect.h"

VZ_REFLECT(RotateAroundSelf) {
  VZ_FIELD(dir);
  VZ_FIELD(speed);
}

void RotateAroundSelf::Update() { transform()->Rotate(dir * speed, vz::Space::Self); }
