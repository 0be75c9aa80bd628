// A spinning part.
#include "game/vehicles/Wheel.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

// Scaling Axis by the fixed step keeps the turn rate independent of step length.
void Wheel::FixedUpdate() { transform()->Rotate(Axis * vz::Time::fixedDeltaTime); }

VZ_REFLECT(Wheel) { VZ_FIELD(Axis); }
