// DestroyObjectC's registration.
#include "game/world/DestroyObjectC.h"

#include "engine/reflect/Reflect.h"

// Registers duration by name, so scene data can set the delay.
VZ_REFLECT(DestroyObjectC) { VZ_FIELD(duration); }
