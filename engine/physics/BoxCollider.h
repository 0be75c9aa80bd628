// BoxCollider: a box of `size` around `center`, in its object's space.
#pragma once
#include "engine/physics/Collider.h"

namespace vz {

class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  bool MakeShape(phys::ShapeDesc& out, const Vec3& scale) const override;
};

}  // namespace vz
