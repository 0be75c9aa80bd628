// Procedural low-poly meshes and the static mesh builder.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace vz::gfx {

// Generates indexed triangle meshes for simple shapes and merges transformed, tinted copies of
// them into one mesh. Round shapes describe a profile that Revolve sweeps around Y, with flat ends
// from Disc, while Box and Plane place their corners directly. All of them add vertices first,
// because Tri reads the stored positions and normals to settle the winding. MeshBuilder then
// appends parts, shifting their indices past what it already holds. Colours travel as four bytes
// with red lowest.
uint32_t PackColor(const Color& c) {
  // Clamping first keeps a channel within its byte so it cannot spill into the next one; 0.5
  // becomes lround(127.5) = 128.
  auto b = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color UnpackColor(uint32_t v) {
  return Color((v & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, (v >> 24) / 255.0f);
}

namespace {
// Both tables are indexed by the enum value, so their order must follow the enums, with an entry
// for each value below Count.
constexpr const char* kShapeNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"};
constexpr const char* kEffectNames[] = {"Soft", "Spark", "Flame", "Lightning", "Dust", "Footprint", "Sphere"};

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}
}  // namespace

const char* ShapeName(Shape s) { return s < Shape::Count ? kShapeNames[int(s)] : "?"; }
// Ignores case, and leaves out untouched when no name matches.
bool ShapeFromName(std::string_view name, Shape& out) {
  for (int i = 0; i < int(Shape::Count); ++i)
    if (SameNoCase(name, kShapeNames[i])) return out = Shape(i), true;
  return false;
}
const char* EffectKindName(EffectKind k) { return k < EffectKind::Count ? kEffectNames[int(k)] : "?"; }
bool EffectKindFromName(std::string_view name, EffectKind& out) {
  for (int i = 0; i < int(EffectKind::Count); ++i)
    if (SameNoCase(name, kEffectNames[i])) return out = EffectKind(i), true;
  return false;
}

namespace mesh {
namespace {
constexpr float kPi = 3.14159265358979f;

uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv = Vec2(0)) {
  m.vertices.push_back(Vertex{p, n, 0xffffffffu, uv});
  return uint32_t(m.vertices.size() - 1);
}

// Adds a triangle wound counter-clockwise as seen from the side its vertex normals face, so the
// generators below need not get every winding right by hand. Degenerate triangles are dropped.
void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
  Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  // The cross product's length is twice the area, so this also drops tiny triangles, those with an
  // area below about 5e-8.
  if (glm::dot(face, face) < 1e-14f) return;
  // Swapping two corners reverses the winding. A unit Plane's first triangle has face (0, -1, 0)
  // against normals pointing up, so it is stored as a, c, b.
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must go around the outline, since the split runs from a to c. When one side collapses,
// as at a pole, Tri drops one half and keeps the other.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Tri(m, a, b, c);
  Tri(m, a, c, d);
}

// A ring-by-ring surface of revolution around Y: profile points (radius, y) with their normals in the
// (r, y) plane, top to bottom.
void Revolve(MeshData& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
  uint32_t base = uint32_t(m.vertices.size());
  // The first column is repeated at the end so u can reach 1 at the seam instead of jumping back
  // to 0.
  int cols = segments + 1;
  for (size_t i = 0; i < profile.size(); ++i) {
    for (int j = 0; j < cols; ++j) {
      float phi = 2 * kPi * float(j) / float(segments);
      float c = std::cos(phi), s = std::sin(phi);
      Vec3 p(profile[i].x * c, profile[i].y, profile[i].x * s);
      Vec3 n = Normalized(Vec3(normals[i].x * c, normals[i].y, normals[i].x * s));
      // v divides by the number of gaps between rows, so a profile needs at least two points.
      AddVertex(m, p, n, Vec2(float(j) / float(segments), float(i) / float(profile.size() - 1)));
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      // With 12 segments a row holds 13 vertices, so i = 1, j = 2 gives offsets 15, 16, 29 and 28
      // from base.
      uint32_t a = base + uint32_t(i * cols + j), b = a + 1, c = a + uint32_t(cols) + 1, d = a + uint32_t(cols);
      Quad(m, a, b, c, d);
    }
}

void Disc(MeshData& m, float radius, float y, bool up, int segments) {
  Vec3 n(0, up ? 1.0f : -1.0f, 0);
  // The disc has its own vertices rather than sharing the side's rim, because their normals differ
  // and the edge must stay sharp.
  uint32_t centre = AddVertex(m, Vec3(0, y, 0), n, Vec2(0.5f));
  uint32_t first = uint32_t(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    float phi = 2 * kPi * float(j) / float(segments);
    AddVertex(m, Vec3(radius * std::cos(phi), y, radius * std::sin(phi)), n,
              Vec2(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)));
  }
  for (int j = 0; j < segments; ++j) Tri(m, centre, first + uint32_t(j), first + uint32_t(j) + 1);
}
}  // namespace

MeshData Box(const Vec3& size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (int sgn = -1; sgn <= 1; sgn += 2) {
      Vec3 n = axes[a] * float(sgn);
      Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      // Multiplying by the half size keeps only the face's own axis. For size (2, 4, 6) the top
      // face has c = (0, 2, 0), hu = (0, 0, 3) and hv = (1, 0, 0), so i0 is (-1, 2, -3).
      Vec3 c = n * h;
      Vec3 hu = u * h, hv = v * h;
      uint32_t i0 = AddVertex(m, c - hu - hv, n, {0, 0});
      uint32_t i1 = AddVertex(m, c + hu - hv, n, {1, 0});
      uint32_t i2 = AddVertex(m, c + hu + hv, n, {1, 1});
      uint32_t i3 = AddVertex(m, c - hu + hv, n, {0, 1});
      Quad(m, i0, i1, i2, i3);
    }
  return m;
}

MeshData Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vec2> p, n;
  for (int i = 0; i <= rings; ++i) {
    float t = kPi * float(i) / float(rings);
    // On a sphere the unit direction is also the normal, so d serves for both; t runs from the top
    // pole at 0 to the bottom one at pi.
    Vec2 d(std::sin(t), std::cos(t));
    p.push_back(d * radius);
    n.push_back(d);
  }
  MeshData m;
  Revolve(m, p, n, segments);
  return m;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Height includes both caps: radius 0.5 and height 2 leave half = 0.5. A height below the
  // diameter gives a plain sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vec2> p, n;
  for (int i = 0; i <= capRings; ++i) {  // top cap, pole to equator
    float t = 0.5f * kPi * float(i) / float(capRings);
    Vec2 d(std::sin(t), std::cos(t));
    p.push_back(Vec2(d.x * radius, half + d.y * radius));
    n.push_back(d);
  }
  // The equator appears again at -half, and the quads between the two equator rows form the
  // straight side.
  for (int i = 0; i <= capRings; ++i) {  // bottom cap, equator to pole
    float t = 0.5f * kPi + 0.5f * kPi * float(i) / float(capRings);
    Vec2 d(std::sin(t), std::cos(t));
    p.push_back(Vec2(d.x * radius, -half + d.y * radius));
    n.push_back(d);
  }
  MeshData m;
  Revolve(m, p, n, segments);
  return m;
}

MeshData Cylinder(float radius, float height, int segments, bool caps) {
  segments = std::max(segments, 3);
  MeshData m;
  float h = height * 0.5f;
  Revolve(m, {Vec2(radius, h), Vec2(radius, -h)}, {Vec2(1, 0), Vec2(1, 0)}, segments);
  if (caps) {
    Disc(m, radius, h, true, segments);
    Disc(m, radius, -h, false, segments);
  }
  return m;
}

MeshData Plane(float width, float depth) {
  MeshData m;
  Vec3 n(0, 1, 0);
  float x = width * 0.5f, z = depth * 0.5f;
  uint32_t a = AddVertex(m, {-x, 0, -z}, n, {0, 0});
  uint32_t b = AddVertex(m, {x, 0, -z}, n, {1, 0});
  uint32_t c = AddVertex(m, {x, 0, z}, n, {1, 1});
  uint32_t d = AddVertex(m, {-x, 0, z}, n, {0, 1});
  Quad(m, a, b, c, d);
  return m;
}

MeshData Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  float h = height * 0.5f;
  // The slant normal; the tip ring has zero radius so its triangles are whole, not degenerate quads.
  Vec2 sn = glm::normalize(Vec2(height, radius));
  // The side runs along (radius, -height) in the profile plane, and (height, radius) is
  // perpendicular to it: radius 0.5 and height 1 give about (0.89, 0.45).
  Revolve(m, {Vec2(0, h), Vec2(radius, -h)}, {sn, sn}, segments);
  Disc(m, radius, -h, false, segments);
  return m;
}

MeshData ForShape(Shape s) {
  switch (s) {
    case Shape::Box:
      return Box();
    case Shape::Sphere:
      return Sphere(0.5f, 12, 8);
    case Shape::Capsule:
      return Capsule(0.5f, 2.0f, 12, 3);
    case Shape::Cylinder:
      return Cylinder(0.5f, 2.0f, 12);
    case Shape::Plane:
      return Plane();
    case Shape::Cone:
      return Cone(0.5f, 1.0f, 10);
    default:
      return Box();
  }
}

void Bounds(const MeshData& m, Vec3& centre, float& radius) {
  if (m.vertices.empty()) {
    centre = Vec3(0);
    radius = 0;
    return;
  }
  // Starting inverted lets the first vertex set both corners.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  centre = (lo + hi) * 0.5f;
  float r2 = 0;
  // Measuring to the farthest vertex can be tighter than the box's half diagonal: a sphere of
  // radius 0.5 gets 0.5, not 0.87.
  for (const Vertex& v : m.vertices) r2 = std::max(r2, SqrMagnitude(v.position - centre));
  radius = std::sqrt(r2);
}

void MeshBuilder::Add(const MeshData& part, const Mat4& t, const Color& colour) {
  // Must be read before any vertex is appended: after one 24-vertex box, the next part's index 0
  // becomes 24.
  uint32_t base = uint32_t(data_.vertices.size());
  // Normals go through the inverse transpose so scaled parts keep correct lighting.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(t)));
  // A negative determinant means the transform mirrors, which reverses every triangle's winding.
  bool flips = glm::determinant(glm::mat3(t)) < 0;
  Vec4 tint = colour.vec();
  for (const Vertex& v : part.vertices) {
    Vertex o = v;
    o.position = Vec3(t * Vec4(v.position, 1));
    // The inverse transpose changes lengths, a uniform scale of 2 halving them, so the result is
    // normalized again.
    o.normal = Normalized(nm * v.normal);
    Color vc = UnpackColor(v.colour);
    // The tint multiplies the part's own colours; the generators above emit white, so their parts
    // simply take the tint.
    o.colour = PackColor(Color(vc.r * tint.x, vc.g * tint.y, vc.b * tint.z, vc.a * tint.w));
    data_.vertices.push_back(o);
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    if (flips) std::swap(b, c);  // a mirrored part would otherwise turn inside out
    data_.indices.insert(data_.indices.end(), {base + a, base + b, base + c});
  }
}

void MeshBuilder::AddBox(const Vec3& centre, const Vec3& size, const Color& colour, float yawDegrees) {
  Mat4 t = glm::translate(Mat4(1), centre);
  // glm::rotate multiplies on the right, so the box turns about its own centre before it is moved
  // into place.
  if (yawDegrees != 0) t = glm::rotate(t, yawDegrees * kDeg2Rad, Vec3(0, 1, 0));
  Add(Box(size), t, colour);
}

}  // namespace mesh
}  // namespace vz::gfx
