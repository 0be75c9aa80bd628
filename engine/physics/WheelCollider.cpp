// WheelCollider: what the wheel reports, from the physics scene's wheel state.
#include "engine/physics/WheelCollider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
// Answers questions about a wheel from the state the current physics system holds for it, keeping
// no copy here. Each query goes through StateOf, which gives null when no system is current, and
// then falls back to a neutral answer: not grounded, 0 rpm, no hit, or a pose taken from the
// transform. The reflection blocks list the settings, not the simulated state.
const phys::WheelState* StateOf(const WheelCollider* w) {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->WheelStateOf(w) : nullptr;
}
}  // namespace

bool WheelCollider::isGrounded() const {
  const phys::WheelState* s = StateOf(this);
  return s && s->grounded;
}

float WheelCollider::rpm() const {
  const phys::WheelState* s = StateOf(this);
  return s ? s->rpm : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  const phys::WheelState* s = StateOf(this);
  // On false, hit is left as the caller passed it, so check the result before reading it.
  if (!s || !s->grounded) return false;
  // Needs no null test: StateOf found a state just above, which takes a current system.
  PhysicsSystem* sys = PhysicsSystem::Current();
  hit.collider = sys->ColliderOf(s->groundUserId, 0);
  hit.point = s->point;
  hit.normal = s->normal;
  hit.forwardDir = s->forward;
  hit.sidewaysDir = s->sideways;
  hit.force = s->suspensionForce;
  hit.forwardSlip = s->forwardSlip;
  hit.sidewaysSlip = s->sidewaysSlip;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (const phys::WheelState* s = StateOf(this)) {
    position = s->center;
    rotation = s->rotation;
    return;
  }
  // With no simulated state, the wheel sits at its unsprung centre, without steer or spin.
  position = transform()->TransformPoint(center);
  rotation = transform()->rotation();
}

VZ_REFLECT(JointSpring) {
  VZ_FIELD(spring);
  VZ_FIELD(damper);
  VZ_FIELD(targetPosition);
}

VZ_REFLECT(WheelFrictionCurve) {
  VZ_FIELD(extremumSlip);
  VZ_FIELD(extremumValue);
  VZ_FIELD(asymptoteSlip);
  VZ_FIELD(asymptoteValue);
  VZ_FIELD(stiffness);
}

VZ_REFLECT(WheelCollider) {
  t.Base<Collider>();
  VZ_FIELD(center).Range(-phys::kMaxOffset, phys::kMaxOffset);
  VZ_FIELD(radius).Range(0, phys::kMaxSize);
  VZ_FIELD(suspensionDistance).Range(0, phys::kMaxSize);
  VZ_FIELD(mass).Range(0, phys::kMaxMass);
  VZ_FIELD(suspensionSpring);
  VZ_FIELD(forwardFriction);
  VZ_FIELD(sidewaysFriction);
  VZ_FIELD(motorTorque);
  VZ_FIELD(brakeTorque);
  VZ_FIELD(steerAngle);
}

}  // namespace vz
