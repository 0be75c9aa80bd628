// On a burning damage object: sets fire to the first enemy it hits, and to no other.
#include "game/hero/CatchFireC.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

void CatchFireC::catchFire(vz::GameObject* target) {
  if (!allowFire || !target) return;
  if (fire) {
    // Parented to the target so the flames move with it.
    vz::Instantiate(fire.get(), target->transform()->position(), fire->transform()->rotation(), target->transform());
  } else {
    vz::LogOnce("CatchFireC.noFire", "CatchFireC: no fire template assigned: nothing burns");
  }
  allowFire = false;
}

VZ_REFLECT(CatchFireC) {
  VZ_FIELD(fire);
  VZ_FIELD(allowFire);
  t.Op("catchFire", &CatchFireC::catchFire);
}
