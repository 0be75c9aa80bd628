// Copies the master damage object's damage and shooter tag at start.
#include "game/hero/BulletChildGetDamageC.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/BulletStatusC.h"

void BulletChildGetDamageC::Start() {
  // The copy happens once, so the master's Setting must have run before this Start; later changes
  // on the master don't reach the child.
  BulletStatusC* from = master ? master->GetComponent<BulletStatusC>() : nullptr;
  BulletStatusC* to = GetComponent<BulletStatusC>();
  if (!from || !to) {
    vz::LogOnce("BulletChildGetDamageC.missing", gameObject()->name, ": no master damage object to copy from");
    return;
  }
  // Element, attack type and effects stay the child's own.
  to->totalDamage = from->totalDamage;
  to->shooterTag = from->shooterTag;
}

VZ_REFLECT(BulletChildGetDamageC) { VZ_FIELD(master); }
