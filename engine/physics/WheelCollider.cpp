// WheelCollider: what the wheel reports, from the physics scene's wheel state.
#include "engine/physics/WheelCollider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
// Null when there is no physics system or it returns no state for this wheel; the callers below
// each turn that into their own default.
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
  // In the air or without a state, hit keeps whatever the caller had in it, so read it only after
  // a true result.
  if (!s || !s->grounded) return false;
  // Needs no null check: StateOf gives a state only when there is a current system.
  PhysicsSystem* sys = PhysicsSystem::Current();
  hit.collider = sys->ColliderOf(s->groundUserId, 0);
  hit.point = s->point;
  hit.normal = s->normal;
  hit.forwardDir = s->forward;
  hit.sidewaysDir = s->sideways;
  // This is the suspension's force alone; the tyre's slip is reported separately in the two fields
  // below.
  hit.force = s->suspensionForce;
  hit.forwardSlip = s->forwardSlip;
  hit.sidewaysSlip = s->sidewaysSlip;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  // The simulated pose is used whenever there is a state, whether or not the wheel touches the
  // ground.
  if (const phys::WheelState* s = StateOf(this)) {
    position = s->center;
    rotation = s->rotation;
    return;
  }
  // Without a state the wheel is placed at its configured center, carried to world space by the
  // transform, with the object's own rotation: no suspension travel, steering or spin is added.
  position = transform()->TransformPoint(center);
  rotation = transform()->rotation();
}

VZ_REFLECT(JointSpring) {
  t.Field("spring", &JointSpring::spring);
  t.Field("damper", &JointSpring::damper);
  t.Field("targetPosition", &JointSpring::targetPosition);
}

VZ_REFLECT(WheelFrictionCurve) {
  t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
  t.Field("extremumValue", &WheelFrictionCurve::extremumValue);
  t.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
  t.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
  t.Field("stiffness", &WheelFrictionCurve::stiffness);
}

// The drive inputs motorTorque, brakeTorque and steerAngle are registered beside the setup values,
// while results such as rpm and the ground hit are reached only through the methods above.
VZ_REFLECT(WheelCollider) {
  t.Base<Collider>();
  t.Field("center", &WheelCollider::center);
  t.Field("radius", &WheelCollider::radius);
  t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.Field("mass", &WheelCollider::mass);
  t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
  t.Field("forwardFriction", &WheelCollider::forwardFriction);
  t.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.Field("motorTorque", &WheelCollider::motorTorque);
  t.Field("brakeTorque", &WheelCollider::brakeTorque);
  t.Field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace vz
