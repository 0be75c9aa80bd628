// Collider: registering with the physics system, and what a collider can answer about itself.
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
// Tells the current physics system when a collider goes on or off, and has it answer the
// collider's queries. With no system, enabling only logs, the rigidbody is null and the closest
// point is the point asked about.
PhysicsSystem* System(const Component* c) {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) {
    LogOnce("physics-no-system", "physics: no physics system in this world; \"", c->gameObject()->name,
            "\" and every other collider do nothing");
  }
  return s;
}
}  // namespace

void Collider::OnEnable() {
  if (PhysicsSystem* s = System(this)) s->ColliderEnabled(this);
}

void Collider::OnDisable() {
  // Asks for the system directly, so disabling without one logs nothing.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->ColliderDisabled(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) return nullptr;
  // Pending work is handled before the lookup, so the answer takes it into account.
  s->ProcessPending();
  return s->AttachedRigidbody(this);
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) return p;
  s->PrepareQuery();
  Vec3 closest = p;
  s->scene().ClosestPoint(s->BodyOf(this), p, &closest, nullptr);
  return closest;
}

VZ_REFLECT(Collider) {
  VZ_FIELD(isTrigger);
  VZ_FIELD(friction);
  VZ_FIELD(bounciness);
}

}  // namespace vz
