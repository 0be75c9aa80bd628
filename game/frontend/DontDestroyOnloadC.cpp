// Registration of the kept-object marker.
#include "game/frontend/DontDestroyOnloadC.h"

#include "engine/reflect/Reflect.h"

VZ_REFLECT(DontDestroyOnloadC) {}
