// The special-attack hook's registration.
#include "game/hero/SpecialAttackC.h"

#include "engine/reflect/Reflect.h"

// Exposes the attack lists, anim and allowAttack by name, with freeControls, which sets that flag,
// as the only operation.
VZ_REFLECT(SpecialAttackC) {
  t.Field("attackPrefabs", &SpecialAttackC::attackPrefabs);
  t.Field("animations", &SpecialAttackC::animations);
  t.Field("anim", &SpecialAttackC::anim);
  t.Field("allowAttack", &SpecialAttackC::allowAttack);
  t.Op("freeControls", &SpecialAttackC::freeControls);
}
