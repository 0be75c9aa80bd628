// BoxCollider: its shape.
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/Reflect.h"

namespace vz {

// Halves the absolute size before scaling, as the shape takes half extents: size 2 at scale 3
// reaches 3 units each way.
bool BoxCollider::MakeShape(phys::ShapeDesc& out, const Vec3& scale) const {
  out = phys::ShapeDesc::Box(glm::abs(size) * 0.5f * scale, center * scale);
  return true;
}

VZ_REFLECT(BoxCollider) {
  t.Base<Collider>();
  VZ_FIELD(center).Range(-phys::kMaxOffset, phys::kMaxOffset);
  VZ_FIELD(size).Range(0, phys::kMaxSize);
}

}  // namespace vz
