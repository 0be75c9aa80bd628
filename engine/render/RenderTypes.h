// Plain data the renderer takes: meshes, materials, light and fog, cameras, effects and frame statistics.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vz::gfx {

using MeshId = uint32_t;      // 0 is "no mesh"
using MaterialId = uint32_t;  // 0 is the default white material
using TextureId = uint32_t;   // 0 is "no texture"
using ObjectId = uint32_t;    // 0 is "no object"; a kept object drawn every frame until destroyed

// One vertex of a mesh. The colour is multiplied into the material colour, so merged meshes can colour
// their parts without extra materials.
struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  uint32_t colour = 0xffffffffu;  // RGBA8, red in the low byte
  Vec2 uv{0};
};

// Packs a colour into a vertex colour (clamped to 0..1).
uint32_t PackColor(const Color& c);
Color UnpackColor(uint32_t rgba);

// Triangles (counter-clockwise from outside) with indices into vertices.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  size_t TriangleCount() const { return indices.size() / 3; }
};

// The built-in shapes, each of unit size around the origin: box 1x1x1, sphere of diameter 1, capsule of
// diameter 1 and height 2, cylinder of diameter 1 and height 2, plane 1x1 facing +Y, cone of base
// diameter 1 and height 1 (base at y = -0.5). Scale the model matrix for other sizes.
enum class Shape : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone, Count };
const char* ShapeName(Shape s);
// Parses "Box", "sphere", ... (any case); false when unknown.
bool ShapeFromName(std::string_view name, Shape& out);

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// Facade windows drawn by the shader from the object's own position, so buildings need no textures.
// Columns are fitted to each wall of a scaled box so no window is cut at a corner.
struct WindowPattern {
  Vec2 cell{2.6f, 3.2f};   // metres per window column and per storey
  Vec2 size{0.5f, 0.55f};  // glass share of a cell, across and up
  Color glass{0.30f, 0.40f, 0.52f, 1};
  Color lit{1.0f, 0.84f, 0.52f, 1};  // a few windows glow
  float litShare = 0.10f;
  float groundFloor = 1.2f;  // wall height without windows at the foot
  float topMargin = 0.8f;    // parapet without windows at the top
};

struct Material {
  std::string name;
  Color colour = Color::White();
  Color emissive = Color::Black();  // added after lighting
  TextureId texture = 0;            // multiplied into the colour when set
  BlendMode blend = BlendMode::Opaque;
  bool flatShaded = true;  // one normal per face: the low-poly look
  bool unlit = false;
  bool receiveShadows = true;
  bool fog = true;
  bool doubleSided = false;
  bool rim = false;  // fades the centre of the silhouette: shock spheres and shields
  bool windows = false;
  WindowPattern windowPattern;
};

// Sun, ambient, hemisphere light, fog, sky and shadow settings for a frame.
struct Environment {
  Vec3 sunDirection = glm::normalize(Vec3(-0.45f, -1.0f, -0.35f));  // the way sunlight travels
  Color sunColour{1.0f, 0.95f, 0.86f, 1};
  float sunIntensity = 0.82f;
  Color ambient{0.12f, 0.12f, 0.14f, 1};
  Color hemiSky{0.42f, 0.48f, 0.58f, 1};
  Color hemiGround{0.30f, 0.26f, 0.22f, 1};
  float hemiIntensity = 0.6f;
  bool fog = true;
  Color fogColour{0.78f, 0.85f, 0.93f, 1};
  float fogStart = 60.0f;
  float fogEnd = 260.0f;
  // High up the fog moves out: start and end go this many metres farther per metre the camera is above
  // fogRiseAbove (0: the fog stays put), never so far that the end passes the camera's far plane.
  float fogRise = 0.0f;
  float fogRiseAbove = 0.0f;
  Color skyTop{0.30f, 0.55f, 0.90f, 1};
  Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
  Color skyGround{0.62f, 0.64f, 0.66f, 1};
  bool shadows = true;
  float shadowDistance = 40.0f;  // half the side of the square the shadow map covers, in metres
  float shadowStrength = 0.75f;  // 1 removes all sunlight in shadow
};

// The fog's start and end (x, y) from a camera at height eyeY whose far plane is farClip (0: none).
inline Vec2 FogRange(const Environment& env, float eyeY, float farClip) {
  float shift = std::max(0.0f, env.fogRise) * std::max(0.0f, eyeY - env.fogRiseAbove);
  // The fog ends a little short of the far plane, so nothing is cut off before it has faded.
  if (farClip > 0) shift = std::min(shift, std::max(0.0f, farClip * 0.95f - env.fogEnd));
  return Vec2(env.fogStart + shift, env.fogEnd + shift);
}

enum class Projection : uint8_t { Perspective, Orthographic };
// ColourAndDepth clears to the sky gradient when sky is on, else to clearColour.
enum class ClearMode : uint8_t { ColourAndDepth, DepthOnly, Nothing };

// Pixel rectangle, origin at the bottom-left of the screen. Zero width or height means the whole screen.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Viewport&) const = default;
};

struct CameraDesc {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};  // identity looks along +Z with +Y up
  Projection projection = Projection::Perspective;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in metres
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Viewport viewport;
  float depth = 0;  // cameras render in increasing depth
  ClearMode clear = ClearMode::ColourAndDepth;
  bool sky = true;
  Color clearColour{0.19f, 0.30f, 0.47f, 1};
  uint32_t cullingMask = 0xffffffffu;  // layer bits this camera draws
  bool shadows = true;
  bool fog = true;
  bool hasFocus = false;  // the shadow map centres on focus, else a little ahead of the camera
  Vec3 focus{0};

  // A camera at eye looking at target.
  static CameraDesc LookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
  Vec3 Forward() const { return rotation * Vec3(0, 0, 1); }
  Vec3 Up() const { return rotation * Vec3(0, 1, 0); }
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The viewport resolved against a target size (zero size becomes the whole target, then clipped).
  Viewport Resolve(int targetWidth, int targetHeight) const;
};

// The kinds of effect sprites and shapes; sprites are drawn by the shader, no textures.
enum class EffectKind : uint8_t { Soft, Spark, Flame, Lightning, Dust, Footprint, Sphere, Count };
const char* EffectKindName(EffectKind k);
bool EffectKindFromName(std::string_view name, EffectKind& out);

struct EffectDesc {
  Vec3 position{0};
  float size = 1.0f;  // sprite half-width, or sphere radius, metres
  Color colour = Color::White();
  float alpha = 1.0f;
  float rotation = 0;  // degrees, in the screen plane (on the ground for footprints)
  EffectKind kind = EffectKind::Soft;
  bool additive = false;
  float seed = 0;  // varies the shape: change it over time for a flickering flame or a new bolt
  uint32_t layerMask = 1;
};

struct FrameStats {
  int cameras = 0;
  int drawCalls = 0;
  int shadowDrawCalls = 0;  // included in drawCalls
  long long triangles = 0;
  int itemsSubmitted = 0;  // this frame's submissions, and at the frame's end the kept objects too
  int itemsDrawn = 0;      // instances drawn over all cameras, shadow pass excluded
  int itemsCulled = 0;     // outside a camera's view or its culling mask
  int effects = 0;
  int lines = 0;
  int objects = 0;        // kept objects in the renderer
  int cellsVisited = 0;   // spatial grid cells tested against a camera's or the sun's view
  int objectsTested = 0;  // kept objects tested one by one (the rest came in whole cells or were passed by)
};

}  // namespace vz::gfx
