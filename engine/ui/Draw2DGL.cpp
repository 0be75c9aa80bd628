// GL side of Draw2D: the shader, buffers and textures, and submission of a recorded frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/gl/GlProgram.h"
#include "engine/ui/Draw2D.h"

namespace vz::ui {

namespace {

// Written for GLSL 3.30 core and GLSL ES 3.00 alike; the #version line is chosen at load.
const char* kVertexSrc = R"(
precision highp float;
uniform vec2 uScreen;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aP;
layout(location = 4) in vec4 aQ;
out vec2 vUV;
out vec4 vColor;
out vec4 vP;
out vec4 vQ;
void main() {
  vUV = aUV;
  vColor = aColor;
  vP = aP;
  vQ = aQ;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One shader serves all vertex kinds, so a batch can mix them; q[2] selects the branch. Output is
// premultiplied, matching the blend mode set in End. Glyphs compare a stored distance with an edge
// at 128/255, and an outline lowers that threshold by its width. Shapes use a distance that is
// negative inside, and a stroke keeps only the band from the edge to its width inward. Atlas
// texels are used as already premultiplied, while an outside texture is multiplied by its alpha
// here.
const char* kFragmentSrc = R"(
precision highp float;
uniform sampler2D uImage;
uniform sampler2D uFont;
in vec2 vUV;
in vec4 vColor;
in vec4 vP;
in vec4 vQ;
out vec4 oColor;
float RoundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  int kind = int(vQ.z + 0.5);
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
  if (kind == 1) {
    float d = texture(uFont, vUV).r;
    float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
    const float edge = 128.0 / 255.0;
    vec4 fill = tint * smoothstep(edge - w, edge + w, d);
    if (vQ.x > 0.0) {
      float o = smoothstep(edge - vQ.x - w, edge - vQ.x + w, d);
      vec4 line = vec4(vP.rgb * vP.a, vP.a) * o;
      fill = fill + line * (1.0 - fill.a);
    }
    oColor = fill;
  } else if (kind == 2) {
    float d = RoundBox(vP.xy, vP.zw, vQ.x);
    float aa = max(fwidth(d), 1e-4);
    float cover = clamp(0.5 - d / aa, 0.0, 1.0);
    if (vQ.y > 0.0) cover *= clamp(0.5 + (d + vQ.y) / aa, 0.0, 1.0);
    oColor = texture(uImage, vUV) * tint * cover;
  } else if (kind == 3) {
    vec4 t = texture(uImage, vUV);
    oColor = vec4(t.rgb * t.a, t.a) * tint;
  } else {
    oColor = texture(uImage, vUV) * tint;
  }
}
)";

}  // namespace

// Owns the GL objects by name, and its destructor deletes them, so it must be destroyed while
// their context is current. The byte counts are the buffers' allocated sizes, not the amount in
// use.
struct Draw2D::GL {
  GLuint program = 0, vao = 0, vbo = 0, ebo = 0;
  GLuint atlas = 0, font = 0;
  GLint uScreen = -1;
  // Version of the glyph atlas last uploaded; End compares it to decide whether to upload again.
  uint64_t fontVersion = 0;
  size_t vboBytes = 0, eboBytes = 0;

  // Zero names are skipped, so an object left half built by a failed InitGL is cleaned up the same
  // way.
  ~GL() {
    if (program) glDeleteProgram(program);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
    if (atlas) glDeleteTextures(1, &atlas);
    if (font) glDeleteTextures(1, &font);
  }
};

// The pictures and fonts are shared instances that this object only points to.
Draw2D::Draw2D() : pictures_(&Pictures::Shared()), fonts_(&FontSet::Shared()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete GL type to delete
// it.
Draw2D::~Draw2D() = default;

// Builds everything in a local object and hands it to gl_ only at the end, so hasGL is true only
// after full success and a failure frees what was made. A repeat call returns true without
// rebuilding.
bool Draw2D::InitGL() {
  if (gl_) return true;
  // glGetString returns null when no context is current.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    LogError("Draw2D: no current GL context; the interface will not be drawn");
    return false;
  }
  const bool es = std::strstr(version, "OpenGL ES") != nullptr;
  // The version string starts with "major.minor" (after "OpenGL ES " on phones).
  const char* digits = version;
  while (*digits && (*digits < '0' || *digits > '9')) ++digits;
  if (std::atoi(digits) < 3) {
    LogError("Draw2D: GL ", version, " is older than 3.3 core / ES 3.0; the interface will not be drawn");
    return false;
  }
  // GLSL requires the #version line before the rest of the source, so it is put in front of both
  // shaders.
  const std::string head = es ? "#version 300 es\n" : "#version 330 core\n";
  auto g = std::make_unique<GL>();
  std::string error;
  g->program = gl::LinkProgram("interface", head + kVertexSrc, head + kFragmentSrc, &error);
  if (!g->program) {
    LogError("Draw2D: ", error, "; the interface will not be drawn");
    return false;
  }
  g->uScreen = glGetUniformLocation(g->program, "uScreen");
  glUseProgram(g->program);
  // Sampler units are stored in the program, so setting them once is enough. End must bind the
  // picture to unit 0 and the font to unit 1 to match.
  glUniform1i(glGetUniformLocation(g->program, "uImage"), 0);
  glUniform1i(glGetUniformLocation(g->program, "uFont"), 1);
  glUseProgram(0);

  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ebo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  // The vertex array remembers this index buffer binding, so End gets it back by binding the array
  // alone. The GL_ARRAY_BUFFER binding is not remembered, which is why End binds the vertex buffer
  // again before uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
  const GLsizei stride = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, u)));
  glEnableVertexAttribArray(2);
  // The normalised flag turns the packed bytes 0..255 into 0..1 for the shader. The integer kind
  // in q needs no such step, as it is stored as a float.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, p)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, q)));
  glBindVertexArray(0);

  // Rows are tightly packed; the default alignment of 4 would misread one-byte-per-pixel font rows
  // whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &g->atlas);
  glBindTexture(GL_TEXTURE_2D, g->atlas);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictures_->width(), pictures_->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pictures_->pixels().data());
  // The mipmaps come made (a software driver spends tens of milliseconds on glGenerateMipmap).
  {
    const uint8_t* mip = pictures_->mipmaps().data();
    int w = pictures_->width(), h = pictures_->height();
    // The levels lie one after another in a single array, each half the size of the last but at
    // least 1. For a 256 x 64 picture, level 1 is 128 x 32 and the pointer moves on by 16384
    // bytes.
    for (int level = 1; level < pictures_->mipLevels(); ++level) {
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, mip);
      mip += size_t(w) * h * 4;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits the texture to the levels supplied. Without this GL would expect the chain down to 1
    // x 1 and could treat the texture as incomplete under the mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, pictures_->mipLevels() - 1);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Comes before the glyph atlas's pixels and version are read for the first upload.
  fonts_->EnableBitmaps();
  glGenTextures(1, &g->font);
  glBindTexture(GL_TEXTURE_2D, g->font);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               fonts_->atlas().pixels());
  g->fontVersion = fonts_->atlas().version();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    LogError("Draw2D: GL error ", err, " while creating the interface resources");
    return false;
  }
  gl_ = std::move(g);
  return true;
}

// Deletes the GL objects, so their context must be current. Recording goes on working, and InitGL
// can build them again.
void Draw2D::ReleaseGL() { gl_.reset(); }

void Draw2D::End() {
  if (!clips_.empty() || !transforms_.empty() || !alphas_.empty()) {
    LogOnce("ui.draw2d.unbalanced", "Draw2D: clip, transform or alpha pushes left open across a frame");
  }
  // Reset before the early return, so a frame that submits nothing reports 0 draw calls.
  drawCalls_ = 0;
  if (!gl_ || data_.indices.empty() || data_.width <= 0 || data_.height <= 0) return;
  GL& g = *gl_;

  // These three switches are put back at the end. The viewport, blend function and texture
  // bindings stay as this method leaves them.
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Colours leave the shader already multiplied by alpha, so the source factor is GL_ONE; using
  // source alpha here would darken soft edges by applying it twice.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, data_.width, data_.height);

  glUseProgram(g.program);
  glUniform2f(g.uScreen, float(data_.width), float(data_.height));
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  size_t vbytes = data_.vertices.size() * sizeof(Vertex2D), ibytes = data_.indices.size() * sizeof(uint32_t);
  // Orphan and refill: the driver hands back fresh storage instead of waiting on last frame's draw.
  if (vbytes > g.vboBytes) g.vboBytes = vbytes * 2;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vboBytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), data_.vertices.data());
  // Grows to twice the need and never shrinks: a frame with 10000 bytes of indices allocates
  // 20000, leaving later frames room to grow.
  if (ibytes > g.eboBytes) g.eboBytes = ibytes * 2;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.eboBytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), data_.indices.data());

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, g.font);
  // Checked once, after the whole frame has been recorded, so glyphs added by any of its texts are
  // in the texture before the first draw.
  if (g.fontVersion != fonts_->atlas().version()) {  // glyphs were baked since the last upload
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                    fonts_->atlas().pixels());
    g.fontVersion = fonts_->atlas().version();
  }
  glActiveTexture(GL_TEXTURE0);
  // Matches no command's texture in practice, so the first one binds. 0 would not do, since it
  // stands for the atlas.
  uint32_t bound = ~0u;
  for (const DrawCommand& c : data_.commands) {
    if (!c.indexCount) continue;
    if (c.clipped) {
      Rect s = c.clip.Intersect({0, 0, float(data_.width), float(data_.height)});
      // A clip that leaves less than half a pixel of the target is not worth a draw call.
      if (s.w < 0.5f || s.h < 0.5f) continue;
      // Rounds outward, so pixels the clip only partly covers are still drawn.
      int x0 = int(std::floor(s.x)), y0 = int(std::floor(s.y));
      int x1 = int(std::ceil(s.xMax())), y1 = int(std::ceil(s.yMax()));
      glEnable(GL_SCISSOR_TEST);
      // At height 1080, a clip from y 100 to 300 becomes a scissor starting at 1080 - 300 = 780
      // with height 200.
      glScissor(x0, data_.height - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (c.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture : g.atlas);
      bound = c.texture;
    }
    // With an index buffer bound, the last argument is a byte offset into it and not a pointer,
    // hence the multiplication by the index size.
    glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace vz::ui
