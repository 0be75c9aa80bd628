// Registration of the kept-object marker.
#include "game/frontend/NotDestroy.h"

#include "engine/reflect/Reflect.h"

VZ_REFLECT(NotDestroy) {}
