// CharacterController: a capsule that walks: Move slides it along what it meets, climbs steps and
// slopes up to its limits and tells whether it stands on something.
//
// Its own collider: trigger zones see it, rays hit it, rigidbodies bump into it. It is not pushed by
// physics and does not push; OnControllerColliderHit reports what each Move touched, for scripts to
// push things themselves.
#pragma once
#include "engine/physics/Collider.h"

namespace vz {

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // caps included
  Vec3 center{0.0f};
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.001f;

  // Moves by motion now; returns CollisionFlags bits and calls OnControllerColliderHit on this object.
  uint32_t Move(const Vec3& motion);
  // Moves at speed (units per second, the frame's time), falling under gravity; returns isGrounded.
  bool SimpleMove(const Vec3& speed);
  bool isGrounded() const;
  uint32_t collisionFlags() const;
  // What the last Move did, per second of the frame it was in.
  Vec3 velocity() const { return velocity_; }

 private:
  friend class PhysicsSystem;
  Vec3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;
};

}  // namespace vz
