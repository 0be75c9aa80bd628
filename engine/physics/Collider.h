// Collider: the base of every shape that takes part in physics, with the trigger switch and surface.
//
// A collider joins the nearest Rigidbody above it (on its object or a parent): solid ones become part
// of that body, triggers follow it as zones of their own. Without a rigidbody it is a fixed part of the
// world; one that is moved anyway (or sits under a character controller) follows its object.
#pragma once
#include <cstdint>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace vz {

class Collider : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.6f;    // combined by product with the other side's
  float bounciness = 0.0f;  // 0..1

  // The rigidbody this collider belongs to or follows; nullptr for a fixed one.
  Rigidbody* attachedRigidbody() const;
  // The nearest point of this collider's body to p (p itself inside it).
  Vec3 ClosestPoint(const Vec3& p) const;

  void OnEnable() override;
  void OnDisable() override;

  // ---- for the physics system ----
  // This collider's shape in its own object's space, sizes scaled by that object's scale. False for
  // colliders that are not shapes of a body (character controllers, wheels).
  virtual bool MakeShape(phys::ShapeDesc& out, const Vec3& scale) const { return false; }
  // A number that changes whenever MakeShape would give something else (for change detection
  // beyond the plain fields the system compares itself).
  virtual uint32_t shapeVersion() const { return 0; }
  int physicsRecord = -1;  // owned by the physics system
};

}  // namespace vz
