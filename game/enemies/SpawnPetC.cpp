// The summoning: the old pet's ordinary death, the new pet, its master, the shooter's record of it.
#include "game/enemies/SpawnPetC.h"

#include "engine/core/Log.h"
#include "engine/kits/AIfriendC.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/BulletStatusC.h"
#include "game/hero/StatusC.h"

// The whole summoning runs once, in Start. The shooter comes from the BulletStatusC on this same
// object, and the shooter's AttackTriggerC holds the reference to its current pet. That reference
// links one summoning to the next, and this object destroys itself on both ways out.
void SpawnPetC::Start() {
  vz::GameObject* self = gameObject();
  auto* bullet = GetComponent<BulletStatusC>();
  vz::GameObject* shooter = bullet ? bullet->shooter.get() : nullptr;
  AttackTriggerC* owner = shooter ? shooter->GetComponent<AttackTriggerC>() : nullptr;
  if (!petPrefab || !owner) {
    if (!petPrefab) vz::LogOnce("SpawnPetC.noPet", self->name, ": no pet template: no pet summoned");
    else vz::LogOnce("SpawnPetC.noShooter", self->name, ": no shooter with attacks to follow: no pet summoned");
    vz::Destroy(self);
    return;
  }
  // A pet already being destroyed is left alone, so Death() is not run on it here.
  if (vz::GameObject* old = owner->pet.get(); old && !old->isDestroying()) {
    if (auto* st = old->GetComponent<StatusC>()) st->Death();
    else vz::Destroy(old);
  }
  vz::GameObject* pet =
      vz::Instantiate(petPrefab.get(), transform()->position() + vz::Vec3(0, additionY, 0), shooter->transform()->rotation());
  pet->name = petPrefab->name;
  if (auto* ai = pet->GetComponent<vz::AIfriendC>()) ai->master = shooter;
  else vz::LogOnce("SpawnPetC.noFollow", pet->name, ": the pet has no companion AI: it stays where it appeared");
  // Replaces the old pet's reference, so the next summoning ends this pet.
  owner->pet = pet;
  vz::Destroy(self);
}

VZ_REFLECT(SpawnPetC) {
  VZ_FIELD(petPrefab);
  VZ_FIELD(additionY);
}
