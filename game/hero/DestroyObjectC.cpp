// DestroyObjectC's registration.
#include "game/hero/DestroyObjectC.h"

#include "engine/reflect/Reflect.h"

// Registers duration by name, the delay that Start hands to Destroy.
VZ_REFLECT(DestroyObjectC) { t.Field("duration", &DestroyObjectC::duration); }
