// The hazard zone's damage: element 0 through the hero's status (defence and dodge apply).
#include "game/world/DamageAreaC.h"

#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/StatusC.h"

void DamageAreaC::Entered(vz::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (auto* st = other->GetComponent<StatusC>()) st->OnDamage(damage, 0);
}

void DamageAreaC::OnTriggerEnter(vz::Collider& other) { Entered(vz::kits::ObjectOf(other)); }

VZ_REFLECT(DamageAreaC) { VZ_FIELD(damage); }
