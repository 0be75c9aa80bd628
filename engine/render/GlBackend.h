// Internal to the renderer: the OpenGL 3.3 / GLES 3.0 side that uploads meshes and executes camera passes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace vz::gfx {

class GlBackend {
 public:
  // Fails (null, with a reason) when no GL 3.3 context is current or the shaders do not build.
  static std::unique_ptr<GlBackend> Create(std::string* error);
  virtual ~GlBackend() = default;

  virtual void SetMesh(MeshId id, const MeshData& data) = 0;  // creates or replaces
  virtual void DestroyMesh(MeshId id) = 0;
  virtual void SetTexture(TextureId id, int w, int h, const uint8_t* rgba, bool smooth, bool repeat) = 0;
  virtual void DestroyTexture(TextureId id) = 0;

  virtual void DrawPass(const CameraPass& pass, const Environment& env, const std::vector<Material>& materials) = 0;
  virtual void EndFrame(int width, int height) = 0;
  virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
};

// Shader sources without their #version line; ShaderSource adds the one of the current context.
std::string ShaderSource(const char* body);
// defines: "#define NAME\n" lines placed right after the #version line.
std::string ShaderSource(const char* body, bool es, const std::string& defines);

// The lit shader's compile-time features, one program per combination in use.
inline constexpr uint32_t kLitFlat = 1, kLitUnlit = 2, kLitWindows = 4, kLitTextured = 8, kLitShadows = 16, kLitRim = 32,
                          kLitFog = 64, kLitAdditive = 128;
inline constexpr int kLitFeatureCount = 8;
std::string LitDefines(uint32_t features);
// The effect sprite shader, one program per sprite kind (spheres are meshes).
inline constexpr int kSpriteKinds = int(EffectKind::Sphere);
std::string EffectDefines(int kind);
// Compiles and links every program in the current context with the given #version flavour; false with
// the compiler's log on the first failure. Tests use it on a GLES 3.0 context.
bool CompileAllShaders(bool es, std::string* log);
extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kDepthVertexShader;
extern const char* const kDepthFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kLineVertexShader;
extern const char* const kLineFragmentShader;
extern const char* const kEffectVertexShader;
extern const char* const kEffectFragmentShader;

}  // namespace vz::gfx
