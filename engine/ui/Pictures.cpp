// Paints the interface pictures into the atlas: small vector recipes over signed-distance shapes.
//
// Sections: shape helpers; the painter; the recipes (gadgets, head items, rewards, frames, symbols,
// controls, map icons, plain shapes); packing into the atlas.
#include "engine/ui/Pictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/PictureStamp.h"

namespace vz::ui {

namespace {

using V = Vec2;
constexpr float kPi = 3.14159265358979f;

// ---- shape helpers (unit square -1..1, y down; negative inside) ----

float Circle(V p, V c, float r) { return glm::length(p - c) - r; }

// half reaches to the outer edge, rounding included, so r must not exceed the smaller half size.
// The first term measures distance outside the shrunken core, the second gives the negative depth
// inside it, and subtracting r rounds the corners.
float Box(V p, V c, V half, float r = 0) {
  V q = glm::abs(p - c) - half + V(r);
  return glm::length(glm::max(q, V(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Distance to the line from a to b, thickened by r with round ends. h is the nearest point's place
// along the line, held to 0..1; a and b must differ, or the division is 0 by 0.
float Seg(V p, V a, V b, float r) {
  V pa = p - a, ba = b - a;
  float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - r;
}

// Works for convex and concave outlines in either winding. d keeps the smallest squared distance
// to an edge, so one square root at the end is enough; s starts positive and flips at each edge
// crossed by a horizontal ray from p, which leaves it negative inside.
float Poly(V p, const V* v, int n) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    V e = v[j] - v[i], w = p - v[i];
    V b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // c1 and c2 both true, or both false, mean the edge spans p's row; c3 tells on which side of
    // it p lies. The half-open comparison keeps a shared corner from counting twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
template <size_t N>
float Poly(V p, const V (&v)[N]) {
  return Poly(p, v, int(N));
}

// Corners go into a fixed array, so n may be at most 16. The first corner lies at rotDeg and, with
// y down, the others follow clockwise.
float RegularPoly(V p, V c, float r, int n, float rotDeg) {
  V v[16];
  for (int i = 0; i < n; ++i) {
    float a = (rotDeg + 360.0f * i / n) * kDeg2Rad;
    v[i] = c + V(std::cos(a), std::sin(a)) * r;
  }
  return Poly(p, v, n);
}

// A star with n points, outer radius r; m (2..n) sets how deep the notches are. One point up.
float Star(V p, V c, float r, int n, float m) {
  p = p - c;
  p.y = -p.y;
  float an = kPi / n, en = kPi / m;
  V acs(std::cos(an), std::sin(an)), ecs(std::cos(en), std::sin(en));
  // Folds the angle into one wedge, so a single edge stands for the whole star. Adding 8 pi first
  // keeps fmod's argument positive, as atan2 goes down to -pi, and amounts to 4n whole wedges, so
  // the fold does not shift.
  float bn = std::fmod(std::atan2(p.x, p.y) + 2 * kPi * 4, 2 * an) - an;
  p = glm::length(p) * V(std::cos(bn), std::abs(std::sin(bn)));
  p -= r * acs;
  p += ecs * Clamp(-glm::dot(p, ecs), 0.0f, r * acs.y / ecs.y);
  // After the fold, x below zero means the inner side of the edge.
  return glm::length(p) * (p.x < 0 ? -1.0f : 1.0f);
}

// Close enough to a true ellipse distance for shapes this size.
float Ellipse(V p, V c, V r) {
  // Scales the ellipse to a unit circle, then turns the result back into a length with the smaller
  // radius. It is zero on the edge but reads short along the long axis: with radii 0.5 and 0.34, a
  // point 0.5 beyond the long end gives 0.34, so outlines come out wider there.
  V q = (p - c) / r;
  float l = glm::length(q);
  return (l - 1) * std::min(r.x, r.y);
}

// A band of half-width w along an arc of radius r, from angle a0 to a1 (degrees, clockwise from +x).
float Arc(V p, V c, float r, float w, float a0, float a1) {
  V d = p - c;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
  // The turn from the band's middle to p, brought into -180..180 so that bands may cross the 180
  // degree seam or run past 360. For 200 to 250, mid is 225; a point at atan2 angle -135 gives
  // 540, then 180, then 0, the exact middle.
  float rel = std::fmod(a - mid + 180.0f + 720.0f, 360.0f) - 180.0f;
  if (std::abs(rel) <= half) return std::abs(glm::length(d) - r) - w;
  V e0 = c + V(std::cos(a0 * kDeg2Rad), std::sin(a0 * kDeg2Rad)) * r;
  V e1 = c + V(std::cos(a1 * kDeg2Rad), std::sin(a1 * kDeg2Rad)) * r;
  // Beyond the ends the nearer end point counts, which caps the band with half discs of radius w.
  return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}

// Rotates the sampling point so the shape turns clockwise by deg about c.
V Rot(V p, V c, float deg) {
  // Turning the point one way turns the drawn shape the other, hence the minus sign. Distances are
  // unchanged, so outlines keep their width.
  float a = -deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  V d = p - c;
  return c + V(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// Union: the nearer shape wins. Shapes joined before a Layer share one outline, while separate
// layers show ink where they overlap.
float U(float a, float b) { return std::min(a, b); }
float Sub(float a, float b) { return std::max(a, -b); }
// A union that fills the notch between two shapes. Where a and b differ by k or more it equals the
// plain minimum; where they are equal it lies k / 4 lower, so k = 0.15 grows the join by 0.0375.
float SmoothU(float a, float b, float k) {
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}

// ---- the painter ----

struct Paint {
  Color top, bottom;
  float y0 = -1, y1 = 1;  // the gradient runs over these rows of the unit square
  // The end colours hold beyond y0 and y1. The two rows must differ, since their distance is the
  // divisor.
  Color At(V p) const {
    float t = Clamp01((p.y - y0) / (y1 - y0));
    return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
            top.a + (bottom.a - top.a) * t};
  }
};

Paint Flat(Color c) { return {c, c}; }
// Passing a thin part's own top and bottom rows as y0 and y1 gives it the full gradient; with the
// defaults it would show only a narrow slice.
Paint Grad(Color top, Color bottom, float y0 = -1, float y1 = 1) { return {top, bottom, y0, y1}; }

constexpr Color kInk{0.11f, 0.12f, 0.18f, 1};
const Paint kWhite = Grad({1, 1, 1}, {0.83f, 0.86f, 0.91f});
const Paint kSteel = Grad({0.90f, 0.93f, 0.97f}, {0.52f, 0.57f, 0.65f});
const Paint kDarkSteel = Grad({0.48f, 0.53f, 0.61f}, {0.25f, 0.28f, 0.34f});
const Paint kGold = Grad({1.0f, 0.88f, 0.38f}, {0.94f, 0.56f, 0.08f});
const Paint kRed = Grad({1.0f, 0.45f, 0.42f}, {0.80f, 0.15f, 0.18f});
const Paint kBlue = Grad({0.42f, 0.72f, 1.0f}, {0.15f, 0.40f, 0.86f});
const Paint kGreen = Grad({0.55f, 0.92f, 0.45f}, {0.14f, 0.62f, 0.28f});
const Paint kWood = Grad({0.82f, 0.57f, 0.33f}, {0.54f, 0.32f, 0.15f});
const Paint kLeather = Grad({0.45f, 0.28f, 0.18f}, {0.28f, 0.16f, 0.10f});
const Paint kPurple = Grad({0.72f, 0.52f, 0.97f}, {0.42f, 0.22f, 0.72f});
const Paint kBone = Grad({1.0f, 0.98f, 0.92f}, {0.84f, 0.80f, 0.70f});
const Paint kMeat = Grad({0.90f, 0.42f, 0.27f}, {0.58f, 0.17f, 0.11f});
const Paint kGrey = Grad({0.60f, 0.63f, 0.69f}, {0.37f, 0.40f, 0.46f});
const Paint kCyan = Grad({0.70f, 0.97f, 1.0f}, {0.20f, 0.68f, 0.90f});
const Paint kOrange = Grad({1.0f, 0.74f, 0.32f}, {0.95f, 0.42f, 0.10f});
const Paint kGlass = Grad({0.36f, 0.44f, 0.62f}, {0.08f, 0.10f, 0.17f});
const Paint kRope = Grad({0.93f, 0.80f, 0.55f}, {0.70f, 0.52f, 0.28f});

// An n by n picture that starts transparent and is built from back to front. Recipes work in the
// unit square whatever n is, and distances become pixels only where edges are smoothed.
class Painter {
 public:
  explicit Painter(int n) : n_(n), px_(size_t(n) * n, Vec4(0)) {}
  int size() const { return n_; }
  float unit() const { return n_ * 0.5f; }  // pixels per unit
  // Outline width in unit-square units; about 3.5 px on a 128 px picture.
  static constexpr float kOutline = 0.055f;

  // One flat part: an ink outline of width `outline` (units) around the shape, then the paint inside.
  template <class F>
  void Layer(F&& sdf, const Paint& paint, float outline = kOutline, Color ink = kInk) {
    const float s = unit(), ow = outline * s;
    ForEach([&](int i, V p) {
      float d = sdf(p) * s;
      if (d > ow + 1) return;
      // Coverage falls from 1 to 0 over one pixel centred on the edge, which smooths it. The ink
      // also fills the inside, under the paint: a translucent paint needs outline 0, or the ink
      // shows through.
      if (ow > 0) Over(i, ink, Clamp01(0.5f - (d - ow)));
      Over(i, paint.At(p), Clamp01(0.5f - d));
    });
  }
  // Any per-pixel colour (glows, inner shadows); f returns a straight-alpha colour.
  template <class F>
  void Custom(F&& f) {
    // Runs at full coverage on every pixel, so f must soften its own edges through alpha.
    ForEach([&](int i, V p) {
      Color c = f(p);
      Over(i, c, 1);
    });
  }
  // Makes the inside of the shape transparent through every layer painted so far.
  template <class F>
  void Cut(F&& sdf) {
    const float s = unit();
    // Scales all four premultiplied channels, with the same one-pixel ramp as Layer. Parts painted
    // afterwards can cover the hole again, so a cut belongs after the layers it should pierce.
    ForEach([&](int i, V p) { px_[i] *= Clamp01(0.5f + sdf(p) * s); });
  }

  // Writes only this picture's n by n block, so painters with separate blocks can share one atlas
  // from different threads. The atlas must already have its full size; colours stay premultiplied.
  void Store(std::vector<uint8_t>& atlas, int atlasW, int x0, int y0) const {
    for (int y = 0; y < n_; ++y) {
      for (int x = 0; x < n_; ++x) {
        const Vec4& c = px_[size_t(y) * n_ + x];
        uint8_t* o = &atlas[(size_t(y0 + y) * atlasW + x0 + x) * 4];
        for (int k = 0; k < 4; ++k) o[k] = uint8_t(std::lround(Clamp01(c[k]) * 255.0f));
      }
    }
  }

 private:
  int n_;
  std::vector<Vec4> px_;  // premultiplied

  template <class F>
  void ForEach(F&& f) {
    // Samples at pixel centres: for n = 128 the first is 0.5 / 64 - 1 = -0.992 and the last 0.992,
    // so the grid is symmetric about the middle.
    const float inv = 2.0f / n_;
    for (int y = 0; y < n_; ++y)
      for (int x = 0; x < n_; ++x) f(y * n_ + x, V((x + 0.5f) * inv - 1, (y + 0.5f) * inv - 1));
  }
  void Over(int i, Color c, float cover) {
    // Source-over blending: the straight colour is multiplied by its covered alpha, and what lies
    // beneath keeps the remaining 1 - a. Half-covered white over opaque black gives 0.5 in each
    // colour and alpha 1.
    float a = c.a * cover;
    if (a <= 0) return;
    Vec4& d = px_[i];
    d = Vec4(c.r * a, c.g * a, c.b * a, a) + d * (1 - a);
  }
};

// ---- recipes ----

void Hammer(Painter& P) {
  // The tool is laid out upright and tilted as a whole: each part samples through R, so the
  // coordinates below are those before the 35 degree turn.
  auto R = [](V p) { return Rot(p, V(0, 0.05f), 35); };
  P.Layer([&](V p) { return Seg(R(p), V(0, -0.1f), V(0, 0.86f), 0.1f); }, kWood);
  P.Layer([&](V p) { return Box(R(p), V(0, 0.62f), V(0.13f, 0.24f), 0.06f); }, kLeather);
  P.Layer([&](V p) { return Box(R(p), V(0, -0.42f), V(0.6f, 0.3f), 0.1f); }, kSteel);
  P.Layer(
      [&](V p) {
        return U(Box(R(p), V(-0.56f, -0.42f), V(0.1f, 0.36f), 0.06f), Box(R(p), V(0.56f, -0.42f), V(0.1f, 0.36f), 0.06f));
      },
      kDarkSteel);
}

void Shield(Painter& P) {
  P.Layer([](V p) { return Circle(p, V(0), 0.9f); }, kRed);
  P.Layer([](V p) { return Circle(p, V(0), 0.68f); }, kWhite, 0.035f);
  P.Layer([](V p) { return Circle(p, V(0), 0.48f); }, kRed, 0.035f);
  P.Layer([](V p) { return Circle(p, V(0), 0.3f); }, kBlue, 0.035f);
  P.Layer([](V p) { return Star(p, V(0, 0.02f), 0.27f, 5, 2.6f); }, Flat({1, 1, 1}), 0.02f);
}

void Claws(Painter& P) {
  auto blade = [](V p, float x) {
    const V v[] = {{x - 0.11f, 0.3f},   {x - 0.1f, -0.25f},  {x - 0.03f, -0.62f}, {x + 0.12f, -0.92f},
                   {x + 0.08f, -0.55f}, {x + 0.11f, -0.25f}, {x + 0.11f, 0.3f}};
    return Poly(p, v);
  };
  P.Layer([&](V p) { return U(U(blade(p, -0.46f), blade(p, 0)), blade(p, 0.46f)); },
          Grad({0.95f, 0.97f, 1}, {0.5f, 0.56f, 0.65f}, -0.9f, 0.3f));
  P.Layer([](V p) { return Box(p, V(0, 0.5f), V(0.74f, 0.2f), 0.12f); }, kDarkSteel);
  P.Layer(
      [](V p) { return U(U(Circle(p, V(-0.46f, 0.5f), 0.06f), Circle(p, V(0, 0.5f), 0.06f)), Circle(p, V(0.46f, 0.5f), 0.06f)); },
      kSteel, 0.025f);
}

void Web(Painter& P) {
  P.Layer(
      [](V p) {
        float d = 1e9f;
        // Spokes start at 22.5 degrees, the same turn given to the octagons below, so they meet
        // them at their corners.
        for (int k = 0; k < 8; ++k) {
          float a = (22.5f + 45.0f * k) * kDeg2Rad;
          d = U(d, Seg(p, V(0), V(std::cos(a), std::sin(a)) * 0.9f, 0.035f));
        }
        for (float r : {0.28f, 0.55f, 0.82f}) d = U(d, std::abs(RegularPoly(p, V(0), r, 8, 22.5f)) - 0.03f);
        return d;
      },
      kWhite, 0.045f);
  P.Layer([](V p) { return Circle(p, V(0), 0.1f); }, kWhite, 0.04f);
}

void Sword(Painter& P) {
  auto R = [](V p) { return Rot(p, V(0), 45); };
  const V blade[] = {{-0.12f, 0.26f}, {-0.12f, -0.62f}, {0, -0.95f}, {0.12f, -0.62f}, {0.12f, 0.26f}};
  P.Layer([&](V p) { return Poly(R(p), blade); }, kSteel);
  P.Layer([&](V p) { return Seg(R(p), V(0, 0.18f), V(0, -0.62f), 0.025f); }, Flat({0.6f, 0.65f, 0.73f}), 0);
  P.Layer([&](V p) { return Box(R(p), V(0, 0.58f), V(0.075f, 0.2f), 0.03f); }, kLeather);
  // Painted after the blade and the grip because its box, from 0.25 to 0.41, covers the blade's
  // end at 0.26 and the grip's start at 0.38.
  P.Layer([&](V p) { return Box(R(p), V(0, 0.33f), V(0.42f, 0.08f), 0.06f); }, kGold);
  P.Layer([&](V p) { return Circle(R(p), V(0, 0.84f), 0.11f); }, kGold);
}

void Cap(Painter& P) {
  P.Layer([](V p) { return Box(p, V(0.5f, 0.25f), V(0.45f, 0.1f), 0.1f); },
          Grad({0.9f, 0.25f, 0.25f}, {0.62f, 0.1f, 0.14f}, 0.1f, 0.4f));
  // The larger of two distances is an intersection: the disc is kept only above y = 0.28, which
  // leaves a dome.
  P.Layer([](V p) { return std::max(Circle(p, V(-0.12f, 0.25f), 0.7f), p.y - 0.28f); }, kRed);
  P.Layer([](V p) { return std::max(Arc(p, V(-0.12f, 0.25f), 0.35f, 0.03f, 180, 360), p.y - 0.2f); }, Flat({0.7f, 0.12f, 0.16f}),
          0);
  P.Layer([](V p) { return Box(p, V(-0.12f, 0.25f), V(0.7f, 0.07f), 0.04f); }, Flat({1, 1, 1}), 0.04f);
  P.Layer([](V p) { return Circle(p, V(-0.12f, -0.47f), 0.08f); }, kRed, 0.04f);
}

void Helmet(Painter& P) {
  P.Layer([](V p) { return Box(p, V(0, 0.08f), V(0.7f, 0.78f), 0.62f); }, Grad({0.55f, 0.75f, 1.0f}, {0.2f, 0.36f, 0.75f}));
  P.Layer([](V p) { return Box(p, V(0, -0.8f), V(0.11f, 0.2f), 0.09f); }, kRed);
  P.Layer([](V p) { return Box(p, V(0, 0.0f), V(0.52f, 0.2f), 0.17f); }, kGlass, 0.045f);
  P.Layer([](V p) { return Seg(p, V(-0.34f, -0.06f), V(-0.1f, -0.06f), 0.04f); }, Flat({1, 1, 1, 0.75f}), 0);
  P.Layer(
      [](V p) {
        return U(U(Seg(p, V(-0.2f, 0.45f), V(-0.2f, 0.62f), 0.04f), Seg(p, V(0, 0.45f), V(0, 0.65f), 0.04f)),
                 Seg(p, V(0.2f, 0.45f), V(0.2f, 0.62f), 0.04f));
      },
      Flat(kInk), 0);
}

void Mask(Painter& P) {
  auto shape = [](V p) {
    float d = SmoothU(Ellipse(p, V(-0.42f, 0.0f), V(0.5f, 0.34f)), Ellipse(p, V(0.42f, 0.0f), V(0.5f, 0.34f)), 0.15f);
    return d;
  };
  P.Layer(
      [&](V p) { return U(Seg(p, V(-0.8f, -0.05f), V(-0.98f, 0.35f), 0.06f), Seg(p, V(0.8f, -0.05f), V(0.98f, 0.35f), 0.06f)); },
      kPurple);
  P.Layer(shape, kPurple);
  // Grown by 0.05 beyond the openings cut next, so a dark rim stays around each eye.
  P.Layer(
      [](V p) { return U(Ellipse(p, V(-0.38f, 0.0f), V(0.24f, 0.13f)), Ellipse(p, V(0.38f, 0.0f), V(0.24f, 0.13f))) - 0.05f; },
      Flat(kInk), 0);
  // Comes last: a layer painted after it could fill the openings again.
  P.Cut([](V p) { return U(Ellipse(p, V(-0.38f, 0.0f), V(0.24f, 0.13f)), Ellipse(p, V(0.38f, 0.0f), V(0.24f, 0.13f))); });
}

void Glasses(Painter& P) {
  P.Layer(
      [](V p) { return U(Seg(p, V(-0.78f, -0.12f), V(-0.97f, -0.2f), 0.04f), Seg(p, V(0.78f, -0.12f), V(0.97f, -0.2f), 0.04f)); },
      kDarkSteel);
  P.Layer([](V p) { return Seg(p, V(-0.12f, -0.08f), V(0.12f, -0.08f), 0.05f); }, kDarkSteel);
  P.Layer(
      [](V p) { return U(Box(p, V(-0.45f, 0.05f), V(0.34f, 0.26f), 0.15f), Box(p, V(0.45f, 0.05f), V(0.34f, 0.26f), 0.15f)); },
      kGlass, 0.07f);
  P.Layer(
      [](V p) { return U(Seg(p, V(-0.62f, 0.08f), V(-0.46f, -0.1f), 0.035f), Seg(p, V(0.28f, 0.08f), V(0.44f, -0.1f), 0.035f)); },
      Flat({1, 1, 1, 0.7f}), 0);
}

void Crown(Painter& P) {
  const V body[] = {{-0.76f, 0.36f}, {-0.86f, -0.52f}, {-0.4f, -0.1f}, {0, -0.72f},
                    {0.4f, -0.1f},   {0.86f, -0.52f},  {0.76f, 0.36f}};
  P.Layer(
      [&](V p) {
        return U(U(U(Poly(p, body), Circle(p, V(-0.86f, -0.58f), 0.11f)), Circle(p, V(0, -0.78f), 0.11f)),
                 Circle(p, V(0.86f, -0.58f), 0.11f));
      },
      kGold);
  P.Layer([](V p) { return Box(p, V(0, 0.46f), V(0.8f, 0.17f), 0.06f); },
          Grad({0.98f, 0.78f, 0.3f}, {0.85f, 0.48f, 0.06f}, 0.29f, 0.63f));
  P.Layer([](V p) { return Circle(p, V(0, 0.46f), 0.1f); }, kRed, 0.035f);
  P.Layer([](V p) { return U(Circle(p, V(-0.45f, 0.46f), 0.07f), Circle(p, V(0.45f, 0.46f), 0.07f)); }, kBlue, 0.035f);
}

void Coin(Painter& P) {
  P.Layer([](V p) { return Circle(p, V(0), 0.88f); }, kGold);
  // Dark above and light below, the reverse of the rim, so the middle looks sunken.
  P.Layer([](V p) { return Circle(p, V(0), 0.64f); }, Grad({0.92f, 0.55f, 0.08f}, {1.0f, 0.85f, 0.35f}), 0.03f);
  P.Layer([](V p) { return Star(p, V(0, 0.03f), 0.44f, 5, 2.6f); }, Grad({1, 0.97f, 0.7f}, {1, 0.8f, 0.3f}), 0.03f);
  P.Layer([](V p) { return Arc(p, V(0), 0.76f, 0.04f, 200, 250); }, Flat({1, 1, 1, 0.7f}), 0);
}

void Lock(Painter& P) {
  P.Layer(
      [](V p) {
        float ring = std::max(std::abs(Circle(p, V(0, -0.3f), 0.4f)) - 0.1f, p.y + 0.3f);
        return U(U(ring, Seg(p, V(-0.4f, -0.3f), V(-0.4f, 0.0f), 0.1f)), Seg(p, V(0.4f, -0.3f), V(0.4f, 0.0f), 0.1f));
      },
      kSteel);
  P.Layer([](V p) { return Box(p, V(0, 0.36f), V(0.66f, 0.5f), 0.14f); }, kGold);
  P.Layer([](V p) { return U(Circle(p, V(0, 0.26f), 0.13f), Box(p, V(0, 0.46f), V(0.06f, 0.17f), 0.04f)); }, Flat(kInk), 0);
}

void StarFull(Painter& P) {
  P.Layer([](V p) { return Star(p, V(0, 0.06f), 0.92f, 5, 2.6f) + 0.02f; }, kGold);
  P.Layer([](V p) { return Star(p, V(0, 0.06f), 0.5f, 5, 2.6f); }, Flat({1, 0.95f, 0.65f, 0.45f}), 0);
}

void StarEmpty(Painter& P) {
  // Same star and size as the full one, so one can replace the other without a jump.
  P.Layer([](V p) { return Star(p, V(0, 0.06f), 0.92f, 5, 2.6f) + 0.02f; }, kGrey);
}

void MinimapFrame(Painter& P) {
  P.Custom([](V p) {  // inner shadow so the map reads as sunk into the frame
    // t runs from 0 at the frame's inner edge, radius 0.86, to 1 at 0.74, so the shade fades from
    // alpha 0.35 to nothing over 0.12.
    float t = Clamp01((0.86f - glm::length(p)) / 0.12f);
    return glm::length(p) < 0.86f ? Color{0, 0, 0, 0.35f * (1 - t)} : Color{0, 0, 0, 0};
  });
  P.Layer([](V p) { return std::abs(Circle(p, V(0), 0.915f)) - 0.055f; }, Grad({0.96f, 0.97f, 1.0f}, {0.55f, 0.6f, 0.7f}),
          0.025f);
  P.Layer(
      [](V p) {
        float d = 1e9f;
        for (int k = 0; k < 4; ++k) d = U(d, Box(Rot(p, V(0), 90.0f * k), V(0, -0.915f), V(0.035f, 0.08f), 0.02f));
        return d;
      },
      kGold, 0.02f);
}

void MinimapFrameSquare(Painter& P) {
  P.Custom([](V p) {
    float d = -Box(p, V(0), V(0.86f, 0.86f), 0.16f);
    return d > 0 ? Color{0, 0, 0, 0.35f * (1 - Clamp01(d / 0.12f))} : Color{0, 0, 0, 0};
  });
  P.Layer([](V p) { return std::abs(Box(p, V(0), V(0.915f, 0.915f), 0.2f)) - 0.055f; },
          Grad({0.96f, 0.97f, 1.0f}, {0.55f, 0.6f, 0.7f}), 0.025f);
}

void Plus(Painter& P) {
  P.Layer([](V p) { return U(Box(p, V(0), V(0.62f, 0.17f), 0.08f), Box(p, V(0), V(0.17f, 0.62f), 0.08f)); }, kWhite);
}
void Minus(Painter& P) {
  P.Layer([](V p) { return Box(p, V(0), V(0.62f, 0.17f), 0.08f); }, kWhite);
}
void Pause(Painter& P) {
  P.Layer([](V p) { return U(Box(p, V(-0.3f, 0), V(0.16f, 0.62f), 0.08f), Box(p, V(0.3f, 0), V(0.16f, 0.62f), 0.08f)); }, kWhite);
}
// Hold height (the flying form's brake): two arrows closing on a level line, unlike the two bars of pause.
void Hover(Painter& P) {
  const V down[] = {{-0.36f, -0.44f}, {0.36f, -0.44f}, {0, -0.17f}};
  const V up[] = {{-0.36f, 0.48f}, {0.36f, 0.48f}, {0, 0.21f}};
  P.Layer(
      [&](V p) {
        // Taking 0.05 off a polygon's distance grows it by that much and rounds its corners.
        float arrows = U(U(Seg(p, V(0, -0.86f), V(0, -0.4f), 0.1f), Poly(p, down) - 0.05f),
                         U(Seg(p, V(0, 0.9f), V(0, 0.44f), 0.1f), Poly(p, up) - 0.05f));
        return U(arrows, Box(p, V(0, 0.02f), V(0.8f, 0.08f), 0.08f));
      },
      kWhite);
}
void Play(Painter& P) {
  const V v[] = {{-0.36f, -0.55f}, {0.62f, 0.0f}, {-0.36f, 0.55f}};
  P.Layer([&](V p) { return Poly(p, v) - 0.1f; }, kWhite);
}
void Home(Painter& P) {
  const V roof[] = {{-0.82f, -0.02f}, {0, -0.78f}, {0.82f, -0.02f}};
  P.Layer(
      [&](V p) {
        float d = U(U(Poly(p, roof) - 0.06f, Box(p, V(0, 0.36f), V(0.58f, 0.44f), 0.06f)),
                    Box(p, V(0.5f, -0.5f), V(0.1f, 0.22f), 0.03f));
        // The door is taken out of the shape before painting, so it gets an outline like the outer
        // edge; Cut would leave it without one. It reaches 0.82, past the wall's foot at 0.80, and
        // so is open below.
        return Sub(d, Box(p, V(0, 0.56f), V(0.16f, 0.26f), 0.06f));
      },
      kWhite);
}
void Info(Painter& P) {
  P.Layer(
      [](V p) {
        float i = U(U(Circle(p, V(0, -0.44f), 0.12f), Box(p, V(0, 0.16f), V(0.1f, 0.32f), 0.04f)),
                    U(Box(p, V(0, 0.44f), V(0.22f, 0.06f), 0.03f), Box(p, V(-0.07f, -0.12f), V(0.17f, 0.06f), 0.03f)));
        return U(std::abs(Circle(p, V(0), 0.78f)) - 0.1f, i);
      },
      kWhite);
}
void Settings(Painter& P) {
  P.Layer(
      [](V p) {
        float d = Circle(p, V(0), 0.6f);
        for (int k = 0; k < 8; ++k) d = U(d, Box(Rot(p, V(0), 45.0f * k), V(0, -0.72f), V(0.15f, 0.18f), 0.05f));
        return Sub(d, Circle(p, V(0), 0.26f));
      },
      kWhite);
}
// Shared by the two sound pictures, so the speaker stays put when one replaces the other.
float Speaker(V p) {
  const V cone[] = {{-0.4f, -0.22f}, {0.02f, -0.6f}, {0.02f, 0.6f}, {-0.4f, 0.22f}};
  return U(Box(p, V(-0.52f, 0), V(0.18f, 0.22f), 0.05f), Poly(p, cone) - 0.03f);
}
void SoundOn(Painter& P) {
  P.Layer(
      [](V p) {
        return U(U(Speaker(p), Arc(p, V(0.02f, 0), 0.36f, 0.07f, -50, 50)), Arc(p, V(0.02f, 0), 0.66f, 0.07f, -50, 50));
      },
      kWhite);
}
void SoundOff(Painter& P) {
  P.Layer(Speaker, kWhite);
  P.Layer([](V p) { return U(Seg(p, V(0.3f, -0.28f), V(0.8f, 0.28f), 0.08f), Seg(p, V(0.3f, 0.28f), V(0.8f, -0.28f), 0.08f)); },
          kRed);
}
void Close(Painter& P) {
  P.Layer(
      [](V p) { return U(Seg(p, V(-0.52f, -0.52f), V(0.52f, 0.52f), 0.16f), Seg(p, V(-0.52f, 0.52f), V(0.52f, -0.52f), 0.16f)); },
      kWhite);
}
void Back(Painter& P) {
  const V head[] = {{-0.78f, 0}, {-0.12f, -0.6f}, {-0.12f, 0.6f}};
  P.Layer([&](V p) { return U(Poly(p, head) - 0.06f, Box(p, V(0.25f, 0), V(0.52f, 0.17f), 0.08f)); }, kWhite);
}
// A round arrow: an arc from a0 to a1 (clockwise degrees) with a head at a1 pointing on clockwise.
float RoundArrow(V p, float r, float w, float a0, float a1) {
  // rad points outward at the arc's end and tan along it, clockwise with y down. The head's base
  // is 2.6 w to either side and its tip 2.8 w ahead: for w = 0.13 that is 0.338 and 0.364.
  float a = a1 * kDeg2Rad;
  V rad(std::cos(a), std::sin(a)), tan(-std::sin(a), std::cos(a));
  V at = rad * r;
  const V head[] = {at + rad * (w * 2.6f), at + tan * (w * 2.8f), at - rad * (w * 2.6f)};
  return U(Arc(p, V(0), r, w, a0, a1), Poly(p, head) - 0.02f);
}
void Refresh(Painter& P) {
  P.Layer([](V p) { return RoundArrow(p, 0.55f, 0.13f, -30, 250); }, kWhite);
}
void Check(Painter& P) {
  P.Layer(
      [](V p) { return U(Seg(p, V(-0.6f, 0.02f), V(-0.18f, 0.46f), 0.15f), Seg(p, V(-0.18f, 0.46f), V(0.64f, -0.52f), 0.15f)); },
      kGreen);
}
void Arrow(Painter& P) {
  const V v[] = {{0, -0.82f}, {0.66f, 0.58f}, {0, 0.26f}, {-0.66f, 0.58f}};
  P.Layer([&](V p) { return Poly(p, v) - 0.05f; }, kOrange);
}
void Video(Painter& P) {
  P.Layer([](V p) { return Box(p, V(0, 0), V(0.78f, 0.54f), 0.2f); }, kRed);
  const V tri[] = {{-0.22f, -0.26f}, {0.3f, 0.0f}, {-0.22f, 0.26f}};
  P.Layer([&](V p) { return Poly(p, tri) - 0.05f; }, Flat({1, 1, 1}), 0.035f);
}
void JoystickBase(Painter& P) {
  // Drawn without an outline, since ink beneath this translucent fill would darken it.
  P.Layer([](V p) { return Circle(p, V(0), 0.95f); }, Grad({0.1f, 0.12f, 0.18f, 0.28f}, {0.05f, 0.06f, 0.1f, 0.42f}), 0);
  P.Layer([](V p) { return std::abs(Circle(p, V(0), 0.91f)) - 0.035f; }, Flat({1, 1, 1, 0.75f}), 0);
  P.Layer([](V p) { return std::abs(Circle(p, V(0), 0.46f)) - 0.02f; }, Flat({1, 1, 1, 0.22f}), 0);
  P.Layer(
      [](V p) {
        float d = 1e9f;
        for (int k = 0; k < 4; ++k) {
          V q = Rot(p, V(0), 90.0f * k);
          const V tri[] = {{0, -0.83f}, {0.11f, -0.68f}, {-0.11f, -0.68f}};
          d = U(d, Poly(q, tri) - 0.02f);
        }
        return d;
      },
      Flat({1, 1, 1, 0.7f}), 0);
}
void JoystickKnob(Painter& P) {
  P.Layer([](V p) { return Circle(p, V(0), 0.86f); }, Grad({1, 1, 1}, {0.78f, 0.82f, 0.88f}), 0.05f);
  P.Layer([](V p) { return std::abs(Circle(p, V(0), 0.55f)) - 0.03f; }, Flat({0.6f, 0.65f, 0.73f, 0.6f}), 0);
}
void Attack(Painter& P) {  // a gloved fist seen from the front
  P.Layer(
      [](V p) {
        float d = Box(p, V(0, 0.16f), V(0.58f, 0.34f), 0.22f);
        // Boxes 0.3 wide, centred at -0.45, -0.15, 0.15 and 0.45, touch side to side. As one union
        // they get no full ink line between them, so the next layer draws the seams at -0.3, 0 and
        // 0.3.
        for (int i = 0; i < 4; ++i) d = U(d, Box(p, V(-0.45f + 0.3f * i, -0.3f), V(0.15f, 0.24f), 0.13f));
        return d;
      },
      kWhite);
  P.Layer(
      [](V p) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) d = U(d, Seg(p, V(-0.3f + 0.3f * i, -0.48f), V(-0.3f + 0.3f * i, -0.12f), 0.025f));
        return d;
      },
      Flat(kInk), 0);
  P.Layer([](V p) { return Seg(p, V(-0.58f, 0.06f), V(0.06f, 0.02f), 0.14f); }, kWhite);
  P.Layer([](V p) { return Box(p, V(0, 0.68f), V(0.46f, 0.16f), 0.06f); }, kRed);
}
void Jump(Painter& P) {
  P.Layer(
      [](V p) {
        float d = 1e9f;
        for (float y : {-0.42f, 0.04f})
          d = U(d, U(Seg(p, V(-0.5f, y + 0.42f), V(0, y - 0.08f), 0.12f), Seg(p, V(0, y - 0.08f), V(0.5f, y + 0.42f), 0.12f)));
        return U(d, Box(p, V(0, 0.76f), V(0.62f, 0.07f), 0.07f));
      },
      kWhite);
}
void Special(Painter& P) {
  const V bolt[] = {{0.08f, -0.92f}, {0.56f, -0.92f}, {0.16f, -0.2f}, {0.52f, -0.2f},
                    {-0.26f, 0.94f}, {-0.05f, 0.1f},  {-0.46f, 0.1f}};
  P.Layer([&](V p) { return Poly(p, bolt) - 0.02f; }, Grad({1, 0.95f, 0.45f}, {1.0f, 0.62f, 0.05f}));
}
void Roll(Painter& P) {
  // Ends at 420 rather than 60 because Arc needs a1 above a0: 150 to 420 is a sweep of 270
  // degrees.
  P.Layer([](V p) { return RoundArrow(p, 0.64f, 0.11f, 150, 420); }, kWhite);
  P.Layer([](V p) { return Circle(p, V(0), 0.27f); }, kOrange);
}
void Shoot(Painter& P) {
  P.Layer(
      [](V p) {
        float d = std::abs(Circle(p, V(0), 0.55f)) - 0.08f;
        for (int k = 0; k < 4; ++k) d = U(d, Seg(Rot(p, V(0), 90.0f * k), V(0, -0.32f), V(0, -0.9f), 0.07f));
        return U(d, Circle(p, V(0), 0.1f));
      },
      kRed);
}
void Car(Painter& P) {
  const V cabin[] = {{-0.52f, -0.04f}, {-0.32f, -0.48f}, {0.28f, -0.48f}, {0.56f, -0.04f}};
  P.Layer([&](V p) { return U(Box(p, V(0, 0.16f), V(0.9f, 0.24f), 0.14f), Poly(p, cabin) - 0.06f); }, kRed);
  const V w1[] = {{-0.4f, -0.1f}, {-0.26f, -0.4f}, {-0.04f, -0.4f}, {-0.04f, -0.1f}};
  const V w2[] = {{0.04f, -0.1f}, {0.04f, -0.4f}, {0.24f, -0.4f}, {0.44f, -0.1f}};
  P.Layer([&](V p) { return U(Poly(p, w1), Poly(p, w2)) + 0.0f; }, kCyan, 0.03f);
  P.Layer([](V p) { return Box(p, V(0.86f, 0.06f), V(0.06f, 0.06f), 0.03f); }, Flat({1, 0.95f, 0.6f}), 0.025f);
  P.Layer([](V p) { return U(Circle(p, V(-0.5f, 0.42f), 0.22f), Circle(p, V(0.5f, 0.42f), 0.22f)); }, kDarkSteel);
  P.Layer([](V p) { return U(Circle(p, V(-0.5f, 0.42f), 0.09f), Circle(p, V(0.5f, 0.42f), 0.09f)); }, kSteel, 0.025f);
}
void Robot(Painter& P) {
  // The side pieces and the antenna go first, so the head's outline closes over their inner ends.
  P.Layer([](V p) { return U(Box(p, V(-0.7f, 0.12f), V(0.09f, 0.2f), 0.04f), Box(p, V(0.7f, 0.12f), V(0.09f, 0.2f), 0.04f)); },
          kDarkSteel);
  P.Layer([](V p) { return Seg(p, V(0, -0.42f), V(0, -0.72f), 0.045f); }, kDarkSteel);
  P.Layer([](V p) { return Circle(p, V(0, -0.78f), 0.1f); }, kRed, 0.04f);
  P.Layer([](V p) { return Box(p, V(0, 0.12f), V(0.62f, 0.54f), 0.18f); }, Grad({0.75f, 0.84f, 0.95f}, {0.42f, 0.52f, 0.66f}));
  P.Layer([](V p) { return Box(p, V(0, 0.02f), V(0.46f, 0.2f), 0.12f); }, Flat({0.14f, 0.16f, 0.24f}), 0.03f);
  P.Layer([](V p) { return U(Circle(p, V(-0.22f, 0.02f), 0.11f), Circle(p, V(0.22f, 0.02f), 0.11f)); }, kCyan, 0);
  P.Layer(
      [](V p) {
        float d = Box(p, V(0, 0.44f), V(0.3f, 0.07f), 0.04f);
        return d;
      },
      Flat({0.2f, 0.22f, 0.3f}), 0.025f);
}
void Rope(Painter& P) {  // a grappling hook thrown up and right, its rope trailing behind
  // Moves the hook's origin to (0.28, -0.3) and tilts it by 40 degrees; the parts below use that
  // local frame.
  auto R = [](V p) { return Rot(p - V(0.28f, -0.3f), V(0), 40); };
  P.Layer(
      [&](V p) {  // the rope: a gentle wave from the hook's ring down past the corner
        V q = R(p);
        float d = 1e9f;
        V prev(0, 0.3f);
        // Twelve short round-ended pieces follow a sine curve. Each starts where the last one
        // ended, so the bends show no gaps; at t = 1 the local point is (0.085, 1.35).
        for (int i = 1; i <= 12; ++i) {
          float t = i / 12.0f;
          V cur(0.13f * std::sin(t * 7.0f), 0.3f + t * 1.05f);
          d = U(d, Seg(q, prev, cur, 0.07f));
          prev = cur;
        }
        return d;
      },
      kRope);
  P.Layer(
      [&](V p) {
        V q = R(p);
        // With y down, 0 to 180 degrees is the lower half circle; the barbs start at its two ends,
        // (-0.3, -0.3) and (0.3, -0.3).
        float prongs = Arc(q, V(0, -0.3f), 0.3f, 0.07f, 0, 180);
        float barbs = U(Seg(q, V(-0.3f, -0.3f), V(-0.2f, -0.44f), 0.06f), Seg(q, V(0.3f, -0.3f), V(0.2f, -0.44f), 0.06f));
        float shaft = Seg(q, V(0, -0.58f), V(0, 0.12f), 0.075f);
        float ring = std::abs(Circle(q, V(0, 0.22f), 0.1f)) - 0.04f;
        return U(U(prongs, barbs), U(shaft, ring));
      },
      kSteel);
}

void Skull(Painter& P) {
  P.Layer([](V p) { return SmoothU(Circle(p, V(0, -0.14f), 0.66f), Box(p, V(0, 0.46f), V(0.38f, 0.26f), 0.12f), 0.1f); }, kBone);
  const V nose[] = {{0, 0.14f}, {0.09f, 0.3f}, {-0.09f, 0.3f}};
  P.Layer(
      [&](V p) { return U(U(Circle(p, V(-0.26f, -0.06f), 0.17f), Circle(p, V(0.26f, -0.06f), 0.17f)), Poly(p, nose) - 0.02f); },
      Flat(kInk), 0);
  P.Layer(
      [](V p) {
        float d = 1e9f;
        for (float x : {-0.13f, 0.0f, 0.13f}) d = U(d, Seg(p, V(x, 0.5f), V(x, 0.7f), 0.022f));
        return d;
      },
      Flat(kInk), 0);
}
void Meat(Painter& P) {
  P.Layer(
      [](V p) {
        return U(U(Seg(p, V(0.12f, 0.12f), V(0.56f, 0.56f), 0.1f), Circle(p, V(0.58f, 0.78f), 0.13f)),
                 Circle(p, V(0.78f, 0.58f), 0.13f));
      },
      kBone);
  // Rotating about the ellipse's own centre tilts it without moving it. It covers the near end of
  // the bone painted before.
  P.Layer([](V p) { return Ellipse(Rot(p, V(-0.2f, -0.2f), 45), V(-0.2f, -0.2f), V(0.62f, 0.5f)); }, kMeat);
  P.Layer([](V p) { return Ellipse(Rot(p, V(-0.38f, -0.38f), 45), V(-0.38f, -0.38f), V(0.2f, 0.1f)); },
          Flat({1, 0.75f, 0.62f, 0.55f}), 0);
}
void CarTarget(Painter& P) {
  const V cabin[] = {{-0.36f, -0.02f}, {-0.26f, -0.36f}, {0.26f, -0.36f}, {0.36f, -0.02f}};
  P.Layer(
      [&](V p) {
        return U(U(Box(p, V(0, 0.14f), V(0.5f, 0.17f), 0.1f), Poly(p, cabin) - 0.04f),
                 U(Box(p, V(-0.34f, 0.34f), V(0.1f, 0.1f), 0.04f), Box(p, V(0.34f, 0.34f), V(0.1f, 0.1f), 0.04f)));
      },
      kWhite, 0.045f);
  const V glass[] = {{-0.26f, -0.06f}, {-0.19f, -0.28f}, {0.19f, -0.28f}, {0.26f, -0.06f}};
  P.Layer([&](V p) { return Poly(p, glass); }, kCyan, 0.025f);
  P.Layer([](V p) { return U(Circle(p, V(-0.32f, 0.12f), 0.06f), Circle(p, V(0.32f, 0.12f), 0.06f)); }, Flat({1, 0.9f, 0.4f}),
          0.02f);
  P.Layer(
      [](V p) {
        float d = std::abs(Circle(p, V(0), 0.82f)) - 0.06f;
        for (int k = 0; k < 4; ++k) d = U(d, Seg(Rot(p, V(0), 90.0f * k), V(0, -0.7f), V(0, -0.97f), 0.055f));
        return d;
      },
      kRed, 0.04f);
}
void Heart(Painter& P) {
  const V tip[] = {{-0.74f, -0.02f}, {0.74f, -0.02f}, {0, 0.8f}};
  P.Layer(
      [&](V p) {
        // Two discs make the lobes and a triangle the point; the smooth join fills the creases
        // where they meet.
        return SmoothU(U(Circle(p, V(-0.36f, -0.22f), 0.42f), Circle(p, V(0.36f, -0.22f), 0.42f)), Poly(p, tip) - 0.04f, 0.12f);
      },
      kRed);
  P.Layer([](V p) { return Ellipse(Rot(p, V(-0.42f, -0.32f), -40), V(-0.42f, -0.32f), V(0.16f, 0.08f)); }, Flat({1, 1, 1, 0.55f}),
          0);
}
void TopHat(Painter& P) {
  P.Layer([](V p) { return Box(p, V(0, 0.5f), V(0.88f, 0.1f), 0.1f); },
          Grad({0.3f, 0.3f, 0.38f}, {0.1f, 0.1f, 0.15f}, 0.4f, 0.6f));
  P.Layer([](V p) { return Box(p, V(0, -0.1f), V(0.52f, 0.58f), 0.06f); }, Grad({0.36f, 0.36f, 0.45f}, {0.12f, 0.12f, 0.18f}));
  P.Layer([](V p) { return Box(p, V(0, 0.3f), V(0.52f, 0.1f), 0.02f); }, kRed, 0.03f);
}

// ---- plain shapes (tintable) ----

void CircleShape(Painter& P) {
  // Pure white, so that multiplying by a colour gives that colour, and without ink, which a tint
  // would leave dark. The edge at 0.97 leaves about one pixel of the 64 clear for smoothing.
  P.Layer([](V p) { return Circle(p, V(0), 0.97f); }, Flat({1, 1, 1}), 0);
}
void PanelShape(Painter& P) {
  // The corner curve ends (1 - 0.97 + 0.6) * 32 = 20.2 pixels from the side, within the 24-pixel
  // border, so slicing stretches only straight edges. A larger radius needs a larger border.
  P.Layer([](V p) { return Box(p, V(0), V(0.97f, 0.97f), 0.6f); }, Flat({1, 1, 1}), 0);
}
// An outline ring (a highlight around a round button).
void RingShape(Painter& P) {
  P.Layer([](V p) { return std::abs(Circle(p, V(0), 0.895f)) - 0.075f; }, Flat({1, 1, 1}), 0);
}
void BarShape(Painter& P) {
  // The radius equals the half size, so this is a disc; a border of 30 leaves the middle 4 pixels
  // to stretch, where the curve is almost flat.
  P.Layer([](V p) { return Box(p, V(0), V(0.97f, 0.97f), 0.97f); }, Flat({1, 1, 1}), 0);
}
void ButtonShape(Painter& P) {
  // The darker shape reaches down to 0.94 and the face only to 0.82, so a lip of 0.12 units, about
  // 5.8 pixels at 96, shows below and gives the button depth.
  P.Layer([](V p) { return Box(p, V(0, 0.06f), V(0.9f, 0.88f), 0.5f); }, Flat({0.55f, 0.58f, 0.64f}), 0.04f);
  P.Layer([](V p) { return Box(p, V(0, -0.03f), V(0.9f, 0.85f), 0.5f); }, Grad({1, 1, 1}, {0.8f, 0.83f, 0.88f}), 0);
}
void ButtonCircleShape(Painter& P) {
  P.Layer([](V p) { return Circle(p, V(0, 0.05f), 0.9f); }, Flat({0.55f, 0.58f, 0.64f}), 0.04f);
  P.Layer([](V p) { return Circle(p, V(0, -0.02f), 0.88f); }, Grad({1, 1, 1}, {0.8f, 0.83f, 0.88f}), 0);
}
void GlowShape(Painter& P) {
  // Alpha is the square of the closeness to the centre: 0.25 halfway out and 0 from radius 1, so
  // the picture's corners stay empty.
  P.Custom([](V p) {
    float t = Clamp01(1 - glm::length(p));
    return Color{1, 1, 1, t * t};
  });
}

// One picture: Build reserves its square and Paint fills it. Names must be unique, because Paint
// finds the place by name: with a repeated one, both recipes would be painted onto the later
// place. Build itself uses the name "white".
struct Recipe {
  const char* name;
  int size;
  void (*paint)(Painter&);
  float border;  // nine-slice inset in pixels, 0 for none
};

// The order decides the places in the atlas, and so enters the cache key through the layout
// checksum. A new picture needs only a paint function and a row here.
const Recipe kRecipes[] = {
    {"joystick_base", 256, JoystickBase, 0},
    {"minimap_frame", 256, MinimapFrame, 0},
    {"minimap_frame_square", 256, MinimapFrameSquare, 0},
    {"hammer", 128, Hammer, 0},
    {"shield", 128, Shield, 0},
    {"claws", 128, Claws, 0},
    {"web", 128, Web, 0},
    {"sword", 128, Sword, 0},
    {"cap", 128, Cap, 0},
    {"helmet", 128, Helmet, 0},
    {"mask", 128, Mask, 0},
    {"glasses", 128, Glasses, 0},
    {"crown", 128, Crown, 0},
    {"tophat", 128, TopHat, 0},
    {"coin", 128, Coin, 0},
    {"lock", 128, Lock, 0},
    {"star", 128, StarFull, 0},
    {"star_empty", 128, StarEmpty, 0},
    {"heart", 128, Heart, 0},
    {"plus", 128, Plus, 0},
    {"minus", 128, Minus, 0},
    {"pause", 128, Pause, 0},
    {"play", 128, Play, 0},
    {"hover", 128, Hover, 0},
    {"home", 128, Home, 0},
    {"info", 128, Info, 0},
    {"settings", 128, Settings, 0},
    {"sound_on", 128, SoundOn, 0},
    {"sound_off", 128, SoundOff, 0},
    {"close", 128, Close, 0},
    {"back", 128, Back, 0},
    {"refresh", 128, Refresh, 0},
    {"video", 128, Video, 0},
    {"joystick_knob", 128, JoystickKnob, 0},
    {"attack", 128, Attack, 0},
    {"jump", 128, Jump, 0},
    {"special", 128, Special, 0},
    {"roll", 128, Roll, 0},
    {"shoot", 128, Shoot, 0},
    {"car", 128, Car, 0},
    {"robot", 128, Robot, 0},
    {"rope", 128, Rope, 0},
    {"check", 128, Check, 0},
    {"skull", 128, Skull, 0},
    {"meat", 128, Meat, 0},
    {"car_target", 128, CarTarget, 0},
    {"arrow", 128, Arrow, 0},
    {"button_circle", 128, ButtonCircleShape, 0},
    {"button", 96, ButtonShape, 40},
    {"circle", 64, CircleShape, 0},
    {"ring", 128, RingShape, 0},
    {"panel", 64, PanelShape, 24},
    {"bar", 64, BarShape, 30},
    {"glow", 64, GlowShape, 0},
};

// A picture may be at most 1016 wide: this width less a gap on both sides.
constexpr int kAtlasWidth = 1024;
constexpr int kGap = 4;  // transparent pixels between pictures, so mipmaps do not bleed
constexpr int kWhiteSize = 8;

}  // namespace

// ---- packing ----

struct PictureBuilder {
  // Gives every recipe a place and records it as a sprite, without touching pixels. Pictures go
  // left to right on shelves as tall as their tallest one. Places are chosen first and sprites
  // made second, because v0 and v1 need the final height.
  static void Build(Pictures& pics) {
    struct Place {
      const Recipe* r;
      int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, shelf = 0;
    auto put = [&](int size, int& px, int& py) {
      // The fifth picture shows the wrap: after three of 256 and one of 128, x is 916, and 916 +
      // 128 + 4 = 1048 passes 1024, so it starts a shelf at y = 4 + 256 + 4 = 264.
      if (x + size + kGap > kAtlasWidth) {
        y += shelf + kGap;
        x = kGap;
        shelf = 0;
      }
      px = x;
      py = y;
      x += size + kGap;
      shelf = std::max(shelf, size);
    };
    for (const Recipe& r : kRecipes) {  // listed largest first, so shelves stay full
      int px, py;
      put(r.size, px, py);
      places.push_back({&r, px, py});
    }
    int wx, wy;
    put(kWhiteSize, wx, wy);
    // Rows in use rounded up to 64, not to a power of two: a GL 3 / GLES 3 texture of any size mipmaps,
    // and the unused half of a 2048-row atlas was read, checked and uploaded by every window start.
    // (Level k stays exactly half of level k-1 down to 64 x 19, far past any size the interface draws.)
    const int needed = y + shelf + kGap, h = (needed + 63) / 64 * 64;
    // With this table the rows in use come to 1188, which rounds up to 1216.
    pics.width_ = kAtlasWidth;
    pics.height_ = h;

    // Texture coordinates mark the square's outer edges, with v = 0 at the first stored row: a
    // picture at x = 4 of size 256 gets u0 = 4 / 1024 and u1 = 260 / 1024.
    auto add = [&](const std::string& name, int px, int py, int size, float border) {
      Sprite s;
      s.name = name;
      s.x = px;
      s.y = py;
      s.w = size;
      s.h = size;
      s.u0 = float(px) / kAtlasWidth;
      s.v0 = float(py) / h;
      s.u1 = float(px + size) / kAtlasWidth;
      s.v1 = float(py + size) / h;
      for (float& b : s.border) b = border;
      // An index, not a pointer, because the next push_back may move the sprites.
      pics.byName_[name] = pics.sprites_.size();
      pics.sprites_.push_back(s);
    };
    for (const Place& p : places) add(p.r->name, p.x, p.y, p.r->size, p.r->border);
    add("white", wx, wy, kWhiteSize, 0);
    pics.whiteIndex_ = pics.sprites_.size() - 1;
  }

  // The pixels, painted only when something asks for them: a headless run places pictures but never
  // shows them.
  static void Paint(const Pictures& pics, std::vector<uint8_t>& pixels) {
    // Zero is transparent, which leaves the gaps clear. The buffer gets its full size before the
    // threads start, as growing it could move memory they write to.
    pixels.assign(size_t(pics.width_) * pics.height_ * 4, 0);
    std::vector<std::pair<const Recipe*, const Sprite*>> jobs;
    for (const Recipe& r : kRecipes) jobs.emplace_back(&r, pics.Find(r.name));
    // Pictures are independent and land in separate parts of the atlas, so they paint in parallel.
    std::atomic<size_t> next{0};
    auto worker = [&] {
      // fetch_add hands each index to exactly one thread, and a thread stops at its first index
      // past the end, so slow and quick recipes balance out.
      for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
        Painter painter(jobs[i].first->size);
        jobs[i].first->paint(painter);
        painter.Store(pixels, pics.width_, jobs[i].second->x, jobs[i].second->y);
      }
    };
    // hardware_concurrency may return 0 when the count is unknown; the lower bound makes that 1.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: n = 4 starts three threads.
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    // Must finish before returning: the threads use next, jobs and pixels by reference.
    for (auto& t : threads) t.join();
    const Sprite& w = pics.White();
    for (int yy = 0; yy < w.h; ++yy)
      for (int xx = 0; xx < w.w; ++xx)
        for (int k = 0; k < 4; ++k) pixels[(size_t(w.y + yy) * pics.width_ + w.x + xx) * 4 + k] = 255;
  }
};

// The recipes' sources, the atlas's size and every picture's place: a file matching all of them holds
// exactly what painting would.
std::string Pictures::CacheKey() const {
  // Each checksum continues from the last, so names, places and their order all count. Borders and
  // texture coordinates are left out: borders do not change pixels, and the coordinates follow
  // from the places and the atlas size.
  uint32_t layout = 0;
  for (const Sprite& sp : sprites_) {
    layout = atlascache::Checksum(sp.name.data(), sp.name.size(), layout);
    const int v[4] = {sp.x, sp.y, sp.w, sp.h};
    layout = atlascache::Checksum(v, sizeof v, layout);
  }
  return Str("pictures ", VZ_PICTURE_STAMP, " ", width_, "x", height_, " sprites=", sprites_.size(), " layout=", layout);
}

namespace {
// Level after level of 2x2 averages (premultiplied colours average correctly), down to 1x1.
std::vector<uint8_t> MakeMipmaps(const std::vector<uint8_t>& base, int w, int h) {
  std::vector<uint8_t> out;
  const uint8_t* src = base.data();
  size_t srcAt = 0;
  bool fromOut = false;
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    const size_t dstAt = out.size();
    out.resize(dstAt + size_t(nw) * nh * 4);
    // Set again for each level, since the resize above may have moved the level being read.
    if (fromOut) src = out.data() + srcAt;
    uint8_t* dst = out.data() + dstAt;
    for (int y = 0; y < nh; ++y) {
      // The limits matter once a side is 1: both samples then read the same row. With an odd side
      // above 1 the last row is left out, so 5 rows become 2, made from rows 0 to 3.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int k = 0; k < 4; ++k) {
          unsigned sum = src[(size_t(y0) * w + x0) * 4 + k] + src[(size_t(y0) * w + x1) * 4 + k] +
                         src[(size_t(y1) * w + x0) * 4 + k] + src[(size_t(y1) * w + x1) * 4 + k];
          // Adding 2 rounds to nearest; four times 255 gives 1022 / 4 = 255, so the byte cannot
          // overflow.
          dst[(size_t(y) * nw + x) * 4 + k] = uint8_t((sum + 2) / 4);
        }
      }
    }
    srcAt = dstAt;
    fromOut = true;
    w = nw;
    h = nh;
  }
  return out;
}
}  // namespace

int Pictures::mipLevels() const {
  int n = 1;
  // Counts the base too: 1024 by 1216 takes 10 halvings down to 1 by 1 and so has 11 levels. The
  // halving must match the one in MakeMipmaps.
  for (int w = width_, h = height_; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++n;
  return n;
}

// Fills pixels_ and mips_ at the first request, from the atlas file if it matches, else by
// painting and then trying to save. call_once makes other threads wait until the buffers are
// ready, and later calls return at once.
void Pictures::Make() const {
  std::call_once(painted_, [this] {
    const size_t base = size_t(width_) * height_ * 4;
    // A path given to the constructor wins; otherwise only the shared atlas looks for the common
    // file. With an empty path nothing is read or written.
    std::string path = cacheFile_.empty() && sharedCache_ ? atlascache::Locate(kCacheFileName) : cacheFile_;
    if (!path.empty()) {
      // The file holds the atlas and its mipmaps, one after the other.
      atlascache::Status st = atlascache::Read(path, CacheKey(), pixels_);
      size_t total = base;
      // Adds up the sizes MakeMipmaps would produce, so a file of another length is refused before
      // it is split.
      for (int w = width_, h = height_; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        total += size_t(w) * h * 4;
      }
      if (st == atlascache::Status::Ok && pixels_.size() == total) {
        // The levels are copied out before the resize drops them from pixels_.
        mips_.assign(pixels_.begin() + std::ptrdiff_t(base), pixels_.end());
        pixels_.resize(base);
        ++cacheLoads_;
        return;
      }
      pixels_.clear();
      Log("Interface: the picture atlas file ", path, " is ",
          st == atlascache::Status::Ok ? "of the wrong size" : atlascache::Describe(st), "; painting the pictures");
    }
    PictureBuilder::Paint(*this, pixels_);
    mips_ = MakeMipmaps(pixels_, width_, height_);
    ++paintCount_;
    if (path.empty()) return;
    // A joined copy, because pixels_ itself must keep only the base level.
    std::vector<uint8_t> all = pixels_;
    all.insert(all.end(), mips_.begin(), mips_.end());
    std::string why;
    // A failed write is only logged: the pixels are already in memory, so the caller still gets
    // them.
    if (atlascache::Write(path, CacheKey(), all, &why)) Log("Interface: wrote the picture atlas file ", path);
    else LogOnce("ui.pictures.write", "Interface: cannot write the picture atlas file ", path, ": ", why);
  });
}

const std::vector<uint8_t>& Pictures::pixels() const {
  Make();
  return pixels_;
}

const std::vector<uint8_t>& Pictures::mipmaps() const {
  Make();
  return mips_;
}

// Paints afresh instead of going through Make, so the result never comes from an existing file and
// pixels_ stays untouched. The layout is the one Make reads: base, then levels.
bool Pictures::WriteCache(const std::string& path, std::string* error) const {
  std::vector<uint8_t> px;
  PictureBuilder::Paint(*this, px);
  ++paintCount_;
  std::vector<uint8_t> mips = MakeMipmaps(px, width_, height_);
  px.insert(px.end(), mips.begin(), mips.end());
  return atlascache::Write(path, CacheKey(), px, error);
}

int Pictures::PaintCount() { return paintCount_; }
int Pictures::CacheLoads() { return cacheLoads_; }

// Only the places are worked out here; the pixels wait for the first request.
Pictures::Pictures(std::string cacheFile) : cacheFile_(std::move(cacheFile)) { PictureBuilder::Build(*this); }

// Made once, even with several callers at the same time, and never deleted, so sprite pointers
// from it stay valid until the program ends. sharedCache_ is set before callers can see the
// object, as Make reads it.
const Pictures& Pictures::Shared() {
  static const Pictures* pics = [] {
    auto* p = new Pictures();
    p->sharedCache_ = true;
    return p;
  }();
  return *pics;
}

// Null for an unknown name. The pointer goes into sprites_, which nothing here changes after
// Build, so callers may keep it while the object lives.
const Sprite* Pictures::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &sprites_[it->second];
}

std::vector<std::string> Pictures::Names() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const Sprite& s : sprites_) out.push_back(s.name);
  return out;
}

}  // namespace vz::ui
