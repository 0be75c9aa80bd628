// Steady spin scaled by frame time.
#include "game/hud/RotateObjectC.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

VZ_REFLECT(RotateObjectC) {
  VZ_FIELD(rotateX);
  VZ_FIELD(rotateY);
  VZ_FIELD(rotateZ);
}

void RotateObjectC::Update() { transform()->Rotate(vz::Vec3(rotateX, rotateY, rotateZ) * vz::Time::deltaTime, vz::Space::Self); }
