// FlightOnDead's registration.
#include "game/vehicles/FlightOnDead.h"

#include "engine/reflect/Reflect.h"

// Makes the empty OnDead hook callable by name through reflection.
VZ_REFLECT(FlightOnDead) { t.Op("OnDead", &FlightOnDead::OnDead); }
