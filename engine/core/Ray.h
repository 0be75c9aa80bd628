// A ray: an origin and a unit direction (camera picking, aiming, physics queries).
#pragma once
#include "engine/core/Math.h"

namespace vz {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vz
