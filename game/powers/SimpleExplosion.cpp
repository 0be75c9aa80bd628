// The shock wave: one explosion force on each body in range; it deals no damage of its own.
#include "game/powers/SimpleExplosion.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

void SimpleExplosion::launchExplosion() {
  vz::Vec3 centre = transform()->position();
  static thread_local std::vector<vz::Collider*> found;
  static thread_local std::vector<vz::Rigidbody*> pushed;
  vz::Physics::OverlapSphereNonAlloc(centre, radius, found);
  pushed.clear();
  for (vz::Collider* c : found) {
    vz::Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    // A body with several colliders in range takes the wave once.
    if (!rb || std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
    pushed.push_back(rb);
    rb->AddExplosionForce(power, centre, radius, kUpwardsModifier);
  }
  lastPushed = int(pushed.size());
  if (deathEffect) {
    if (vz::GameObject* fx = vz::Instantiate(deathEffect.get(), centre, transform()->rotation(), nullptr)) vz::Destroy(fx, 0.5f);
    if (effectSound)
      if (auto* a = GetComponent<vz::AudioSource>()) a->PlayOneShot(effectSound, 0.9f);
  }
}

VZ_REFLECT(SimpleExplosion) {
  VZ_FIELD(radius);
  VZ_FIELD(power);
  VZ_FIELD(deathEffect);
  VZ_FIELD(effectSound);
  VZ_FIELD(lastPushed);
  t.Op("launchExplosion", &SimpleExplosion::launchExplosion);
}
