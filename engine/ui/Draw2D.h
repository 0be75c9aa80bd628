// Batched 2D drawing in window pixels (origin top-left): shapes, pictures, fills, texts, clipping.
//
// Calls between Begin and End record into one vertex list; End submits it with as few draw calls as
// the clip rectangles and outside textures allow (pictures and glyphs share one batch). Without
// InitGL the recording still works, which is how tests and benchmarks use it.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTypes.h"

namespace vz::ui {

struct Vertex2D {
  float x, y;      // window pixels
  float u, v;      // texture coordinates
  uint32_t color;  // RGBA8, straight alpha
  float p[4];      // shape: local position and half size; glyph: outline colour
  float q[4];      // shape: corner radius, stroke width; glyph: outline width; [2]: kind
};

enum class VertexKind : int { Picture = 0, Glyph = 1, Shape = 2, OuterTexture = 3 };

struct DrawCommand {
  uint32_t texture = 0;  // 0: the picture atlas; otherwise an outside GL texture name
  bool clipped = false;
  Rect clip;
  uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawData {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  int width = 0, height = 0;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  // A collapsed matrix (zero scale) maps everything far away, so such an element takes no touches.
  Affine2 Inverse() const {
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, -1e30f, -1e30f};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Scale and rotate (degrees, clockwise on screen) about a pivot.
  static Affine2 About(Vec2 pivot, Vec2 scale, float degrees = 0);
};

class Draw2D {
 public:
  Draw2D();
  ~Draw2D();
  Draw2D(const Draw2D&) = delete;
  Draw2D& operator=(const Draw2D&) = delete;

  // Creates shaders, buffers and textures in the current GL context; false (and a log line) on failure.
  bool InitGL();
  void ReleaseGL();
  bool hasGL() const { return gl_ != nullptr; }

  // Starts a frame for a target of width x height pixels (the viewport End sets).
  void Begin(int width, int height);
  // Submits the frame (nothing to submit without GL). The recorded data stays readable until Begin.
  void End();
  int width() const { return data_.width; }
  int height() const { return data_.height; }

  // ---- shapes (all anti-aliased except plain rectangles, which stay pixel-exact) ----
  void FillRect(const Rect& r, Color c);
  // Colours at the corners: top-left, top-right, bottom-right, bottom-left.
  void FillRect(const Rect& r, Color tl, Color tr, Color br, Color bl);
  void RoundRect(const Rect& r, float radius, Color c);
  void GradientRect(const Rect& r, Color top, Color bottom, float radius = 0);
  void GradientRectH(const Rect& r, Color left, Color right, float radius = 0);
  // An outline of width px drawn inside r.
  void StrokeRect(const Rect& r, float width, Color c, float radius = 0);
  void Circle(Vec2 centre, float radius, Color c);
  void StrokeCircle(Vec2 centre, float radius, float width, Color c);
  void Line(Vec2 a, Vec2 b, float width, Color c, bool roundCaps = true);

  // ---- pictures ----
  // A sprite of the atlas stretched over r, tinted, optionally filled. A null sprite draws a plain
  // rectangle of the tint (an image without a picture).
  void Image(const Rect& r, const Sprite* sprite, Color tint = Color::White(), const ImageFill* fill = nullptr);
  // By name; an unknown name logs once and draws the plain tint. Returns whether the name was known.
  bool Image(const Rect& r, std::string_view spriteName, Color tint = Color::White(), const ImageFill* fill = nullptr);
  // Nine-slice: corners keep their size (times borderScale), edges and middle stretch.
  void ImageSliced(const Rect& r, const Sprite* sprite, Color tint = Color::White(), float borderScale = 1.0f);
  // An outside texture (for example a camera's picture), uv in its own 0..1 space, straight alpha.
  void Texture(const Rect& r, uint32_t glTexture, Color tint = Color::White(), Rect uv = {0, 0, 1, 1},
               const ImageFill* fill = nullptr);

  // ---- text ----
  void Text(const Rect& r, std::string_view text, const TextStyle& style);
  Vec2 MeasureText(std::string_view text, float size, bool bold = false, float wrapWidth = 0);
  // Layout of the last Text call (tests and hit areas read it).
  const TextLayout& lastText() const { return layout_; }

  // ---- state ----
  // Clips following drawing to r (intersected with the current clip) until the matching PopClip.
  void PushClip(const Rect& r);
  void PopClip();
  // Transforms following drawing (composed with the current one). Clips stay axis-aligned.
  void PushTransform(const Affine2& t);
  void PopTransform();
  // Multiplies the alpha of following drawing (fading panels).
  void PushAlpha(float alpha);
  void PopAlpha();

  const DrawData& data() const { return data_; }
  int drawCalls() const { return drawCalls_; }  // draw calls of the last End
  const Pictures& pictures() const { return *pictures_; }
  FontSet& fonts() { return *fonts_; }

 private:
  struct GL;
  std::unique_ptr<GL> gl_;
  DrawData data_;
  const Pictures* pictures_;
  FontSet* fonts_;
  TextLayout layout_;
  std::vector<Rect> clips_;
  std::vector<Affine2> transforms_;
  std::vector<float> alphas_;
  Affine2 xf_;
  float alpha_ = 1;
  int drawCalls_ = 0;

  void UseTexture(uint32_t texture);
  uint32_t Pack(Color c) const;
  void Vert(Vec2 pos, Vec2 uv, uint32_t col, const float* p, const float* q);
  void Quad(uint32_t base);
  void ShapeQuad(const Rect& r, float radius, float stroke, const Color corners[4]);
  void TexturedQuad(const Rect& r, float u0, float v0, float u1, float v1, Color tint, VertexKind kind);
  void Filled(const Rect& r, float u0, float v0, float u1, float v1, Color tint, VertexKind kind, const ImageFill& fill);
  void Glyphs(const TextLayout& layout, Vec2 offset, Color fill, Color outline, float outlineUnits);
};

}  // namespace vz::ui
