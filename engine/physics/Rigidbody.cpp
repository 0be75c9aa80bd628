// Rigidbody: its calls, each reaching the body the physics system built for it.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {

// The system and the body, or nothing (logged once) when there is none yet.
struct Target {
  PhysicsSystem* system = nullptr;
  phys::BodyId body{};
  // Both halves are needed: a system can be running while it has no body for this rigidbody.
  explicit operator bool() const { return system && body; }
};

// Looks everything up afresh on each call and keeps nothing in the rigidbody, so a body replaced
// between two calls is picked up by the next one. Callers must test the result before touching
// system, which may be null.
Target Find(const Rigidbody* rb) {
  Target t;
  t.system = PhysicsSystem::Current();
  if (!t.system) {
    LogOnce("physics-no-system", "physics: no physics system in this world; rigidbodies do nothing");
    return t;
  }
  t.body = t.system->BodyOf(rb);
  return t;
}

}  // namespace

void Rigidbody::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) {
    s->RigidbodyEnabled(this);
  } else {
    // Same key as in Find, so whichever of the two runs first does the logging.
    LogOnce("physics-no-system", "physics: no physics system in this world; rigidbodies do nothing");
  }
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->RigidbodyDisabled(this);
}

Vec3 Rigidbody::velocity() const {
  Target t = Find(this);
  // Zero also stands for "no body", so a caller can't tell that from a body at rest.
  return t ? t.system->scene().LinearVelocity(t.body) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (Target t = Find(this)) t.system->scene().SetLinearVelocity(t.body, v);
}

Vec3 Rigidbody::angularVelocity() const {
  Target t = Find(this);
  return t ? t.system->scene().AngularVelocity(t.body) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (Target t = Find(this)) t.system->scene().SetAngularVelocity(t.body, w);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  Target t = Find(this);
  return t ? t.system->scene().PointVelocity(t.body, p) : Vec3(0);
}

Vec3 Rigidbody::position() const {
  Target t = Find(this);
  // Without a body the transform answers, so the result is still a usable pose rather than the
  // origin.
  return t ? t.system->scene().GetPose(t.body).position : transform()->position();
}

Quat Rigidbody::rotation() const {
  Target t = Find(this);
  return t ? t.system->scene().GetPose(t.body).rotation : transform()->rotation();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (Target t = Find(this)) t.system->scene().AddForce(t.body, f, mode);
}

// Turns the force from the body's space to world space, then takes the AddForce path: with the
// body half a turn about Y, (0, 0, 10) is applied as (0, 0, -10). Without a body, rotation() falls
// back to the transform and AddForce then drops the force.
void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (Target t = Find(this)) t.system->scene().AddTorque(t.body, torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  if (Target t = Find(this)) t.system->scene().AddForceAtPosition(t.body, f, p, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& p, float radius, float upwardsModifier, ForceMode mode) {
  if (Target t = Find(this)) t.system->scene().AddExplosionForce(t.body, force, p, radius, upwardsModifier, mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
  Target t = Find(this);
  // With no body the call is dropped whole: the transform stays where it is too.
  if (!t) return;
  t.system->scene().MovePosition(t.body, p);
  if (isKinematic) {
    // The transform is left alone here, since the body only travels to p during the next step; the
    // system is told that a move is pending.
    t.system->NoteKinematicMove(this);
  } else {
    transform()->SetPosition(p);  // a dynamic body goes there at once, and so does its object
  }
}

void Rigidbody::MoveRotation(const Quat& q) {
  Target t = Find(this);
  if (!t) return;
  t.system->scene().MoveRotation(t.body, q);
  if (isKinematic) {
    t.system->NoteKinematicMove(this);
  } else {
    // Writes only the rotation, as MovePosition writes only the position, so the two can be called
    // in either order.
    transform()->SetRotation(q);
  }
}

void Rigidbody::Sleep() {
  if (Target t = Find(this)) t.system->scene().Sleep(t.body);
}

void Rigidbody::WakeUp() {
  if (Target t = Find(this)) t.system->scene().WakeUp(t.body);
}

bool Rigidbody::IsSleeping() const {
  Target t = Find(this);
  // False without a body as well; the && also keeps a null system from being dereferenced.
  return t && t.system->scene().IsSleeping(t.body);
}

VZ_ENUM(CollisionDetectionMode, {{"Discrete", CollisionDetectionMode::Discrete},
                                 {"Continuous", CollisionDetectionMode::Continuous},
                                 {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
                                 {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});

// physicsRecord is left out because it is the physics system's own bookkeeping, not a setting.
VZ_REFLECT(Rigidbody) {
  VZ_FIELD(mass).Range(0, phys::kMaxMass);
  // Both drags share the upper bound of mass, so changing kMaxMass shifts all three ranges.
  VZ_FIELD(drag).Range(0, phys::kMaxMass);
  VZ_FIELD(angularDrag).Range(0, phys::kMaxMass);
  VZ_FIELD(useGravity);
  VZ_FIELD(isKinematic);
  VZ_FIELD(constraints);
  VZ_FIELD(collisionDetectionMode);
  VZ_FIELD(centerOfMass).Range(-phys::kMaxOffset, phys::kMaxOffset);
  // t comes from VZ_REFLECT here and is not a Target as in the methods above.
  t.Op("Sleep", &Rigidbody::Sleep);
  t.Op("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace vz
