// A turntable driven by the horizontal input axis.
#include "game/frontend/CF.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

void CF::Update() {
  transform()->Rotate(vz::Vec3(0, 1, 0), vz::Input::GetAxis("Horizontal") * rotateSpeed * vz::Time::deltaTime);
}

VZ_REFLECT(CF) { VZ_FIELD(rotateSpeed); }
