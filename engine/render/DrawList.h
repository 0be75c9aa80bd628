// Internal to the renderer: what the CPU side hands the GL backend for one camera (culled, sorted, batched).
#pragma once
#include <vector>

#include "engine/render/RenderTypes.h"

namespace vz::gfx {

// Per-instance data of an instanced draw: model matrix columns and tint. The matrix's bottom row (m0.w,
// m1.w, m2.w) carries the instance's emissive colour instead of its constant 0 0 0.
struct InstanceData {
  Vec4 m0, m1, m2, m3;
  Vec4 tint;
};
static_assert(sizeof(InstanceData) == 80);

// A run of instances sharing mesh and material: one draw call.
struct Batch {
  MeshId mesh;
  MaterialId material;
  uint32_t first;
  uint32_t count;
};

struct LineVertex {
  Vec3 position;
  uint32_t colour;
};

// A billboard: position and size, colour with alpha, then rotation (radians), kind, flat-on-ground, seed.
struct EffectInstance {
  Vec4 positionSize;
  Vec4 colour;
  Vec4 params;
};

struct CameraPass {
  int targetWidth = 0, targetHeight = 0;
  Viewport viewport;
  Mat4 view{1}, projection{1}, viewProjection{1};
  Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  bool orthographic = false;
  float farClip = 0;  // the far plane's distance (0: unknown)
  ClearMode clear = ClearMode::ColourAndDepth;
  bool sky = true;
  Color clearColour;
  bool fog = true;
  bool drawShadowMap = false;  // this pass renders the frame's shadow map first
  bool useShadows = false;
  Mat4 lightViewProjection{1};
  std::vector<InstanceData> instances;
  std::vector<Batch> shadow, opaque, transparent;
  std::vector<LineVertex> lineTriangles;
  std::vector<EffectInstance> alphaEffects, additiveEffects;
};

inline constexpr int kShadowMapSize = 1024;
// A receiver looks the map up this many texels off its surface where the sun grazes it, and this much
// nearer the sun (more on slopes): enough for the map's steps, far less than a limb is thick.
inline constexpr float kShadowNormalOffsetTexels = 1.0f;
inline constexpr float kShadowBiasMetres = 0.03f;

}  // namespace vz::gfx
