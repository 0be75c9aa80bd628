// MeshCollider: a triangle mesh for fixed or kinematic geometry (roads, ramps, terrain pieces).
//
// Content gives `vertices` and `triangles` (three indices each); code may call SetMesh. A mesh under a
// moving (dynamic) rigidbody is refused with a log line: give those boxes, spheres or capsules.
#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace vz {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  // Replaces the mesh; the body is rebuilt at the next physics step.
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

  bool MakeShape(phys::ShapeDesc& out, const Vec3& scale) const override;
  uint32_t shapeVersion() const override;

 private:
  uint32_t version_ = 0;
};

}  // namespace vz
