// DestroyObjectC's registration.
#include "game/world/DestroyObjectC.h"

#include "engine/reflect/Reflect.h"

VZ_REFLECT(DestroyObjectC) { t.Field("duration", &DestroyObjectC::duration); }
