// SphereCollider: a ball of `radius` around `center`; the largest scale axis scales the radius.
#pragma once
#include "engine/physics/Collider.h"

namespace vz {

class SphereCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  bool MakeShape(phys::ShapeDesc& out, const Vec3& scale) const override;
};

}  // namespace vz
