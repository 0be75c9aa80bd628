// FlightOnDead's registration.
#include "game/hero/FlightOnDead.h"

#include "engine/reflect/Reflect.h"

// Registers OnDead by name, so a by-name call finds an operation that ignores its killer.
VZ_REFLECT(FlightOnDead) { t.Op("OnDead", &FlightOnDead::OnDead); }
