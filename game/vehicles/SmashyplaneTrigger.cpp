// A zone of a breakable plane.
#include "game/vehicles/SmashyplaneTrigger.h"

#include "engine/reflect/Reflect.h"
#include "game/vehicles/SmashyPlane.h"

// Passes any entry on to the plane in `myParent`. The flags are tested one by one, so a single
// zone can break several parts.
void SmashyplaneTrigger::OnTriggerEnter(vz::Collider&) {
  SmashyPlane* p = myParent.get();
  if (!p) return;
  if (isLeft) p->smashLeftWing();
  if (isRight) p->smashRightWing();
  if (isBody) p->smashMiddle();
}

VZ_REFLECT(SmashyplaneTrigger) {
  VZ_FIELD(isLeft);
  VZ_FIELD(isRight);
  VZ_FIELD(isBody);
  VZ_FIELD(myParent);
}
