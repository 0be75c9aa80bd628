// The special-attack hook's registration.
#include "game/hero/SuperAttackHook.h"

#include "engine/reflect/Reflect.h"

// Registers four fields by name; freeControls is the one operation exposed, and launchAttack is
// not registered.
VZ_REFLECT(SpecialAttackC) {
  VZ_FIELD(attackPrefabs);
  VZ_FIELD(animations);
  VZ_FIELD(anim);
  VZ_FIELD(allowAttack);
  t.Op("freeControls", &SpecialAttackC::freeControls);
}
