// The projectile mover: straight flight, a lifetime, and one hit effect where it meets a wall.
#include "game/hero/BulletShotC.h"

#include "engine/core/Time.h"
#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/BulletStatusC.h"

void BulletShotC::Start() {
  // The damage object's effect replaces the one set here, even when it is unset.
  if (auto* b = GetComponent<BulletStatusC>()) hitEffect = b->hitEffect;
  vz::kits::MakeKinematic(gameObject());
  // Ends a shot that meets no wall; at the default speed of 20 for 1 s it flies about 20 units.
  vz::Destroy(gameObject(), duration);
}

void BulletShotC::Update() {
  if (ended_) return;
  vz::Transform* t = transform();
  t->SetPosition(t->position() + t->rotation() * relativeDirection * Speed * vz::Time::deltaTime);
}

void BulletShotC::Touched(vz::GameObject* other) {
  // Characters are left to BulletStatusC; only walls stop the flight here.
  if (ended_ || !other || !other->CompareTag("Wall")) return;
  // Set first, so a second collider can't spawn another effect.
  ended_ = true;
  if (hitEffect) vz::Instantiate(hitEffect.get(), transform()->position(), transform()->rotation());
  vz::Destroy(gameObject());
}

void BulletShotC::OnTriggerEnter(vz::Collider& other) { Touched(vz::kits::ObjectOf(other)); }

VZ_REFLECT(BulletShotC) {
  VZ_FIELD(Speed);
  VZ_FIELD(relativeDirection);
  VZ_FIELD(duration);
  VZ_FIELD(shooterTag);
  VZ_FIELD(hitEffect);
}
