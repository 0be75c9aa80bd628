// Procedural low-poly meshes and a builder that merges many transformed parts into one static mesh.
#pragma once
#include "engine/render/RenderTypes.h"

namespace vz::gfx::mesh {

// Unit shapes as described by Shape; segments is the number of sides around the axis.
MeshData Box(const Vec3& size = Vec3(1));
MeshData Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12, bool caps = true);
MeshData Plane(float width = 1.0f, float depth = 1.0f);
MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 10);
// The unit-size mesh of a shape.
MeshData ForShape(Shape s);

// Bounding sphere around the vertices (centre of the box around them).
void Bounds(const MeshData& m, Vec3& centre, float& radius);

// Appends transformed copies of parts, each with its own colour, into one mesh: a city block of
// streets, kerbs and lane marks becomes a single draw.
class MeshBuilder {
 public:
  void Add(const MeshData& part, const Mat4& transform, const Color& colour = Color::White());
  // A box with its centre at centre.
  void AddBox(const Vec3& centre, const Vec3& size, const Color& colour, float yawDegrees = 0);
  const MeshData& Data() const { return data_; }
  MeshData Take() { return std::move(data_); }
  bool Empty() const { return data_.indices.empty(); }

 private:
  MeshData data_;
};

}  // namespace vz::gfx::mesh
