// WheelCollider: a wheel of the rigidbody above it: a suspension ray down its object's -Y from its
// centre, a spring and damper, and a tyre that drives, brakes and grips.
//
// The wheel hangs up to suspensionDistance below `center` and rests at suspensionSpring.targetPosition
// of that travel under the car's weight. Needs a Rigidbody on its object or a parent.
#pragma once
#include "engine/physics/Collider.h"

namespace vz {

struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
};

// Only the stiffness is used: it scales the tyre's grip along or across the wheel.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
};

struct WheelHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 forwardDir{0.0f};
  Vec3 sidewaysDir{0.0f};
  float force = 0.0f;
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
};

class WheelCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float mass = 20.0f;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  float steerAngle = 0.0f;  // degrees, positive to the right

  bool isGrounded() const;
  float rpm() const;
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre and rotation (steer and spin), for its model.
  void GetWorldPose(Vec3& position, Quat& rotation) const;

  int physicsWheel = -1;  // owned by the physics system
};

}  // namespace vz
