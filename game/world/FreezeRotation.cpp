// Holds its object's world rotation at zero.
#include "game/world/FreezeRotation.h"

#include "engine/reflect/Reflect.h"

void FreezeRotation::Update() { transform()->SetRotation(vz::Quat(1, 0, 0, 0)); }
// Again after the others' updates, so a parent turned this frame does not show through.
void FreezeRotation::LateUpdate() { transform()->SetRotation(vz::Quat(1, 0, 0, 0)); }

VZ_REFLECT(FreezeRotation) {}
