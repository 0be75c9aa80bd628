// The OpenGL side of the renderer: buffers, shaders, the shadow map and the draw of one camera pass.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/gl/GlProgram.h"

namespace vz::gfx {
namespace {

// Owns the GL objects of the renderer and turns each culled, sorted camera pass into draw calls.
// Create runs Init, which links programs and builds the shared buffers and the shadow map; meshes
// and textures are then uploaded under ids that batches and materials refer to. DrawPass uploads
// the instances, renders the shadow map if asked, then draws opaque batches, sky, lines,
// transparent batches and effects in that order. Lit programs are chosen by a feature mask and
// kept for reuse. The context must be current for all of it, and each step relies on the GL state
// left by the one before.
GLuint Link(const char* name, const char* vs, const char* fs, std::string* error, bool es, const std::string& defines = {}) {
  return gl::LinkProgram(name, ShaderSource(vs, es, defines), ShaderSource(fs, es, defines), error);
}

// A program with its uniform locations looked up once by name.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> loc;
  // Starts at 0, which no pass uses because passStamp_ is raised before drawing, so a new program
  // gets its frame uniforms on first use.
  uint64_t frameStamp = 0;  // the pass whose frame uniforms it holds
  GLint operator[](const char* n) {
    auto it = loc.find(n);
    if (it != loc.end()) return it->second;
    GLint l = glGetUniformLocation(id, n);
    // A name the program lacks is stored as -1, and GL ignores uniform writes to -1, so callers
    // may set uniforms that a feature set has compiled out.
    loc.emplace(n, l);
    return l;
  }
};

void Set3(GLint l, const Color& c, float k = 1.0f) { glUniform3f(l, c.r * k, c.g * k, c.b * k); }
void Set3(GLint l, const Vec3& v) { glUniform3f(l, v.x, v.y, v.z); }
// glm stores matrices by column as GL expects, hence no transpose.
void SetMat(GLint l, const Mat4& m) { glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]); }

struct GlMesh {
  // A zero vao marks a mesh whose GL objects have not been made yet; SetMesh relies on this.
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GlTexture {
  GLuint id = 0;
};

class GlBackendImpl final : public GlBackend {
 public:
  bool Init(std::string* error) {
    // glGetString returns null when no context is current, so this check has to come before the
    // other GL calls.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
      if (error) *error = "no current OpenGL context";
      return false;
    }
    // From here on the destructor may call GL, even if Init fails further down; names still at 0
    // are ignored by the delete calls.
    hadContext_ = true;
    // The shaders follow the context: GLSL ES 3.00 on a GLES context (phones, --gles), 3.30 core else.
    es_ = gl::CurrentDialect() == gl::Dialect::Es;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.3 becomes 33 and 4.1 becomes 41, so one comparison covers major and minor.
    if (major * 10 + minor < (es_ ? 30 : 33)) {
      if (error) *error = Str(es_ ? "OpenGL ES 3.0" : "OpenGL 3.3", " needed, the context has ", (const char*)version);
      return false;
    }
    Log("Renderer: ", (const char*)version, " on ", (const char*)glGetString(GL_RENDERER));
    struct P {
      Program* p;
      const char *name, *vs, *fs;
    } list[] = {{&depth_, "depth", kDepthVertexShader, kDepthFragmentShader},
                {&sky_, "sky", kSkyVertexShader, kSkyFragmentShader},
                {&line_, "line", kLineVertexShader, kLineFragmentShader}};
    for (P& p : list) {
      p.p->id = Link(p.name, p.vs, p.fs, error, es_);
      if (!p.p->id) return false;
    }
    // Each effect kind has a program of its own, and the array index is the kind's number that
    // DrawPass reads back from params.y.
    for (int k = 0; k < kSpriteKinds; ++k) {
      effect_[k].id = Link("effect", kEffectVertexShader, kEffectFragmentShader, error, es_, EffectDefines(k));
      if (!effect_[k].id) return false;
    }
    // The looks of a city frame, built now rather than in the middle of the first frames.
    for (uint32_t f : {kLitFlat | kLitShadows | kLitFog, kLitFlat | kLitShadows | kLitFog | kLitWindows, kLitShadows | kLitFog,
                       kLitFlat | kLitFog, kLitUnlit | kLitFog, kLitFog})
      if (!Lit(f, error)) return false;
    // Lit leaves the program it builds in use, so the binding is cleared here.
    glUseProgram(0);

    glGenBuffers(1, &instanceVbo_);
    // A core profile needs a vertex array bound for any draw, even the sky's, which reads no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, position));
    glEnableVertexAttribArray(2);
    // The packed colour is read as four bytes scaled to 0..1, at the same location 2 that meshes
    // use for theirs.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex), (void*)offsetof(LineVertex, colour));
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    for (int i = 0; i < 3; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(EffectInstance), (void*)(sizeof(Vec4) * i));
      // Divisor 1 advances these three attributes once per sprite instead of once per vertex.
      glVertexAttribDivisor(4 + i, 1);
    }
    glBindVertexArray(0);

    // A white texel stands in for "no texture" so the sampler is always complete.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps, and this texture has only one level, so without
    // this line it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, not the
    // depth itself; LEQUAL means a receiver no farther than the stored surface counts as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour drawing and reading are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      LogWarning("Renderer: the shadow map framebuffer is incomplete (", status, "); shadows are off");
      // This is not fatal: DrawPass then skips the shadow map and FeaturesOf leaves out
      // kLitShadows, so scenes draw without shadows.
      shadowOk_ = false;
    }
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) LogWarning("Renderer: GL error ", err, " while setting up");
    return true;
  }

  // Must run while the context is still current. Without a context at Init there is nothing to
  // free and GL must not be called.
  ~GlBackendImpl() override {
    if (!hadContext_) return;
    for (auto& [id, m] : meshes_) Release(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    GLuint bufs[] = {instanceVbo_, lineVbo_, effectVbo_};
    glDeleteBuffers(3, bufs);
    GLuint vaos[] = {emptyVao_, lineVao_, effectVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint texs[] = {whiteTexture_, shadowTexture_};
    glDeleteTextures(2, texs);
    glDeleteFramebuffers(1, &shadowFbo_);
    for (Program* p : {&depth_, &sky_, &line_}) glDeleteProgram(p->id);
    for (Program& p : effect_) glDeleteProgram(p.id);
    for (auto& [f, p] : lit_) glDeleteProgram(p.id);
  }

  // Creates the mesh on first use of an id and replaces its contents afterwards, so batches can
  // keep using the same id.
  void SetMesh(MeshId id, const MeshData& data) override {
    GlMesh& m = meshes_[id];
    if (!m.vao) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ibo);
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      // The index buffer binding is stored in the vertex array, so the vertex array must be bound
      // first. The GL_ARRAY_BUFFER binding is not stored, which is why the update branch binds the
      // vertex buffer again.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, colour));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
      // Locations 4 to 8 take the five Vec4s of InstanceData. Only their divisor is fixed here;
      // BindInstances sets the pointers before each draw.
      for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
      }
    } else {
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Kept because the draw calls need the count, and indices are 32 bit to match GL_UNSIGNED_INT
    // there.
    m.indexCount = GLsizei(data.indices.size());
    glBindVertexArray(0);
  }

  void DestroyMesh(MeshId id) override {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    // Batches that still name this mesh are skipped when drawn, since they look it up again.
    Release(it->second);
    meshes_.erase(it);
  }

  // rgba must hold w * h * 4 bytes without padding between rows. Calling again with the same id
  // replaces the image.
  void SetTexture(TextureId id, int w, int h, const uint8_t* rgba, bool smooth, bool repeat) override {
    GlTexture& t = textures_[id];
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows arrive top first; texture coordinates put v = 0 at the bottom, so flip while uploading.
    std::vector<uint8_t> flipped(size_t(w) * size_t(h) * 4);
    // With h = 4, source row 0 goes to row 3 and row 3 to row 0.
    for (int y = 0; y < h; ++y)
      std::memcpy(&flipped[size_t(h - 1 - y) * size_t(w) * 4], rgba + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Has to follow the upload, as the smaller levels are computed from level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  void DestroyTexture(TextureId id) override {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    // Materials may go on naming the id: FeaturesOf no longer finds it, and they draw with the
    // white texel.
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }

  void DrawPass(const CameraPass& pass, const Environment& env, const std::vector<Material>& materials) override {
    // One upload serves the shadow, opaque and transparent batches, whose first values all index
    // this buffer, so it must come before the shadow map is drawn.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.instances.size() * sizeof(InstanceData)), pass.instances.data(),
                 GL_STREAM_DRAW);
    if (pass.drawShadowMap && shadowOk_) DrawShadowMap(pass);

    const Viewport& vp = pass.viewport;
    // DrawShadowMap leaves its own framebuffer bound and its own viewport set, so both are set
    // again for the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor, so this keeps one camera's clear out of
    // another's rectangle.
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);  // the view mirrors z, so outward faces arrive clockwise
    // glClear also obeys the write masks; with depth writes off the depth clear below would do
    // nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.clear == ClearMode::ColourAndDepth) {
      if (pass.sky) {
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what the scene leaves, after the opaque pass
      } else {
        const Color& c = pass.clearColour;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
    } else if (pass.clear == ClearMode::DepthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    // Set here because DrawShadowMap leaves GL_LESS, and the sky drawn at the far plane must pass
    // against a cleared depth of the same value.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // A new stamp makes every lit program's frame uniforms stale, so each is refilled when this
    // pass first uses it.
    ++passStamp_;
    // Must come before DrawBatches, because SetFrameUniforms sends the offsets computed here.
    ShadowOffsets(pass.lightViewProjection);
    // Borrowed from the caller for FeaturesOf and SetFrameUniforms; these pointers are only to be
    // read during this call.
    pass_ = &pass;
    env_ = &env;
    // The shadow map stays on unit 1 for the whole pass. Unit 0 is made active again because
    // SetMaterial binds to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(pass.opaque, materials, false);
    // The sky has to be in place before the blended draws, which mix with what is already behind
    // them.
    if (pass.clear == ClearMode::ColourAndDepth && pass.sky) DrawSky(pass, env);

    bool fogOn = pass.fog && env.fog;
    if (!pass.lineTriangles.empty()) {
      glUseProgram(line_.id);
      SetMat(line_["uViewProjection"], pass.viewProjection);
      SetFog(line_, env, fogOn, pass);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // The vertex array remembers lineVbo_ and its layout from Init, so uploading new data is
      // enough.
      glBindVertexArray(lineVao_);
      glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.lineTriangles.size() * sizeof(LineVertex)), pass.lineTriangles.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(pass.lineTriangles.size()));
    }

    if (!pass.transparent.empty()) {
      // Transparent surfaces are tested against depth but do not write it, so they cannot hide
      // each other. The blend function comes from SetMaterial.
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      DrawBatches(pass.transparent, materials, true);
    }

    if (!pass.alphaEffects.empty() || !pass.additiveEffects.empty()) {
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBindVertexArray(effectVao_);
      glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
      // The lists come grouped by kind: one draw per run, each with its kind's program.
      auto draw = [&](const std::vector<EffectInstance>& list, bool additive) {
        if (list.empty()) return;
        // The source colour is added in full here, unlike additive materials, where SetMaterial
        // scales it by alpha.
        if (additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(EffectInstance)), list.data(), GL_STREAM_DRAW);
        for (size_t first = 0; first < list.size();) {
          // The kind travels as a float, so adding 0.5 rounds it to the nearest number, and the
          // clamp keeps the index inside effect_.
          int kind = std::clamp(int(list[first].params.y + 0.5f), 0, kSpriteKinds - 1);
          // Kinds 0, 0, 2 give two draws: instances 0 and 1 with one program, then instance 2 with
          // another.
          size_t end = first + 1;
          while (end < list.size() && int(list[end].params.y + 0.5f) == kind) ++end;
          Program& p = effect_[kind];
          glUseProgram(p.id);
          SetMat(p["uViewProjection"], pass.viewProjection);
          Set3(p["uCameraRight"], pass.right);
          Set3(p["uCameraUp"], pass.up);
          SetFog(p, env, fogOn, pass);
          glUniform1f(p["uAdditive"], additive ? 1.0f : 0.0f);
          // The attribute pointers are moved to the start of the run, since the draw call itself
          // takes no first instance. A run starting at 2 begins at byte 2 * 48 = 96.
          for (int i = 0; i < 3; ++i)
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(EffectInstance),
                                  (void*)(first * sizeof(EffectInstance) + sizeof(Vec4) * size_t(i)));
          glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(end - first));
          first = end;
        }
      };
      draw(pass.alphaEffects, false);
      draw(pass.additiveEffects, true);
    }

    // Depth writes come back on, and blending and the scissor go off, so later GL work does not
    // inherit them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  // Returns GL to plain defaults after the passes, so other drawing on the same context starts
  // from a known state. A zero size leaves the viewport alone.
  void EndFrame(int width, int height) override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (width > 0 && height > 0) glViewport(0, 0, width, height);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) LogOnce("render.glerror", "Renderer: GL error ", err, " during the frame");
  }

  // Reads the back buffer, so it belongs before the buffers are swapped. On failure rgba is left
  // as it was.
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom; images start at the top.
    rgba.resize(raw.size());
    size_t row = size_t(width) * 4;
    // With height 3, image row 0 comes from GL row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
    return true;
  }

 private:
  static void Release(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // Clearing the names stops them from being used or deleted again.
    m = GlMesh{};
  }

  // Points the instance attributes of the bound mesh at a run of the instance buffer.
  void BindInstances(uint32_t first) {
    // glVertexAttribPointer records the buffer bound at that moment, so this binding must come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A batch starting at instance 3 begins at byte 3 * 80 = 240.
    size_t base = size_t(first) * sizeof(InstanceData);
    for (int i = 0; i < 5; ++i)
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + sizeof(Vec4) * i));
  }

  // The receiver's offsets in the light's own units: a texel's width along the normal, a few centimetres
  // of depth. The orthographic light matrix's rows give metres to map and depth units.
  void ShadowOffsets(const Mat4& light) {
    // glm indexes by column first, so these pick out rows 0 and 2 of the matrix without the
    // translation.
    Vec3 across(light[0][0], light[1][0], light[2][0]), depth(light[0][2], light[1][2], light[2][2]);
    // Clip space is 2 wide while map coordinates span 1, hence the half. A light covering 100
    // metres has a row length of 0.02, so 0.01 of the map per metre.
    float mapPerMetre = 0.5f * glm::length(across), depthPerMetre = 0.5f * glm::length(depth);
    // Gives metres: with 0.01 map per metre, one texel of 1024 is 1 / 10.24, about 0.098 metres. A
    // degenerate matrix gives 0 instead of a division by zero.
    shadowNormalOffset_ = mapPerMetre > 0 ? kShadowNormalOffsetTexels / (float(kShadowMapSize) * mapPerMetre) : 0.0f;
    shadowBias_ = kShadowBiasMetres * depthPerMetre;
  }

  void DrawShadowMap(const CameraPass& pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // The scissor would limit the clear to part of the map and leave old depths in the rest.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The faces turned away from the sun go into the map (the light's view is not mirrored, so outward
    // is CCW and the front faces are culled): a lit face is compared with the far side of its own solid,
    // never with itself, so walls show no acne and shadows start where a figure or a wall meets the
    // ground. The faces that do meet themselves face away from the sun and are dark already.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.5f, 1.0f);
    glUseProgram(depth_.id);
    SetMat(depth_["uViewProjection"], pass.lightViewProjection);
    for (const Batch& b : pass.shadow) {
      auto it = meshes_.find(b.mesh);
      if (it == meshes_.end()) continue;
      glBindVertexArray(it->second.vao);
      BindInstances(b.first);
      glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Needed by the passes that follow: DrawPass sets the front face itself but not which side is
    // culled.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
  }

  // Draws one triangle without vertex buffers. It tests depth but does not write it, and turns
  // writes back on for the lines that follow.
  void DrawSky(const CameraPass& pass, const Environment& env) {
    // At the far plane with a depth test: only the pixels no geometry covered are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id);
    SetMat(sky_["uInverseViewProjection"], glm::inverse(pass.viewProjection));
    Set3(sky_["uSkyTop"], env.skyTop);
    Set3(sky_["uSkyHorizon"], env.skyHorizon);
    Set3(sky_["uSkyGround"], env.skyGround);
    // sunDirection is the way the light travels, so it is negated to point towards the sun.
    Set3(sky_["uSunToward"], -Normalized(env.sunDirection));
    Set3(sky_["uSunColour"], env.sunColour, env.sunIntensity);
    const Color& f = env.fogColour;
    glUniform4f(sky_["uSkyFog"], f.r, f.g, f.b, pass.fog && env.fog ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  void SetFog(Program& p, const Environment& env, bool on, const CameraPass& pass) {
    Vec2 range = FogRange(env, pass.position.y, pass.farClip);
    // The floor keeps the reciprocal finite when start and end meet. A range of 60 to 260 sends 1
    // / 200 = 0.005.
    float span = std::max(range.y - range.x, 1e-3f);
    Set3(p["uFogColour"], env.fogColour);
    glUniform3f(p["uFogParams"], range.x, 1.0f / span, on ? 1.0f : 0.0f);
    Set3(p["uCameraPosition"], pass.position);
  }

  // The lit program for a set of features, built on first use; null (and logged) if it does not build.
  Program* Lit(uint32_t features, std::string* error = nullptr) {
    auto it = lit_.find(features);
    // A failed build stays in the map with id 0, so it is neither retried nor logged again on each
    // draw.
    if (it != lit_.end()) return it->second.id ? &it->second : nullptr;
    // References into an unordered_map survive later insertions, so DrawBatches can hold the
    // returned pointer while more programs are added.
    Program& p = lit_[features];
    std::string why;
    p.id = Link("lit", kLitVertexShader, kLitFragmentShader, &why, es_, LitDefines(features));
    if (!p.id) {
      LogError("Renderer: ", why);
      if (error) *error = why;
      return nullptr;
    }
    // Sampler uniforms can only be set on the program in use. They match the units DrawPass binds:
    // 0 for the material, 1 for the shadow map.
    glUseProgram(p.id);
    glUniform1i(p["uTexture"], 0);
    glUniform1i(p["uShadowMap"], 1);
    return &p;
  }

  // Combines the material with the current pass, so one material can need different programs for
  // different cameras. pass_ and env_ must be set first.
  uint32_t FeaturesOf(const Material& m) const {
    uint32_t f = 0;
    if (m.flatShaded) f |= kLitFlat;
    if (m.unlit) f |= kLitUnlit;
    if (m.windows) f |= kLitWindows;
    if (m.texture && textures_.count(m.texture)) f |= kLitTextured;
    // Unlit materials never ask for shadows, whatever receiveShadows says, which avoids building
    // needless variants.
    if (m.receiveShadows && !m.unlit && pass_->useShadows && shadowOk_) f |= kLitShadows;
    if (m.rim) f |= kLitRim;
    if (m.fog && pass_->fog && env_->fog) f |= kLitFog;
    if (m.blend == BlendMode::Additive) f |= kLitAdditive;
    return f;
  }

  // The program must already be in use. Runs once per program and pass, as the stamp set here
  // tells DrawBatches.
  void SetFrameUniforms(Program& p) {
    const CameraPass& pass = *pass_;
    const Environment& env = *env_;
    p.frameStamp = passStamp_;
    SetMat(p["uViewProjection"], pass.viewProjection);
    SetMat(p["uLightViewProjection"], pass.lightViewProjection);
    Set3(p["uSunToward"], -Normalized(env.sunDirection));
    Set3(p["uSunColour"], env.sunColour, env.sunIntensity);
    Set3(p["uAmbient"], env.ambient);
    Set3(p["uHemiSky"], env.hemiSky, env.hemiIntensity);
    Set3(p["uHemiGround"], env.hemiGround, env.hemiIntensity);
    // Fog is passed as on because FeaturesOf has already decided it through kLitFog.
    SetFog(p, env, true, pass);
    Set3(p["uCameraForward"], pass.forward);
    glUniform1f(p["uOrthographic"], pass.orthographic ? 1.0f : 0.0f);
    glUniform4f(p["uShadowParams"], 1.0f / float(kShadowMapSize), Clamp01(env.shadowStrength), shadowNormalOffset_, shadowBias_);
  }

  void SetMaterial(Program& p, const Material& m, uint32_t features) {
    Set3(p["uEmissive"], m.emissive);
    glUniform4f(p["uColour"], m.colour.r, m.colour.g, m.colour.b, m.colour.a);
    // Indexing textures_ adds no empty entry, because the flag is set only when the id was found.
    glBindTexture(GL_TEXTURE_2D, features & kLitTextured ? textures_[m.texture].id : whiteTexture_);
    if (m.windows) {
      const WindowPattern& w = m.windowPattern;
      glUniform4f(p["uWindowCell"], std::max(w.cell.x, 0.1f), std::max(w.cell.y, 0.1f), Clamp01(w.size.x), Clamp01(w.size.y));
      Set3(p["uWindowGlass"], w.glass);
      Set3(p["uWindowLit"], w.lit);
      glUniform3f(p["uWindowParams"], w.litShare, w.groundFloor, w.topMargin);
    }
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    // Takes effect only while blending is enabled, which DrawPass does for transparent batches and
    // not for opaque ones.
    if (m.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  // Draws batches in the order given and changes program and material only when they differ from
  // the batch before, so lists sorted by material cost fewer state changes.
  void DrawBatches(const std::vector<Batch>& batches, const std::vector<Material>& materials, bool transparent) {
    MaterialId current = ~0u;
    Program* program = nullptr;
    for (const Batch& b : batches) {
      auto it = meshes_.find(b.mesh);
      if (it == meshes_.end()) continue;
      if (b.material != current) {
        current = b.material;
        // An id beyond the list falls back to material 0, so the list must not be empty when there
        // are batches to draw.
        const Material& m = b.material < materials.size() ? materials[b.material] : materials[0];
        uint32_t features = FeaturesOf(m);
        Program* p = Lit(features);
        if (!p) continue;
        if (p != program) {
          program = p;
          glUseProgram(p->id);
          if (p->frameStamp != passStamp_) SetFrameUniforms(*p);
        }
        SetMaterial(*p, m, features);
      }
      if (!program) continue;
      glBindVertexArray(it->second.vao);
      BindInstances(b.first);
      glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    }
    (void)transparent;
    // A double-sided material may have switched culling off last, so it is turned on again.
    glEnable(GL_CULL_FACE);
  }

  Program depth_, sky_, line_;
  Program effect_[kSpriteKinds];
  // Keyed by the feature mask from FeaturesOf.
  std::unordered_map<uint32_t, Program> lit_;
  const CameraPass* pass_ = nullptr;
  const Environment* env_ = nullptr;
  uint64_t passStamp_ = 0;
  std::unordered_map<MeshId, GlMesh> meshes_;
  std::unordered_map<TextureId, GlTexture> textures_;
  GLuint instanceVbo_ = 0, emptyVao_ = 0, lineVao_ = 0, lineVbo_ = 0, effectVao_ = 0, effectVbo_ = 0;
  GLuint whiteTexture_ = 0, shadowTexture_ = 0, shadowFbo_ = 0;
  bool shadowOk_ = true;
  float shadowNormalOffset_ = 0, shadowBias_ = 0;
  bool hadContext_ = false;
  bool es_ = false;  // the context is GLES: shaders are built as GLSL ES 3.00
};

}  // namespace

// Links each program once and deletes it straight away, as a check that the sources build in the
// chosen dialect. Stops at the first failure with its message in log.
bool CompileAllShaders(bool es, std::string* log) {
  // Each lit feature alone, none and all: every #ifdef branch gets compiled at least once.
  std::vector<uint32_t> looks = {0, (1u << kLitFeatureCount) - 1};
  for (int i = 0; i < kLitFeatureCount; ++i) looks.push_back(1u << i);
  for (uint32_t f : looks) {
    GLuint id = Link("lit", kLitVertexShader, kLitFragmentShader, log, es, LitDefines(f));
    if (!id) {
      // Puts the decimal mask before the linker's message: 5 means the features at bits 0 and 2
      // were on.
      if (log) *log = "features " + std::to_string(f) + ": " + *log;
      return false;
    }
    glDeleteProgram(id);
  }
  for (int k = 0; k < kSpriteKinds; ++k) {
    GLuint id = Link("effect", kEffectVertexShader, kEffectFragmentShader, log, es, EffectDefines(k));
    if (!id) return false;
    glDeleteProgram(id);
  }
  const char* list[][3] = {{"depth", kDepthVertexShader, kDepthFragmentShader},
                           {"sky", kSkyVertexShader, kSkyFragmentShader},
                           {"line", kLineVertexShader, kLineFragmentShader}};
  for (auto& p : list) {
    GLuint id = Link(p[0], p[1], p[2], log, es, {});
    if (!id) return false;
    glDeleteProgram(id);
  }
  return true;
}

std::unique_ptr<GlBackend> GlBackend::Create(std::string* error) {
  auto b = std::make_unique<GlBackendImpl>();
  // Returning here destroys the half-built backend, whose destructor frees whatever Init had
  // already made.
  if (!b->Init(error)) return nullptr;
  return b;
}

}  // namespace vz::gfx
