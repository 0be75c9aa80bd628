// The sample city: blocks of pastel buildings with windows, parks with trees, streets with lane marks, water.
#include "engine/render/SampleCity.h"

#include <algorithm>
#include <cmath>

namespace vz::gfx {

namespace {
// Builds a repeatable list of draw items for a test city and replays it into a renderer.
// BuildSampleCity lays the ground planes, ranks a square grid of blocks by distance from the
// origin, then fills them in that order until the requested count is reached and trims the rest.
// Each block has its own generator, seeded from the city seed and its grid position, so a larger
// count extends the list without changing its start. SubmitSampleCity has to run in every frame
// that shows the city.
struct Rng {
  uint32_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float Uniform(float lo, float hi) { return lo + (hi - lo) * float(Next() & 0xffffff) / float(0xffffff); }
  // Both ends are included: Int(2, 3) adds Next() % 2 to 2. With hi one below lo the modulus would
  // be zero.
  int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }
};

// Scales first, then turns, then moves, so size runs along the shape's own axes.
Mat4 BoxAt(const Vec3& centre, const Vec3& size, float yawDegrees = 0) {
  Mat4 m = glm::translate(Mat4(1), centre);
  if (yawDegrees != 0) m = glm::rotate(m, yawDegrees * kDeg2Rad, Vec3(0, 1, 0));
  return glm::scale(m, size);
}
}  // namespace

SampleCity BuildSampleCity(Renderer& r, const PaletteMaterials& p, int objectCount, uint32_t seed) {
  SampleCity city;
  const float bs = city.blockSize, sw = city.streetWidth, pitch = bs + sw;
  const int grid = 15;  // more blocks than any benchmark needs; the nearest are kept
  // With a pitch of 52 this is 390, so block 7 of 0 to 14 is centred on the origin.
  const float half = grid * pitch * 0.5f;
  MeshId box = r.ShapeMesh(Shape::Box), plane = r.ShapeMesh(Shape::Plane), cyl = r.ShapeMesh(Shape::Cylinder),
         cone = r.ShapeMesh(Shape::Cone), sphere = r.ShapeMesh(Shape::Sphere);
  auto add = [&](MeshId mesh, MaterialId mat, const Mat4& m, bool shadow = true, Color tint = Color::White()) {
    city.items.push_back(DrawItem{mesh, mat, m, tint, 1, shadow, true});
  };

  // The street surface under everything; a river along the east side.
  add(plane, p.street, glm::scale(glm::translate(Mat4(1), Vec3(0, 0, 0)), Vec3(grid * pitch + 200, 1, grid * pitch + 200)),
      false);
  add(plane, p.water, glm::scale(glm::translate(Mat4(1), Vec3(half + 60, 0.03f, 0)), Vec3(100, 1, grid * pitch + 200)), false);

  struct BlockRef {
    int i, k;
    float d;
  };
  std::vector<BlockRef> order;
  for (int i = 0; i < grid; ++i)
    for (int k = 0; k < grid; ++k) {
      float x = -half + (float(i) + 0.5f) * pitch, z = -half + (float(k) + 0.5f) * pitch;
      order.push_back({i, k, x * x + z * z});
    }
  // Mirrored blocks tie on distance; the stable sort keeps those in grid order.
  std::stable_sort(order.begin(), order.end(), [](const BlockRef& a, const BlockRef& b) { return a.d < b.d; });

  for (const BlockRef& b : order) {
    // Tested only between blocks, so the last block may overshoot; the resize below cuts it back.
    if (int(city.items.size()) >= objectCount) break;
    // No two blocks share a seed, and the + 1 keeps block (0, 0) from starting at zero with seed
    // 0, a state xorshift never leaves.
    Rng br{seed * 7919u + uint32_t(b.i * 131 + b.k * 17 + 1)};
    float cx = -half + (float(b.i) + 0.5f) * pitch, cz = -half + (float(b.k) + 0.5f) * pitch;
    add(box, p.sidewalk, BoxAt(Vec3(cx, 0.12f, cz), Vec3(bs, 0.24f, bs)), false);
    bool park = (br.Next() % 100) < 16;
    if (park) {
      add(box, p.park, BoxAt(Vec3(cx, 0.25f, cz), Vec3(bs - 4, 0.06f, bs - 4)), false);
      int trees = br.Int(7, 11);
      for (int t = 0; t < trees; ++t) {
        Vec3 at(cx + br.Uniform(-15, 15), 0.28f, cz + br.Uniform(-15, 15));
        float h = br.Uniform(3.0f, 5.0f);
        add(cyl, p.trunk, BoxAt(at + Vec3(0, h * 0.25f, 0), Vec3(0.35f, h * 0.25f, 0.35f)));
        if (br.Next() & 1) add(cone, p.tree, BoxAt(at + Vec3(0, h * 0.5f + 1.6f, 0), Vec3(3.0f, 4.0f, 3.0f), br.Uniform(0, 90)));
        else add(sphere, p.tree, BoxAt(at + Vec3(0, h * 0.5f + 1.2f, 0), Vec3(3.4f, 3.0f, 3.4f), br.Uniform(0, 90)));
      }
    } else {
      // Two or three lots a side, each a building set back from the kerb.
      int nx = br.Int(2, 3), nz = br.Int(2, 3);
      float lx = (bs - 4) / float(nx), lz = (bs - 4) / float(nz);
      for (int a = 0; a < nx; ++a)
        for (int c = 0; c < nz; ++c) {
          if (a > 0 && a < nx - 1 && c > 0 && c < nz - 1) continue;  // the inner courtyard stays open
          float w = lx - br.Uniform(1.0f, 3.0f), d = lz - br.Uniform(1.0f, 3.0f);
          // Rounded to whole steps of 3.2: 2 steps give 8.0 and 12 give 40.0.
          float h = std::round(br.Uniform(2.0f, 12.0f)) * 3.2f + 1.6f;
          Vec3 base(cx - (bs - 4) * 0.5f + (float(a) + 0.5f) * lx, 0.24f, cz - (bs - 4) * 0.5f + (float(c) + 0.5f) * lz);
          add(box, p.building, BoxAt(base + Vec3(0, h * 0.5f, 0), Vec3(w, h, d)), true,
              palette::kBuildings[br.Next() % palette::kBuildingCount]);
          if (br.Next() % 3 == 0)
            add(box, p.roof,
                BoxAt(base + Vec3(br.Uniform(-w, w) * 0.2f, h + 0.7f, br.Uniform(-d, d) * 0.2f),
                      Vec3(br.Uniform(2, 4), 1.4f, br.Uniform(2, 4))));
        }
    }
    // Dashed centre lines on the streets east and south of the block, stopping short of crossings.
    for (int dash = 0; dash < 6; ++dash) {
      // Dash centres run from -16 to 16 on a 40-unit block, so a 3-unit dash ends at 17.5, before
      // the corner at 20.
      float t = -bs * 0.5f + 4.0f + float(dash) * 6.4f;
      add(box, p.lane, BoxAt(Vec3(cx + pitch * 0.5f, 0.01f, cz + t), Vec3(0.18f, 0.02f, 3.0f)), false);
      add(box, p.lane, BoxAt(Vec3(cx + t, 0.01f, cz + pitch * 0.5f), Vec3(3.0f, 0.02f, 0.18f)), false);
    }
    city.streetSpots.push_back(Vec3(cx + pitch * 0.5f - 2.5f, 0, cz + br.Uniform(-15, 15)));
    city.streetSpots.push_back(Vec3(cx + br.Uniform(-15, 15), 0, cz + pitch * 0.5f + 2.5f));
  }
  // A count of zero or less still keeps the first item, the street plane.
  if (int(city.items.size()) > objectCount) city.items.resize(size_t(std::max(objectCount, 1)));
  return city;
}

void SubmitSampleCity(Renderer& r, const SampleCity& city) {
  for (const DrawItem& d : city.items) r.Submit(d);
}

}  // namespace vz::gfx
