// Rigidbody: makes its object (and the colliders on it and its children) move by physics.
//
// Fields are read at every physics step, so content and code may change them any time. A dynamic
// body's pose is written to the transform after each step; moving the transform yourself teleports
// it (a kinematic one is carried there through the step, pushing what is in the way).
#pragma once
#include "engine/physics/Physics.h"

namespace vz {

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  Vec3 centerOfMass{0.0f};  // in the object's space; lower it for cars

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  // The body's pose (after the last step; the transform follows it).
  Vec3 position() const;
  Quat rotation() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  // Nothing beyond radius; inside it the force falls off linearly with the distance to the body.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Kinematic bodies get there during the next step; others are moved at once.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  int physicsRecord = -1;  // owned by the physics system
};

}  // namespace vz
