// The flight kit's weapon controller.
#include "engine/kits/FlightWeaponsC.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace vz {

const FlightWeapon* FlightWeaponsC::currentWeapon() const {
  // The index is a public field that can be set to anything, so it is checked at each use; an
  // empty list also gives nullptr.
  if (current < 0 || size_t(current) >= weapons.size()) return nullptr;
  return &weapons[size_t(current)];
}

void FlightWeaponsC::SwitchWeapon() {
  if (weapons.empty()) return;
  current = (current + 1) % int(weapons.size());
  // One timer serves all weapons: clearing it spares the new weapon the wait left by the last one.
  nextShot_ = 0;
}

GameObject* FlightWeaponsC::LaunchWeapon() {
  const FlightWeapon* w = currentWeapon();
  if (!w || !w->projectile) {
    LogOnce(Str("Flight.noWeapon.", gameObject()->name), "Flying craft ", gameObject()->name, " has no weapon to fire");
    return nullptr;
  }
  if (Time::time < nextShot_) return nullptr;
  // Counted from this shot, so late calls do not save up shots: fired at 10 s with interval 0.25,
  // the next is due at 10.25. A failed copy below still uses up the interval.
  nextShot_ = Time::time + w->interval;
  Transform* from = muzzle ? muzzle.get() : transform();
  GameObject* shot = Instantiate(w->projectile.get(), from->position(), from->rotation());
  if (!shot) return nullptr;
  // Without a body, or with a kinematic one, the shot is returned with no speed given.
  if (auto* rb = shot->GetComponent<Rigidbody>(); rb && !rb->isKinematic) rb->SetVelocity(from->forward() * w->speed);
  return shot;
}

VZ_REFLECT(FlightWeapon) {
  VZ_FIELD(name);
  VZ_FIELD(projectile);
  VZ_FIELD(interval);
  VZ_FIELD(speed);
}

VZ_REFLECT(FlightWeaponsC) {
  VZ_FIELD(weapons);
  VZ_FIELD(muzzle);
  VZ_FIELD(current);
  t.Op("SwitchWeapon", &FlightWeaponsC::SwitchWeapon);
}

}  // namespace vz
