// The 3D renderer: a frame is built from submitted items, culled, sorted and batched per camera, then
// drawn with instanced OpenGL draws, or only counted when there is no GL (headless runs, benchmarks).
//
// A frame:
//   BeginFrame(w, h); SetEnvironment(env);
//   Submit(...) / SubmitLimb(...) / SubmitLine(...) / SubmitEffect(...) for everything visible;
//   RenderCamera(cam) for each camera in depth order (or RenderCameras(all));
//   EndFrame();   then the 2D interface draws and the app swaps buffers.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace vz::gfx {

enum class Backend { OpenGL, Null };

// One thing to draw this frame.
struct DrawItem {
  MeshId mesh = 0;
  MaterialId material = 0;
  Mat4 model{1};
  Color tint = Color::White();  // multiplied into the material colour; alpha too
  uint32_t layerMask = 1;       // drawn by cameras whose culling mask shares a bit
  bool castsShadow = true;
  bool visible = true;
  bool shadowOnly = false;          // casts its shadow but no camera draws it (a figure just out of view)
  Color emissive = Color::Black();  // added to the material's own glow (rgb)
  // A fine detail: drawn only by cameras that show it nearer than this ViewDistance (0: by all). This
  // frame's items only, and only in frames that declared their views (SetViews).
  float detailDistance = 0;
};

class Renderer {
 public:
  // OpenGL needs a current GL 3.3 context (a Window makes one). Returns null and sets error on failure.
  static std::unique_ptr<Renderer> Create(Backend backend, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Backend backend() const;

  // Meshes. Bad data (out-of-range indices) is refused with a log line and returns 0.
  MeshId CreateMesh(const MeshData& data, std::string_view name = {});
  bool UpdateMesh(MeshId id, const MeshData& data);
  void DestroyMesh(MeshId id);
  MeshId ShapeMesh(Shape s) const;  // the shared unit shapes
  size_t MeshTriangles(MeshId id) const;

  // Materials. Id 0 is a default white material. Names need not be unique; FindMaterial gives the first.
  MaterialId CreateMaterial(const Material& m);
  bool SetMaterial(MaterialId id, const Material& m);
  const Material* GetMaterial(MaterialId id) const;
  MaterialId FindMaterial(std::string_view name) const;  // 0 when absent

  // RGBA8 texture, rows top first. Returns 0 on bad input.
  TextureId CreateTexture(int width, int height, const uint8_t* rgba, bool smooth = true, bool repeat = true);
  void DestroyTexture(TextureId id);

  void BeginFrame(int width, int height);
  void SetEnvironment(const Environment& env);
  const Environment& environment() const;

  void Submit(const DrawItem& item);
  void Submit(MeshId mesh, MaterialId material, const Mat4& model, const Color& tint = Color::White(), uint32_t layerMask = 1,
              bool castsShadow = true);
  // A stickman limb: a capsule of the given radius from a to b (a cylinder and two spheres, so the
  // ends stay round however long the limb is). Without caps only the cylinder is drawn, for callers
  // that put one sphere on each shared joint.
  void SubmitLimb(const Vec3& a, const Vec3& b, float radius, MaterialId material, const Color& tint = Color::White(),
                  uint32_t layerMask = 1, bool caps = true);
  // The model matrix of LimbMesh() from a to b at that radius; false when a and b meet (or no radius).
  static bool LimbModel(const Vec3& a, const Vec3& b, float radius, Mat4& model);
  MeshId LimbMesh() const;
  MeshId BallMesh(float radius) const;  // few faces for joints, more for heads
  // A round head or joint.
  void SubmitSphere(const Vec3& centre, float radius, MaterialId material, const Color& tint = Color::White(),
                    uint32_t layerMask = 1, bool castsShadow = true);
  // A camera-facing ribbon through two or more points (a rope); fewer points are ignored.
  void SubmitLine(std::span<const Vec3> points, float width, const Color& colour, uint32_t layerMask = 1);
  void SubmitEffect(const EffectDesc& effect);

  // Kept objects: drawn every frame until destroyed, without being submitted again. They live in a
  // spatial grid, so a camera visits only the cells it can see; the city is made of them. Update an
  // object when it moves or changes (it is found at its new place). Unknown ids are ignored.
  ObjectId CreateObject(const DrawItem& item);
  bool UpdateObject(ObjectId id, const DrawItem& item);
  void DestroyObject(ObjectId id);
  size_t ObjectCount() const;

  // This frame's cameras, declared before the submissions (after SetEnvironment), so that drawers can
  // leave out what none of them sees. Without it every query below answers "seen".
  void SetViews(std::span<const CameraDesc> cameras);
  enum class Seen : uint8_t { No, ShadowOnly, Yes };
  // Whether a sphere is inside a declared camera's view (with its layer in the camera's mask), or only
  // casts a shadow into one (it lies in the sun's shadow map and its shadow may reach a view).
  Seen InView(const Vec3& centre, float radius, uint32_t layerMask) const;
  // The distance from the nearest declared camera, scaled to a 60-degree lens on a 720-pixel-high view
  // (a narrower lens or a taller view brings things nearer; an orthographic camera counts as far as such
  // a camera showing things at its size). Levels of detail switch on it. 0 (full detail) when nothing
  // is declared.
  float ViewDistance(const Vec3& centre) const;

  // Draws everything submitted so far as seen by the camera, into its viewport.
  void RenderCamera(const CameraDesc& camera);
  // Renders the cameras in increasing depth (stable for equal depths).
  void RenderCameras(std::span<const CameraDesc> cameras);
  // Leaves GL ready for the 2D pass: no depth test, no culling, no blending, whole-screen viewport.
  void EndFrame();

  // Counts of the current (or last finished) frame.
  const FrameStats& Stats() const;
  int FrameWidth() const;
  int FrameHeight() const;

  // The default framebuffer as RGBA8, top row first. False without GL.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Reads the default framebuffer (after the interface drew on it) and writes a PNG.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

  // The culled, sorted and batched draw list of the last camera (engine/render/DrawList.h), for tests
  // and tools.
  const struct CameraPass& LastPass() const;

  struct Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA8 pixels (top row first) as a PNG; creates no folders.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error = nullptr);

}  // namespace vz::gfx
