// The damage object: a hit fixed at creation, applied through the target's status on first contact.
#include "game/hero/BulletStatusC.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/DamagePopupC.h"
#include "game/hero/EnemyHealthBarC.h"
#include "game/hero/HitStopC.h"
#include "engine/kits/KitPhysics.h"
#include "game/hero/StatusC.h"
#include "game/hero/HeroLinks.h"

namespace {
// Equal or reversed bounds give lo, so a fixed damage needs no special case.
int RangeOrLow(int lo, int hi) { return hi > lo ? vz::Random::Range(lo, hi) : lo; }
}  // namespace

void BulletStatusC::Setting(int atk, int matk, const std::string& tag, vz::GameObject* shooterObject) {
  shooterTag = tag;
  shooter = shooterObject;
  playerAttack = AttackType == 0 ? atk : matk;
  // Attack 30 with a base roll of 15 and a variance roll of 110 gives 45 * 110 / 100 = 49, the
  // fraction being cut off. The product is computed in 64 bits so that large values don't overflow
  // before the division.
  int r1 = RangeOrLow(damage, damageMax);
  int r2 = RangeOrLow(100 - variance, 100 + variance);
  totalDamage = int((long long)(playerAttack + r1) * r2 / 100);
}

// Any other shooter tag hurts nobody, and characters of the same side never hurt each other.
bool BulletStatusC::Opposes(const std::string& tag, const std::string& targetTag) {
  if (tag == "Player") return targetTag == "Enemy";
  if (tag == "Enemy") return targetTag == "Player" || targetTag == "Ally";
  return false;
}

bool BulletStatusC::Contact(vz::GameObject* other) {
  if (spent_ || !other || isDestroying() || gameObject()->isDestroying()) return false;
  // The tag is read from the touched object itself, while the status may sit on a parent. A child
  // collider therefore needs the right tag of its own.
  if (!Opposes(shooterTag, other->tag)) return false;
  StatusC* status = other->GetComponentInParent<StatusC>();
  if (!status) return false;
  vz::GameObject* target = status->gameObject();
  // The status decides the outcome and returns the text for the popup.
  std::string shown = AttackType == 0 ? status->OnDamage(totalDamage, element) : status->OnMagicDamage(totalDamage, element);
  vz::Vec3 at = target->transform()->position();
  if (Popup) {
    vz::GameObject* popup = vz::Instantiate(Popup.get(), at, vz::Quat(1, 0, 0, 0));
    if (auto* p = popup->GetComponent<DamagePopupC>()) {
      p->text = shown;
      p->Over(target);
    }
  }
  if (shooterTag == "Player") {
    HitStopC::Landed(hitStop);
    // The health display belongs to the shooter, and it is given the health as it stands after the
    // damage call.
    if (shooter)
      if (auto* display = shooter->GetComponent<EnemyHealthBarC>())
        display->ShowTarget(target->name, status->health, status->maxHealth);
    if (vz::Component* fire = herolinks::CatchFireC.On(gameObject()))
      herolinks::CatchFireC_catchFire.Call(fire, vz::Arg::Object(target));
  }
  if (hitEffect) vz::Instantiate(hitEffect.get(), transform()->position(), transform()->rotation());
  if (flinch) {
    // Points away from the damage object, so the target is pushed off from the hit.
    vz::Vec3 d = at - transform()->position();
    target->SendMessage("Flinch", vz::Arg::Vector(vz::Normalized(d)));
  }
  // A penetrating object stays alive and can go on to hit others.
  if (!penetrate) {
    spent_ = true;
    vz::Destroy(gameObject());
  }
  return true;
}

void BulletStatusC::OnTriggerEnter(vz::Collider& other) { Contact(vz::kits::ObjectOf(other)); }

VZ_REFLECT(BulletStatusC) {
  VZ_FIELD(damage);
  VZ_FIELD(damageMax);
  VZ_FIELD(playerAttack);
  VZ_FIELD(totalDamage);
  VZ_FIELD(variance);
  VZ_FIELD(shooterTag);
  VZ_FIELD(shooter);
  VZ_FIELD(Popup);
  VZ_FIELD(hitEffect);
  VZ_FIELD(flinch);
  VZ_FIELD(penetrate);
  VZ_FIELD(hitStop);
  VZ_FIELD(AttackType);
  VZ_FIELD(element);
}
