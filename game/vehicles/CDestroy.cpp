// The broken-part marker's registration.
#include "game/vehicles/CDestroy.h"

#include "engine/reflect/Reflect.h"

VZ_REFLECT(CDestroy) {}
