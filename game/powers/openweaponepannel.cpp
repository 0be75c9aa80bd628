// Opens the weapon panel.
#include "game/powers/openweaponepannel.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

// Activates the assigned panel object when its reflected operation runs; with none assigned, it
// logs the object's name and changes nothing else.
void openweaponepannel::Openweaponepannel() {
  if (weaponepannel) weaponepannel->SetActive(true);
  else vz::LogOnce("openweaponepannel.none", gameObject()->name, ": no weapon panel to open");
}

VZ_REFLECT(openweaponepannel) {
  VZ_FIELD(weaponepannel);
  t.Op("Openweaponepannel", &openweaponepannel::Openweaponepannel);
}
