// MeshRenderer: draws a built-in shape (or a mesh built in code) at its object, in a colour and a look.
#pragma once
#include <memory>

#include "engine/render/RenderSystem.h"

namespace vz {

class MeshRenderer : public RenderComponent {
 public:
  gfx::Shape mesh = gfx::Shape::Box;
  Vec3 size{1, 1, 1};    // of the shape in the object's space, before the transform's scale
  Vec3 center{0, 0, 0};  // offset of the shape in the object's space
  Color color = Color::White();
  Color emissive = Color::Black();
  float alpha = 1.0f;     // below 1 the mesh is see-through, drawn after the opaque ones
  bool additive = false;  // glows: adds its colour instead of covering
  bool windows = false;   // facade windows on the walls (buildings)
  bool flatShaded = true;
  bool unlit = false;
  bool castShadows = true;
  bool receiveShadows = true;

  // A mesh built in code (a merged block of streets) drawn instead of the shape while set; null clears it.
  void SetCustomMesh(std::shared_ptr<const gfx::MeshData> data);
  bool hasCustomMesh() const { return bool(custom_); }
  // The shape's model matrix this frame (world transform, centre and size).
  Mat4 ModelMatrix() const;
  uint32_t LayerMask() const;

  void Draw(gfx::RenderSystem& system) override;
  void OnEnable() override { Track(); }
  void OnDestroy() override;

 private:
  std::shared_ptr<const gfx::MeshData> custom_;
  gfx::MeshId customId_ = 0;
  bool customDirty_ = false;
};

}  // namespace vz
