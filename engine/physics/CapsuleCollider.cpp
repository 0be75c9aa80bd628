// CapsuleCollider: its shape, turned onto its axis.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Turns radius, height and direction into a capsule description. The axis is settled first,
// because it picks the scale component for the height and the two that compete for the radius.
bool CapsuleCollider::MakeShape(phys::ShapeDesc& out, const Vec3& scale) const {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    LogOnce("physics-capsule-direction", "physics: CapsuleCollider on \"", gameObject()->name, "\" has direction ", direction,
            " (0, 1 or 2 for X, Y, Z); using Y");
    axis = 1;
  }
  // The larger cross scale wins, keeping the section round: along Y with scale (2, 1, 3), radius
  // 0.5 becomes 1.5.
  float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
  float r = std::fabs(radius) * across;
  float h = std::fabs(height) * scale[axis];
  // The negated test refuses a NaN radius as well as zero.
  if (!(r > 0.0f)) return false;
  // The shape's own axis is Y; turn it onto X or Z.
  Quat turn = axis == 0   ? glm::angleAxis(glm::radians(-90.0f), Vec3(0, 0, 1))
              : axis == 2 ? glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0))
                          : phys::kIdentity;
  out = phys::ShapeDesc::Capsule(r, h, center * scale, turn);
  return true;
}

VZ_REFLECT(CapsuleCollider) {
  t.Base<Collider>();
  VZ_FIELD(center).Range(-phys::kMaxOffset, phys::kMaxOffset);
  VZ_FIELD(radius).Range(0, phys::kMaxSize);
  VZ_FIELD(height).Range(0, phys::kMaxSize);
  VZ_FIELD(direction);
}

}  // namespace vz
