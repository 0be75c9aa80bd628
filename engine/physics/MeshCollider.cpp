// MeshCollider: its triangles, checked before they reach the physics scene.
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<int> t) {
  vertices = std::move(v);
  triangles = std::move(t);
  // The new count is how shapeVersion() shows that the mesh changed. Writing to the public vectors
  // directly doesn't raise it.
  ++version_;
}

uint32_t MeshCollider::shapeVersion() const { return version_; }

bool MeshCollider::MakeShape(phys::ShapeDesc& out, const Vec3& scale) const {
  // The size test is needed for an empty mesh, since 0 % 3 is 0 and would pass the second test; 7
  // indices fail on the remainder.
  if (triangles.size() < 3 || triangles.size() % 3 != 0) {
    LogOnce("physics-mesh-bad-" + std::to_string(instanceId()), "physics: MeshCollider on \"", gameObject()->name,
            "\" needs triangles in threes (has ", triangles.size(), " indices); it is left out");
    return false;
  }
  std::vector<uint32_t> indices;
  indices.reserve(triangles.size());
  for (int i : triangles) {
    // With 4 vertices the valid indices are 0 to 3. One bad index refuses the whole mesh, and out
    // is left untouched.
    if (i < 0 || size_t(i) >= vertices.size()) {
      LogOnce("physics-mesh-index-" + std::to_string(instanceId()), "physics: MeshCollider on \"", gameObject()->name,
              "\" has index ", i, " with ", vertices.size(), " vertices; it is left out");
      return false;
    }
    indices.push_back(uint32_t(i));
  }
  // Scaling goes into a copy, so the stored vertices stay unscaled and repeated calls don't
  // compound the scale.
  std::vector<Vec3> scaled;
  scaled.reserve(vertices.size());
  for (const Vec3& v : vertices) scaled.push_back(v * scale);
  out = phys::ShapeDesc::Mesh(std::move(scaled), std::move(indices));
  return true;
}

VZ_REFLECT(MeshCollider) {
  t.Base<Collider>();
  VZ_FIELD(vertices);
  VZ_FIELD(triangles);
}

}  // namespace vz
