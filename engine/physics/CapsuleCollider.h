// CapsuleCollider: a capsule of `radius` and full `height` around `center`, along X, Y or Z.
#pragma once
#include "engine/physics/Collider.h"

namespace vz {

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // 0 = X, 1 = Y, 2 = Z

  bool MakeShape(phys::ShapeDesc& out, const Vec3& scale) const override;
};

}  // namespace vz
