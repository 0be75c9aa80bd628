// MeshRenderer: a shape or code-built mesh submitted each frame with a shared look material and a tint.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Turns the component's public fields into one object kept in the renderer, touched again only
// when a snapshot of them changes. A code-built mesh is just stored and flagged here; the next
// Draw uploads it. Withdraw drops the object but keeps the mesh, and OnDestroy releases both.
void MeshRenderer::SetCustomMesh(std::shared_ptr<const gfx::MeshData> data) {
  custom_ = std::move(data);
  customDirty_ = true;
}

// Size applies before centre, so the offset is not scaled by it: size 2 with centre y = 1 puts a
// unit box's top at 0.5 * 2 + 1 = 2.
Mat4 MeshRenderer::ModelMatrix() const { return glm::scale(glm::translate(transform()->localToWorldMatrix(), center), size); }

uint32_t MeshRenderer::LayerMask() const {
  // Layer 3 gives 8; a layer outside 0..31 falls back to bit 0, as shifting by it would be
  // undefined.
  int l = gameObject()->layer;
  return l >= 0 && l < 32 ? (1u << l) : 1u;
}

MeshRenderer::Made MeshRenderer::Current() const {
  // The order must match Made's members. A new field that affects drawing belongs in both, or Draw
  // will miss its changes.
  return Made{mesh,
              size,
              center,
              color,
              emissive,
              alpha,
              additive,
              windows,
              flatShaded,
              unlit,
              castShadows,
              receiveShadows,
              gameObject()->layer,
              customId_,
              transform()->version()};
}

void MeshRenderer::Draw(gfx::RenderSystem& system) {
  gfx::Renderer& r = system.renderer();
  // Mesh ids are not reused, so a replaced mesh changes customId_ and with it the snapshot below,
  // even when no field changed.
  if (customDirty_) {
    customDirty_ = false;
    if (customId_) r.DestroyMesh(customId_);
    customId_ = 0;
    if (custom_) {
      customId_ = r.CreateMesh(*custom_, name());
      if (!customId_) LogWarning("MeshRenderer on ", transform()->Path(), ": the custom mesh was refused; drawing the shape");
    }
  }
  Made now = Current();
  if (object_ && now == made_) return;
  gfx::MeshId id = r.ShapeMesh(mesh);
  if (custom_ && customId_) id = customId_;
  if (!id) {
    LogOnce(Str("meshrenderer.shape.", int(mesh)), "MeshRenderer: unknown shape ", int(mesh), "; drawn as a box");
    id = r.ShapeMesh(gfx::Shape::Box);
  }
  // The two alphas multiply: 0.5 and 0.5 give 0.25, hence Alpha blending unless additive is set.
  float a = Clamp01(alpha) * color.a;
  gfx::RenderSystem::Look look;
  look.blend = additive ? gfx::BlendMode::Additive : (a < 0.999f ? gfx::BlendMode::Alpha : gfx::BlendMode::Opaque);
  look.flatShaded = flatShaded;
  look.unlit = unlit;
  look.receiveShadows = receiveShadows;
  look.windows = windows;
  gfx::DrawItem d;
  d.mesh = id;
  d.material = system.MaterialFor(look);
  d.model = ModelMatrix();
  d.tint = Color(color.r, color.g, color.b, a);
  d.emissive = emissive;  // per item, so glowing props share their look's draw
  d.layerMask = LayerMask();
  d.castsShadow = castShadows && look.blend == gfx::BlendMode::Opaque;
  // A failed update falls through to a new object; if that yields 0, the next Draw tries again.
  if (!object_ || !r.UpdateObject(object_, d)) object_ = system.CreateObject(d);
  made_ = now;
}

void MeshRenderer::Withdraw(gfx::RenderSystem& system) {
  if (object_) system.DestroyObject(object_);
  object_ = 0;
}

void MeshRenderer::OnDestroy() {
  gfx::RenderSystem* rs = gfx::RenderSystem::Current();
  if (rs && object_) rs->DestroyObject(object_);
  object_ = 0;
  if (!customId_) return;
  if (rs) rs->renderer().DestroyMesh(customId_);
  customId_ = 0;
}

VZ_ENUM(gfx::Shape, {{"Box", gfx::Shape::Box},
                     {"Sphere", gfx::Shape::Sphere},
                     {"Capsule", gfx::Shape::Capsule},
                     {"Cylinder", gfx::Shape::Cylinder},
                     {"Plane", gfx::Shape::Plane},
                     {"Cone", gfx::Shape::Cone}});

VZ_REFLECT_NAMED(MeshRenderer, "MeshRenderer") {
  VZ_FIELD(mesh);
  VZ_FIELD(size);
  VZ_FIELD(center);
  VZ_FIELD(color);
  VZ_FIELD(emissive);
  VZ_FIELD(alpha);
  VZ_FIELD(additive);
  VZ_FIELD(windows);
  VZ_FIELD(flatShaded);
  VZ_FIELD(unlit);
  VZ_FIELD(castShadows);
  VZ_FIELD(receiveShadows);
}

}  // namespace vz
