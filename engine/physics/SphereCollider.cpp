// SphereCollider: its shape.
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace vz {

// Turns the collider's centre and radius into a physics sphere under the object's scale, and
// registers both fields with their ranges for reflection.
bool SphereCollider::MakeShape(phys::ShapeDesc& out, const Vec3& scale) const {
  float r = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  // Written as a negation so that a NaN radius is refused along with zero.
  if (!(r > 0.0f)) return false;
  out = phys::ShapeDesc::Sphere(r, center * scale);
  return true;
}

VZ_REFLECT(SphereCollider) {
  t.Base<Collider>();
  VZ_FIELD(center).Range(-phys::kMaxOffset, phys::kMaxOffset);
  VZ_FIELD(radius).Range(0, phys::kMaxSize);
}

}  // namespace vz
