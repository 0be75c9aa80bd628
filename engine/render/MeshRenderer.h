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

  // Keeps the shape in the renderer as an object (in its spatial grid) and updates it only when the
  // transform or a field changed since the last frame: a still city costs a comparison a frame.
  void Draw(gfx::RenderSystem& system) override;
  void Withdraw(gfx::RenderSystem& system) override;
  void OnEnable() override { Track(); }
  void OnDestroy() override;
  // The renderer's object for this component while it is drawn (0 before its first frame or when off).
  gfx::ObjectId object() const { return object_; }

 private:
  // What the kept object was made from: fields are public, so a change shows only by comparison.
  struct Made {
    gfx::Shape mesh;
    Vec3 size, center;
    Color color, emissive;
    float alpha;
    bool additive, windows, flatShaded, unlit, castShadows, receiveShadows;
    int layer;
    gfx::MeshId customId;
    uint64_t version;
    bool operator==(const Made&) const = default;
  };
  Made Current() const;

  std::shared_ptr<const gfx::MeshData> custom_;
  gfx::MeshId customId_ = 0;
  bool customDirty_ = false;
  gfx::ObjectId object_ = 0;
  Made made_{};
};

}  // namespace vz
