// Recording side of Draw2D: builds the vertex list and the draw commands.
#include "engine/ui/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vz::ui {

namespace {
// Records shapes, pictures and text as vertices, indices and draw commands, without touching the
// GPU. A drawing method first calls UseTexture to settle which command it adds to, then notes the
// vertex count as its base, appends vertices through Vert and adds indices that are counted on the
// last command. That order matters, because Quad writes to the last command without checking that
// one exists. Transform and alpha are baked into the vertices as they are recorded, while the clip
// is stored in the command. Begin resets all of this state for a new frame.
constexpr float kFringe = 1.5f;  // pixels of anti-aliasing room around SDF shapes
constexpr float kPi = 3.14159265358979f;

Vec2 RotateCw(Vec2 v, float radians) {  // clockwise on screen (y down)
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Angle from `from` to `v`, measured in the sweep direction, in [0, 2 pi).
float SweepAngle(Vec2 from, Vec2 v, bool clockwise) {
  // With y pointing down, a positive cross product means v lies clockwise of `from`. From up
  // (0,-1) to right (1,0) the cross is 1, giving 90 degrees clockwise; anticlockwise gives -90,
  // which wraps to 270.
  float cross = from.x * v.y - from.y * v.x;
  float dot = from.x * v.x + from.y * v.y;
  float a = std::atan2(clockwise ? cross : -cross, dot);
  if (a < 0) a += 2 * kPi;
  return a;
}

// Where a ray from c (inside or on the edge of r) leaves r.
Vec2 Exit(const Rect& r, Vec2 c, Vec2 d) {
  // Each axis gives the distance to the edge ahead and the nearest edge wins. Components close to
  // zero are skipped to avoid dividing by them; if both are, t is reset to 0 and the result is c
  // itself.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f || t < 0) t = 0;
  return c + d * t;
}
}  // namespace

// The matrix scales first and rotates second; the translation then puts the pivot back where it
// was. With scale 2, no rotation and pivot (10,10), the pivot first moves to (20,20), so tx and ty
// become -10.
Affine2 Affine2::About(Vec2 pivot, Vec2 scale, float degrees) {
  float r = degrees * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  Affine2 m{c * scale.x, s * scale.x, -s * scale.y, c * scale.y, 0, 0};
  Vec2 moved = m.Apply(pivot);
  m.tx = pivot.x - moved.x;
  m.ty = pivot.y - moved.y;
  return m;
}

void Draw2D::Begin(int width, int height) {
  data_.Clear();
  data_.width = width;
  data_.height = height;
  if (!clips_.empty() || !transforms_.empty() || !alphas_.empty()) {
    LogOnce("ui.draw2d.unbalanced", "Draw2D: clip, transform or alpha pushes left open across a frame");
  }
  // Leftover pushes are dropped here, so an unbalanced frame cannot clip, move or fade the next
  // one.
  clips_.clear();
  transforms_.clear();
  alphas_.clear();
  xf_ = {};
  alpha_ = 1;
}

// ---- state ----

void Draw2D::PushClip(const Rect& r) {
  // The rectangle is taken in window pixels and does not pass through the current transform.
  // Intersecting with the top of the stack means a nested clip can only shrink the visible area.
  Rect c = clips_.empty() ? r : clips_.back().Intersect(r);
  if (c.w < 0) c.w = 0;
  if (c.h < 0) c.h = 0;
  clips_.push_back(c);
}

void Draw2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// The old matrix is saved whole and restored by PopTransform, which avoids inverting anything. In
// the product t applies first and the enclosing transform after it.
void Draw2D::PushTransform(const Affine2& t) {
  transforms_.push_back(xf_);
  xf_ = xf_ * t;
}

void Draw2D::PopTransform() {
  if (transforms_.empty()) return;
  xf_ = transforms_.back();
  transforms_.pop_back();
}

// Nested fades multiply: 0.5 inside 0.5 draws at 0.25. The previous product is saved rather than
// divided out later, so a fade to 0 can be undone exactly.
void Draw2D::PushAlpha(float a) {
  alphas_.push_back(alpha_);
  alpha_ *= Clamp01(a);
}

void Draw2D::PopAlpha() {
  if (alphas_.empty()) return;
  alpha_ = alphas_.back();
  alphas_.pop_back();
}

// Continues the last command when texture and clip both match, which is what keeps the number of
// draw calls low. Otherwise a new command starts at the current end of the index list, so each
// command covers one unbroken run of indices in drawing order.
void Draw2D::UseTexture(uint32_t texture) {
  bool clipped = !clips_.empty();
  Rect clip = clipped ? clips_.back() : Rect{};
  if (!data_.commands.empty()) {
    DrawCommand& last = data_.commands.back();
    if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return;
    // firstIndex is still right for an empty command, because indices are appended only together
    // with a rise in the last command's indexCount.
    if (last.indexCount == 0) {  // nothing drawn with it yet: reuse
      last.texture = texture;
      last.clipped = clipped;
      last.clip = clip;
      return;
    }
  }
  DrawCommand cmd;
  cmd.texture = texture;
  cmd.clipped = clipped;
  cmd.clip = clip;
  cmd.firstIndex = uint32_t(data_.indices.size());
  data_.commands.push_back(cmd);
}

// Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as R, G, B,
// A, the order the vertex attribute reads. The pushed alpha is applied here: opaque white under
// alpha 0.5 gets 127.5, rounded to 128.
uint32_t Draw2D::Pack(Color c) const {
  auto b = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a * alpha_) << 24);
}

// Only the position is transformed. The shape values in p and q stay in the shape's own units, and
// the shader measures their change per pixel to keep edges smooth at any scale.
void Draw2D::Vert(Vec2 pos, Vec2 uv, uint32_t col, const float* p, const float* q) {
  Vec2 w = xf_.Apply(pos);
  data_.vertices.push_back({w.x, w.y, uv.x, uv.y, col, {p[0], p[1], p[2], p[3]}, {q[0], q[1], q[2], q[3]}});
}

// Splits four vertices into two triangles sharing the diagonal from the first to the third. The
// vertices must be appended from base onward in order around the outline.
void Draw2D::Quad(uint32_t base) {
  uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  data_.indices.insert(data_.indices.end(), idx, idx + 6);
  data_.commands.back().indexCount += 6;
}

// ---- shapes ----

void Draw2D::ShapeQuad(const Rect& r, float radius, float stroke, const Color corners[4]) {
  if (!(r.w > 0 && r.h > 0)) return;
  // Shapes sample the middle of the atlas's white sprite, so the texel leaves their colour alone
  // and they can share a command with pictures and glyphs.
  UseTexture(0);
  const Sprite& white = pictures_->White();
  Vec2 uv{(white.u0 + white.u1) * 0.5f, (white.v0 + white.v1) * 0.5f};
  float hx = r.w * 0.5f, hy = r.h * 0.5f;
  // A radius over half the shorter side would break the distance formula, so it is cut: a 100 x 40
  // rectangle asked for 30 gets 20, which makes a pill.
  radius = Clamp(radius, 0.0f, std::min(hx, hy));
  Vec2 c = r.center();
  float q[4] = {radius, stroke, float(VertexKind::Shape), 0};
  const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  uint32_t base = uint32_t(data_.vertices.size());
  for (int i = 0; i < 4; ++i) {
    // The quad reaches past the shape by the fringe so the soft edge has pixels to land on, while
    // hx and hy keep the true half size. A 100 x 40 shape gets corners at 51.5 and 21.5 from its
    // centre.
    float lx = sx[i] * (hx + kFringe), ly = sy[i] * (hy + kFringe);
    float p[4] = {lx, ly, hx, hy};
    Vert({c.x + lx, c.y + ly}, uv, Pack(corners[i]), p, q);
  }
  Quad(base);
}

void Draw2D::FillRect(const Rect& r, Color c) { FillRect(r, c, c, c, c); }

// Uses the Picture kind with no fringe, so the edges fall exactly on r and adjoining rectangles
// meet without a soft seam.
void Draw2D::FillRect(const Rect& r, Color tl, Color tr, Color br, Color bl) {
  if (!(r.w > 0 && r.h > 0)) return;
  UseTexture(0);
  const Sprite& white = pictures_->White();
  Vec2 uv{(white.u0 + white.u1) * 0.5f, (white.v0 + white.v1) * 0.5f};
  const float p[4] = {0, 0, 0, 0}, q[4] = {0, 0, float(VertexKind::Picture), 0};
  uint32_t base = uint32_t(data_.vertices.size());
  Vert({r.x, r.y}, uv, Pack(tl), p, q);
  Vert({r.xMax(), r.y}, uv, Pack(tr), p, q);
  Vert({r.xMax(), r.yMax()}, uv, Pack(br), p, q);
  Vert({r.x, r.yMax()}, uv, Pack(bl), p, q);
  Quad(base);
}

void Draw2D::RoundRect(const Rect& r, float radius, Color c) {
  const Color cs[4] = {c, c, c, c};
  ShapeQuad(r, radius, 0, cs);
}

void Draw2D::GradientRect(const Rect& r, Color top, Color bottom, float radius) {
  if (radius <= 0) return FillRect(r, top, top, bottom, bottom);
  // The fringe lies outside r, so the corner colours are extrapolated to keep the gradient on r.
  float e = kFringe / std::max(r.h, 1.0f);
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  // At height 30, e is 1.5 / 30 = 0.05, so the outer corners take the gradient at -5% and 105%.
  // Values pushed outside 0..1 are clamped in Pack.
  Color t = mix(top, bottom, -e), b = mix(top, bottom, 1 + e);
  const Color cs[4] = {t, t, b, b};
  ShapeQuad(r, radius, 0, cs);
}

void Draw2D::GradientRectH(const Rect& r, Color left, Color right, float radius) {
  if (radius <= 0) return FillRect(r, left, right, right, left);
  // The same extrapolation as in GradientRect, along the width.
  float e = kFringe / std::max(r.w, 1.0f);
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  Color l = mix(left, right, -e), rr = mix(left, right, 1 + e);
  const Color cs[4] = {l, rr, rr, l};
  ShapeQuad(r, radius, 0, cs);
}

void Draw2D::StrokeRect(const Rect& r, float width, Color c, float radius) {
  // ShapeQuad reads a stroke of 0 as a filled shape, so a zero width has to stop here.
  if (!(width > 0)) return;
  const Color cs[4] = {c, c, c, c};
  ShapeQuad(r, radius, width, cs);
}

void Draw2D::Circle(Vec2 centre, float radius, Color c) {
  // A square whose corner radius is half its side is a circle; a radius of 0 or less gives an
  // empty square and draws nothing.
  RoundRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, c);
}

void Draw2D::StrokeCircle(Vec2 centre, float radius, float width, Color c) {
  StrokeRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, width, c, radius);
}

void Draw2D::Line(Vec2 a, Vec2 b, float width, Color c, bool roundCaps) {
  Vec2 d = b - a;
  float len = glm::length(d);
  // The direction is found by dividing by the length, so a line with no length draws nothing, not
  // even its round caps.
  if (!(width > 0) || len < 1e-4f) return;
  UseTexture(0);
  Vec2 u = d / len, n{-u.y, u.x};
  Vec2 m = (a + b) * 0.5f;
  // The line is a box in its own axes, u along it and n across. From (0,0) to (10,0) at width 4
  // with round caps, hx is 5 + 2 = 7 and hy is 2, and the radius of 2 rounds the ends.
  float hx = len * 0.5f + (roundCaps ? width * 0.5f : 0), hy = width * 0.5f;
  const Sprite& white = pictures_->White();
  Vec2 uv{(white.u0 + white.u1) * 0.5f, (white.v0 + white.v1) * 0.5f};
  float q[4] = {roundCaps ? hy : 0, 0, float(VertexKind::Shape), 0};
  const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  uint32_t col = Pack(c);
  uint32_t base = uint32_t(data_.vertices.size());
  for (int i = 0; i < 4; ++i) {
    float lx = sx[i] * (hx + kFringe), ly = sy[i] * (hy + kFringe);
    float p[4] = {lx, ly, hx, hy};
    Vert(m + u * lx + n * ly, uv, col, p, q);
  }
  Quad(base);
}

// ---- pictures ----

void Draw2D::TexturedQuad(const Rect& r, float u0, float v0, float u1, float v1, Color tint, VertexKind kind) {
  // Callers must have chosen the texture with UseTexture, since the quad joins whichever command
  // is last.
  const float p[4] = {0, 0, 0, 0}, q[4] = {0, 0, float(kind), 0};
  uint32_t col = Pack(tint);
  uint32_t base = uint32_t(data_.vertices.size());
  Vert({r.x, r.y}, {u0, v0}, col, p, q);
  Vert({r.xMax(), r.y}, {u1, v0}, col, p, q);
  Vert({r.xMax(), r.yMax()}, {u1, v1}, col, p, q);
  Vert({r.x, r.yMax()}, {u0, v1}, col, p, q);
  Quad(base);
}

void Draw2D::Filled(const Rect& r, float u0, float v0, float u1, float v1, Color tint, VertexKind kind, const ImageFill& f) {
  // A non-finite amount, such as 0/0 from an empty maximum, counts as 0 and draws nothing.
  float amount = std::isfinite(f.amount) ? Clamp01(f.amount) : 0.0f;
  if (amount <= 0) return;
  if (amount >= 1) return TexturedQuad(r, u0, v0, u1, v1, tint, kind);
  // Maps a point of r to its place in the picture, so a partial fill uncovers the picture instead
  // of squeezing it. It divides by r's size, which callers have checked to be positive.
  auto uvAt = [&](Vec2 p) { return Vec2{u0 + (u1 - u0) * (p.x - r.x) / r.w, v0 + (v1 - v0) * (p.y - r.y) / r.h}; };
  switch (f.method) {
    case FillMethod::Horizontal: {
      Rect part = r;
      part.w = r.w * amount;
      // Origin 1 fills from the right: at 0.25 of a 200 wide rectangle, the part is 50 wide and
      // starts 150 in.
      if (f.origin == 1) part.x = r.xMax() - part.w;
      Vec2 a = uvAt({part.x, part.y}), b = uvAt({part.xMax(), part.yMax()});
      return TexturedQuad(part, a.x, a.y, b.x, b.y, tint, kind);
    }
    case FillMethod::Vertical: {
      Rect part = r;
      part.h = r.h * amount;
      if (f.origin != 1) part.y = r.yMax() - part.h;  // from the bottom unless the origin is the top
      Vec2 a = uvAt({part.x, part.y}), b = uvAt({part.xMax(), part.yMax()});
      return TexturedQuad(part, a.x, a.y, b.x, b.y, tint, kind);
    }
    default:
      break;
  }
  // Radial: the pie of r seen from a centre, swept from a start direction.
  Vec2 c;
  Vec2 start;
  float total;
  // Wraps any origin into 0..3, negative ones included: -1 becomes 3.
  const int o = ((f.origin % 4) + 4) % 4;
  const float halfTurn = kPi;
  if (f.method == FillMethod::Radial360) {
    total = 2 * kPi;
    c = r.center();
    // With y down these run bottom, right, top, left.
    const Vec2 dirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    start = dirs[o];
  } else if (f.method == FillMethod::Radial180) {
    total = halfTurn;
    const Vec2 centres[4] = {{r.center().x, r.yMax()}, {r.x, r.center().y}, {r.center().x, r.y}, {r.xMax(), r.center().y}};
    const Vec2 inward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    c = centres[o];
    // The centre sits in the middle of an edge, and the sweep starts along that edge. For the
    // bottom edge going clockwise, up is turned back a quarter to left, and the half turn then
    // passes over the top to the right.
    start = RotateCw(inward[o], f.clockwise ? -halfTurn / 2 : halfTurn / 2);
  } else {
    total = halfTurn / 2;
    const Vec2 corners[4] = {{r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}};
    c = corners[o];
    // The sweep runs from one edge of the corner to the other, whatever the rectangle's shape.
    Vec2 e1 = glm::normalize(Vec2{r.center().x - c.x, 0}), e2 = glm::normalize(Vec2{0, r.center().y - c.y});
    // Of the two edges, the start is the one from which the other lies 90 degrees ahead, not 270.
    // Clockwise from the bottom-left corner, that is the upward edge.
    start = SweepAngle(e1, e2, f.clockwise) < kPi ? e1 : e2;
  }
  const float sweep = total * amount;
  const bool cw = f.clockwise;
  Vec2 pts[8];
  int n = 0;
  // The outline runs from the start ray's exit through the corners swept past to the end ray's
  // exit. That is at most six points, within the eight held.
  pts[n++] = Exit(r, c, start);
  struct Corner {
    float a;
    Vec2 p;
  } cs[4];
  int nc = 0;
  const Vec2 rc[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  for (const Vec2& p : rc) {
    Vec2 v = p - c;
    // A corner that coincides with the centre has no direction to measure.
    if (glm::dot(v, v) < 1e-6f) continue;
    float a = SweepAngle(start, v, cw);
    // Corners lying on the start or end ray are left out, because the exit points already cover
    // them.
    if (a > 1e-5f && a < sweep - 1e-5f) cs[nc++] = {a, p};
  }
  for (int i = 1; i < nc; ++i)  // at most four: insertion sort
    for (int j = i; j > 0 && cs[j].a < cs[j - 1].a; --j) std::swap(cs[j], cs[j - 1]);
  for (int i = 0; i < nc; ++i) pts[n++] = cs[i].p;
  pts[n++] = Exit(r, c, RotateCw(start, cw ? sweep : -sweep));

  const float p[4] = {0, 0, 0, 0}, q[4] = {0, 0, float(kind), 0};
  uint32_t col = Pack(tint);
  uint32_t base = uint32_t(data_.vertices.size());
  // A fan around the centre: n outline points make n - 1 triangles. Half of a 100 x 100 Radial360
  // from the bottom, clockwise, has (50,100), (0,100), (0,0) and (50,0), so three triangles.
  Vert(c, uvAt(c), col, p, q);
  for (int i = 0; i < n; ++i) Vert(pts[i], uvAt(pts[i]), col, p, q);
  for (int i = 0; i + 1 < n; ++i) {
    uint32_t idx[3] = {base, base + 1 + uint32_t(i), base + 2 + uint32_t(i)};
    data_.indices.insert(data_.indices.end(), idx, idx + 3);
    data_.commands.back().indexCount += 3;
  }
}

void Draw2D::Image(const Rect& r, const Sprite* s, Color tint, const ImageFill* fill) {
  if (!(r.w > 0 && r.h > 0)) return;
  UseTexture(0);
  if (!s) s = &pictures_->White();
  float u0 = s->u0, v0 = s->v0, u1 = s->u1, v1 = s->v1;
  if (s == &pictures_->White()) {  // a plain rectangle: sample the middle so edges never bleed
    u0 = u1 = (s->u0 + s->u1) * 0.5f;
    v0 = v1 = (s->v0 + s->v1) * 0.5f;
  }
  if (fill) return Filled(r, u0, v0, u1, v1, tint, VertexKind::Picture, *fill);
  TexturedQuad(r, u0, v0, u1, v1, tint, VertexKind::Picture);
}

bool Draw2D::Image(const Rect& r, std::string_view name, Color tint, const ImageFill* fill) {
  const Sprite* s = pictures_->Find(name);
  // The name is part of the log key, so each unknown name is reported once. The null sprite then
  // draws as a plain tinted rectangle.
  if (!s) LogOnce(Str("ui.sprite.", name), "Unknown interface picture \"", name, "\"; drawn as a plain rectangle");
  Image(r, s, tint, fill);
  return s != nullptr;
}

void Draw2D::ImageSliced(const Rect& r, const Sprite* s, Color tint, float scale) {
  if (!s || !s->sliced()) return Image(r, s, tint);
  if (!(r.w > 0 && r.h > 0)) return;
  UseTexture(0);
  float l = s->border[0] * scale, t = s->border[1] * scale, rr = s->border[2] * scale, b = s->border[3] * scale;
  // Corners shrink together, by one factor both ways, when the rectangle is smaller than they are: a
  // round corner stays round (a bar thinner than its caps keeps round caps, not flattened ones).
  float kx = (l + rr) > r.w ? r.w / (l + rr) : 1.0f, ky = (t + b) > r.h ? r.h / (t + b) : 1.0f;
  // With 20 pixel borders in a 100 x 30 rectangle, kx is 1 and ky is 30 / 40 = 0.75, so all
  // corners become 15. The middle row is then left with no height and is skipped below.
  const float k = std::min(kx, ky);
  l *= k;
  rr *= k;
  t *= k;
  b *= k;
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.y, r.y + t, r.yMax() - b, r.yMax()};
  // Texture units per sprite pixel. The cuts in the picture use the unscaled borders, so a
  // shrunken corner still shows its whole source corner.
  const float du = (s->u1 - s->u0) / float(s->w), dv = (s->v1 - s->v0) / float(s->h);
  const float us[4] = {s->u0, s->u0 + s->border[0] * du, s->u1 - s->border[2] * du, s->u1};
  const float vs[4] = {s->v0, s->v0 + s->border[1] * dv, s->v1 - s->border[3] * dv, s->v1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.w <= 0 || cell.h <= 0) continue;
      TexturedQuad(cell, us[i], vs[j], us[i + 1], vs[j + 1], tint, VertexKind::Picture);
    }
  }
}

void Draw2D::Texture(const Rect& r, uint32_t tex, Color tint, Rect uv, const ImageFill* fill) {
  if (!(r.w > 0 && r.h > 0)) return;
  // 0 stands for the picture atlas in a command, so letting it through would draw the atlas
  // itself.
  if (tex == 0) {
    LogOnce("ui.texture.zero", "Draw2D::Texture called without a texture; nothing drawn");
    return;
  }
  UseTexture(tex);
  if (fill) return Filled(r, uv.x, uv.y, uv.xMax(), uv.yMax(), tint, VertexKind::OuterTexture, *fill);
  TexturedQuad(r, uv.x, uv.y, uv.xMax(), uv.yMax(), tint, VertexKind::OuterTexture);
}

// ---- text ----

void Draw2D::Glyphs(const TextLayout& layout, Vec2 off, Color fill, Color outline, float units) {
  UseTexture(0);
  // The outline colour travels as floats and bypasses Pack, so the pushed alpha has to be applied
  // here as well.
  const float p[4] = {outline.r, outline.g, outline.b, outline.a * alpha_};
  const float q[4] = {units, 0, float(VertexKind::Glyph), 0};
  uint32_t col = Pack(fill);
  for (const PlacedGlyph& g : layout.glyphs) {
    uint32_t base = uint32_t(data_.vertices.size());
    Vert({g.x0 + off.x, g.y0 + off.y}, {g.u0, g.v0}, col, p, q);
    Vert({g.x1 + off.x, g.y0 + off.y}, {g.u1, g.v0}, col, p, q);
    Vert({g.x1 + off.x, g.y1 + off.y}, {g.u1, g.v1}, col, p, q);
    Vert({g.x0 + off.x, g.y1 + off.y}, {g.u0, g.v1}, col, p, q);
    Quad(base);
  }
}

void Draw2D::Text(const Rect& r, std::string_view text, const TextStyle& style) {
  LayoutText(*fonts_, text, style, r, layout_);
  if (layout_.glyphs.empty()) return;
  float units = 0;
  if (style.outline > 0) {
    // Converts the outline from pixels at the text's size to pixels at the size the glyphs are
    // stored in, then to the texture's 0..1 distance range. At twice the base size, an outline of
    // 2 becomes 1. The cap keeps it within the padding around a glyph.
    float basePx = std::min(style.outline * FontFace::kBaseSize / style.size, FontFace::kPadding - 1.0f);
    units = basePx * FontFace::kDistScale / 255.0f;
  }
  // The shadow is recorded first so the text covers it, and it carries the same outline width so
  // its silhouette matches.
  if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0) {
    Glyphs(layout_, style.shadowOffset, style.shadowColor, style.shadowColor, units);
  }
  Glyphs(layout_, {0, 0}, style.color, style.outlineColor, units);
}

Vec2 Draw2D::MeasureText(std::string_view text, float size, bool bold, float wrapWidth) {
  // The ui:: prefix is needed because this method's own name hides the free function. Measuring
  // leaves the layout of the last Text call untouched.
  return ui::MeasureText(*fonts_, text, size, bold, wrapWidth);
}

}  // namespace vz::ui
