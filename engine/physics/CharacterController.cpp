// CharacterController: moves through the physics system, which also calls OnControllerColliderHit.
#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Passes motion to the current physics system and reads ground state and collision flags back by
// body; with no system these read as false and zero. SimpleMove builds on Move and carries its
// fall speed from call to call.
uint32_t CharacterController::Move(const Vec3& motion) {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) {
    LogOnce("physics-no-system", "physics: no physics system in this world; character controllers do not move");
    return CollisionFlags::None;
  }
  return s->MoveController(this, motion);
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  float dt = Time::deltaTime;
  PhysicsSystem* s = PhysicsSystem::Current();
  float g = s ? s->scene().Gravity().y : -9.81f;
  // Grounded here is the result of the previous move. Zero fall speed does not lose the ground,
  // since a move that does not rise still probes just below; in the air, -9.81 over 0.1 s adds
  // -0.981.
  fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + g * dt;
  // The y of speed is ignored.
  Move(Vec3(speed.x, 0.0f, speed.z) * dt + Vec3(0, fallSpeed_ * dt, 0));
  return isGrounded();
}

bool CharacterController::isGrounded() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s && s->scene().IsGrounded(s->BodyOf(this));
}

uint32_t CharacterController::collisionFlags() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->scene().LastCollisionFlags(s->BodyOf(this)) : 0u;
}

VZ_REFLECT(CharacterController) {
  t.Base<Collider>();
  VZ_FIELD(radius).Range(0, phys::kMaxSize);
  VZ_FIELD(height).Range(0, phys::kMaxSize);
  VZ_FIELD(center).Range(-phys::kMaxOffset, phys::kMaxOffset);
  VZ_FIELD(slopeLimit);
  VZ_FIELD(stepOffset).Range(0, phys::kMaxSize);
  VZ_FIELD(skinWidth).Range(0, phys::kMaxSize);
  VZ_FIELD(minMoveDistance);
}

}  // namespace vz
