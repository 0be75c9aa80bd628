// The renderer's CPU side: resources, the frame's submissions, culling, sorting and batching per camera.
//
// Sections: camera maths, resources (with the kept objects' grid and the batches' order), building a
// camera pass, submission, kept objects, views declared before submission, cameras, frame end and
// read-back.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlBackend.h"
#include "engine/render/IncrementalSort.h"
#include "engine/render/Mesh.h"

namespace vz::gfx {

// ---- camera maths ----

CameraDesc CameraDesc::LookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  CameraDesc c;
  c.position = eye;
  c.rotation = LookRotation(target - eye, up);
  return c;
}

Mat4 CameraDesc::ViewMatrix() const {
  // Forward is +Z and right +X (the scene's convention); GL looks down -Z, so z is mirrored.
  glm::mat3 r = glm::mat3_cast(glm::normalize(rotation));
  // The transpose of a pure rotation is its inverse, which is why the quaternion is normalised
  // first.
  glm::mat3 rt = glm::transpose(r);
  Mat4 v(1);
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) v[c][k] = rt[c][k] * (k == 2 ? -1.0f : 1.0f);
  // The inverse translation is the negated position turned into camera axes, with z mirrored like
  // the rotation. A camera at (0, 0, -5) without rotation puts the world origin at z = -5, five
  // metres ahead in GL's terms.
  Vec3 t = -(rt * position);
  v[3] = Vec4(t.x, t.y, -t.z, 1);
  return v;
}

Mat4 CameraDesc::ProjectionMatrix(float aspect) const {
  // Near stays above zero and far at least a centimetre beyond it, so the projection never divides
  // by zero, whatever clip values the camera holds.
  float n = std::max(nearClip, 1e-3f);
  float f = std::max(farClip, n + 1e-2f);
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
  if (projection == Projection::Orthographic) {
    float s = std::max(orthographicSize, 1e-3f);
    return glm::ortho(-s * aspect, s * aspect, -s, s, n, f);
  }
  float fov = Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
  return glm::perspective(fov, aspect, n, f);
}

// A zero or negative size selects the whole target and ignores x and y. Otherwise both edges are
// clipped: x = -10 with width 100 on a target 800 wide becomes x = 0, width 90. A rectangle fully
// outside ends with zero width or height, which RenderCamera skips.
Viewport CameraDesc::Resolve(int w, int h) const {
  Viewport v = viewport;
  if (v.width <= 0 || v.height <= 0) return Viewport{0, 0, std::max(w, 0), std::max(h, 0)};
  int x0 = std::clamp(v.x, 0, std::max(w, 0)), y0 = std::clamp(v.y, 0, std::max(h, 0));
  int x1 = std::clamp(v.x + v.width, 0, std::max(w, 0)), y1 = std::clamp(v.y + v.height, 0, std::max(h, 0));
  return Viewport{x0, y0, x1 - x0, y1 - y0};
}

namespace {

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  bool Sphere(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
  }
  enum Overlap { kOut, kPart, kIn };
  Overlap Box(const Vec3& lo, const Vec3& hi) const {
    Overlap o = kIn;
    for (const Vec4& p : planes) {
      Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
      if (glm::dot(Vec3(p), far) + p.w < 0) return kOut;
      Vec3 near(p.x >= 0 ? lo.x : hi.x, p.y >= 0 ? lo.y : hi.y, p.z >= 0 ? lo.z : hi.z);
      if (glm::dot(Vec3(p), near) + p.w < 0) o = kPart;
    }
    return o;
  }
};

// The ground rectangle (x, z) under a view volume: its eight corners from the inverse matrix.
Vec4 GroundRect(const Mat4& viewProjection) {
  Mat4 inv = glm::inverse(viewProjection);
  Vec4 r(1e30f, 1e30f, -1e30f, -1e30f);
  for (int i = 0; i < 8; ++i) {
    Vec4 p = inv * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    if (!(std::fabs(p.w) > 1e-12f)) return Vec4(-1e30f, -1e30f, 1e30f, 1e30f);
    p /= p.w;
    r = Vec4(std::min(r.x, p.x), std::min(r.y, p.z), std::max(r.z, p.x), std::max(r.w, p.z));
  }
  return r;
}

// Metres to 60-degree, 720-pixel metres for a camera drawing into a view `height` pixels high; for an
// orthographic camera, the distance such a camera would show things at its size.
void DistanceScale(const CameraDesc& c, int height, float& scale, float& orthographicDistance) {
  constexpr float kTan30 = 0.57735027f;
  float pixels = 720.0f / float(std::max(height, 1));
  scale = std::tan(Clamp(c.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad) / kTan30 * pixels;
  orthographicDistance = c.projection == Projection::Orthographic ? std::max(c.orthographicSize, 1e-3f) / kTan30 * pixels : 0;
}

// One camera declared for the frame, ready for visibility questions.
struct View {
  Frustum frustum{Mat4(1)};
  Vec3 position{0};
  uint32_t mask = 0;
  bool shadows = false;
  bool orthographic = false;
  float distanceScale = 1;  // metres to 60-degree, 720-pixel metres
  float orthographicDistance = 0;
};

// The longest axis of the matrix, used to grow bounding spheres: a scale of (1, 3, 2) gives 3, so
// the sphere still holds the mesh along its most stretched axis.
inline float MaxScale(const Mat4& m) {
  float a = SqrMagnitude(Vec3(m[0])), b = SqrMagnitude(Vec3(m[1])), c = SqrMagnitude(Vec3(m[2]));
  return std::sqrt(std::max(a, std::max(b, c)));
}

// Maps 0..range to a 24-bit integer for the sort keys: half the range gives 8388607. Depths past
// the range share the highest value.
inline uint32_t Quantise(float depth, float range) {
  float t = Clamp01(depth / range);
  return uint32_t(t * 16777215.0f);
}

constexpr uint64_t kIdMask = (1u << 20) - 1;
constexpr uint32_t kObjectIndexBits = 20, kObjectIndexMask = (1u << kObjectIndexBits) - 1;

}  // namespace

// ---- resources ----

struct Renderer::Impl {
  struct MeshRec {
    bool alive = false;
    Vec3 centre{0};
    float radius = 0;
    size_t triangles = 0;
    std::string name;
  };
  struct Item {
    Mat4 model;
    Vec4 tint;
    Vec3 centre;  // the bounding sphere in the world
    float radius;
    MeshId mesh;
    MaterialId material;
    uint32_t layer;
    uint32_t bucket;  // the (material, mesh) pair's batch
    bool shadow;
    bool shadowOnly;
    float detailDistance;
  };
  // A kept object: an item and its place in the grid.
  struct Object {
    Item item;
    uint32_t generation = 0;
    bool alive = false;
    int32_t cell = -1;  // -1 with the large ones
    uint32_t slot = 0;  // place in its cell's list
  };
  struct Cell {
    std::vector<uint32_t> objects;
    Vec3 lo{1e30f}, hi{-1e30f};  // grows as objects come; reset when the cell empties
  };
  // A (material, mesh) pair: one batch per pass. The pairs are kept in sorted order, which changes
  // only when a new pair appears.
  struct BucketRec {
    MaterialId material;
    MeshId mesh;
  };
  struct Candidate {
    uint32_t bucket;
    const Item* item;
  };
  // What a camera's place in the frame keeps between frames: last frame's orders.
  struct Slot {
    IncrementalSort cells, frameOpaque, transparent;
  };
  struct Line {
    uint32_t first, count;
    float width;
    uint32_t colour;
    uint32_t layer;
  };

  Backend backend = Backend::Null;
  std::unique_ptr<GlBackend> gl;
  // Starts with one dead record, so that id 0 fails MeshOk and can stand for "no mesh". Textures
  // below do the same.
  std::vector<MeshRec> meshes{1};
  std::vector<Material> materials;
  std::vector<char> textures{0};
  MeshId shapes[int(Shape::Count)] = {};
  MeshId limbMesh = 0, ballMesh = 0, smallBallMesh = 0;
  MaterialId effectAlpha = 0, effectAdditive = 0;
  Environment env;

  std::vector<Item> items;
  std::vector<Line> lines;
  std::vector<Vec3> linePoints;
  std::vector<EffectDesc> effects;
  int width = 0, height = 0;
  // stats counts the open frame; EndFrame copies it to lastStats, which is what Stats() returns
  // between frames.
  FrameStats stats, lastStats;
  bool inFrame = false;
  bool shadowDone = false;
  Mat4 lightViewProjection{1};

  CameraPass pass;
  std::vector<std::pair<float, uint32_t>> effectOrder;

  // Kept objects and their grid: square cells over the ground, each with the bounds of what it holds;
  // objects larger than a cell are kept aside and tested one by one.
  static constexpr float kCellSize = 32.0f;  // a city block and a half: a street view spans a few
  // Objects reaching this far from their centre stay in the grid (a tall tower); larger ones (the ground)
  // are tested one by one. A cell is found by its objects' centres, so a view's rectangle on the
  // ground is widened by this reach.
  static constexpr int kReachCells = 2;
  static constexpr float kMaxRadius = kReachCells * kCellSize;
  static constexpr int kMaxCells = 512;  // a side: 16 km
  std::vector<Object> objects{1};
  std::vector<uint32_t> freeObjects;
  int liveObjects = 0;
  std::vector<Cell> cells;
  int gridX0 = 0, gridZ0 = 0, gridNX = 0, gridNZ = 0;
  std::vector<uint32_t> large;

  std::vector<BucketRec> buckets;
  std::unordered_map<uint64_t, uint32_t> bucketOf;
  std::vector<uint32_t> bucketRank;    // bucket -> place in (material, mesh) order
  std::vector<uint32_t> bucketByRank;  // and back
  struct BucketMemo {
    uint64_t key = ~0ull;
    uint32_t bucket = 0;
  } bucketMemo[64];

  std::vector<View> views;
  bool viewsSet = false;
  bool viewLight = false;
  Frustum viewLightFrustum{Mat4(1)};
  Vec3 viewSun{0, -1, 0};

  std::vector<Slot> slots;
  std::vector<IncrementalSort::Entry> cellOrder, frameOrder, transparentOrder;
  std::vector<Candidate> opaque, shadowCasters;
  std::vector<uint32_t> counts, starts;

  bool MeshOk(MeshId id) const { return id < meshes.size() && meshes[id].alive; }

  uint32_t BucketOf(MaterialId material, MeshId mesh) {
    uint64_t key = (uint64_t(material) << 32) | mesh;
    BucketMemo& memo = bucketMemo[(material * 31u + mesh) & 63u];
    if (memo.key == key) return memo.bucket;
    auto [it, added] = bucketOf.try_emplace(key, uint32_t(buckets.size()));
    if (added) {
      buckets.push_back(BucketRec{material, mesh});
      std::vector<uint32_t> order(buckets.size());
      for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return buckets[a].material != buckets[b].material ? buckets[a].material < buckets[b].material
                                                          : buckets[a].mesh < buckets[b].mesh;
      });
      bucketRank.resize(buckets.size());
      for (uint32_t r = 0; r < order.size(); ++r) bucketRank[order[r]] = r;
      bucketByRank = std::move(order);
    }
    memo = BucketMemo{key, it->second};
    return it->second;
  }

  // An item ready for culling: material checked, bounding sphere and batch worked out.
  bool MakeItem(const DrawItem& d, Item& out, const char* what) {
    if (!MeshOk(d.mesh)) {
      LogOnce(Str("render.badmesh.", d.mesh), "Renderer: no mesh ", d.mesh, "; the ", what, " is not drawn");
      return false;
    }
    MaterialId material = d.material;
    if (material >= materials.size()) {
      LogOnce(Str("render.badmat.", material), "Renderer: no material ", material, "; drawn with the default");
      material = 0;
    }
    const MeshRec& m = meshes[d.mesh];
    out.model = d.model;
    out.tint = d.tint.vec();
    out.centre = Vec3(d.model * Vec4(m.centre, 1));
    out.radius = m.radius * MaxScale(d.model);
    // The bottom row of an affine matrix is 0 0 0 1: the instance's glow rides there (DrawList.h).
    out.model[0][3] = std::max(d.emissive.r, 0.0f);
    out.model[1][3] = std::max(d.emissive.g, 0.0f);
    out.model[2][3] = std::max(d.emissive.b, 0.0f);
    out.model[3][3] = 1;
    out.mesh = d.mesh;
    out.material = material;
    out.layer = d.layerMask;
    out.bucket = BucketOf(material, d.mesh);
    out.shadow = d.castsShadow;
    out.shadowOnly = d.shadowOnly;
    out.detailDistance = d.detailDistance;
    return true;
  }

  // ---- the grid ----

  void CellCoords(const Vec3& c, int& ix, int& iz) const {
    ix = int(std::floor(Clamp(c.x, -1e7f, 1e7f) / kCellSize));
    iz = int(std::floor(Clamp(c.z, -1e7f, 1e7f) / kCellSize));
  }

  // Grows the grid to take in cell (ix, iz), with room around, and puts every object back.
  void Regrid(int ix, int iz) {
    int x0 = gridNX ? std::min(gridX0, ix - 4) : ix - 8, z0 = gridNZ ? std::min(gridZ0, iz - 4) : iz - 8;
    int x1 = gridNX ? std::max(gridX0 + gridNX, ix + 5) : ix + 8, z1 = gridNZ ? std::max(gridZ0 + gridNZ, iz + 5) : iz + 8;
    gridX0 = x0, gridZ0 = z0, gridNX = x1 - x0, gridNZ = z1 - z0;
    cells.assign(size_t(gridNX) * size_t(gridNZ), Cell{});
    large.clear();
    for (uint32_t i = 1; i < objects.size(); ++i)
      if (objects[i].alive) Place(i);
  }

  void Place(uint32_t index) {
    Object& o = objects[index];
    const Item& it = o.item;
    if (!(it.radius <= kMaxRadius) || !std::isfinite(it.centre.x + it.centre.y + it.centre.z)) {
      o.cell = -1;
      o.slot = uint32_t(large.size());
      large.push_back(index);
      return;
    }
    int ix, iz;
    CellCoords(it.centre, ix, iz);
    if (ix < gridX0 || iz < gridZ0 || ix >= gridX0 + gridNX || iz >= gridZ0 + gridNZ) {
      int nx = std::max(gridX0 + gridNX, ix + 5) - std::min(gridX0, ix - 4);
      int nz = std::max(gridZ0 + gridNZ, iz + 5) - std::min(gridZ0, iz - 4);
      if (gridNX && (nx > kMaxCells || nz > kMaxCells)) {
        // Far from everything else (a stray object kilometres away): kept aside rather than grow the
        // grid over the empty land between.
        o.cell = -1;
        o.slot = uint32_t(large.size());
        large.push_back(index);
        return;
      }
      Regrid(ix, iz);  // places this object too
      return;
    }
    o.cell = (iz - gridZ0) * gridNX + (ix - gridX0);
    Cell& c = cells[size_t(o.cell)];
    o.slot = uint32_t(c.objects.size());
    c.objects.push_back(index);
    Grow(c, it);
  }

  static void Grow(Cell& c, const Item& it) {
    c.lo = glm::min(c.lo, it.centre - Vec3(it.radius));
    c.hi = glm::max(c.hi, it.centre + Vec3(it.radius));
  }

  void Unplace(uint32_t index) {
    Object& o = objects[index];
    std::vector<uint32_t>& list = o.cell < 0 ? large : cells[size_t(o.cell)].objects;
    uint32_t last = list.back();
    list[o.slot] = last;
    objects[last].slot = o.slot;
    list.pop_back();
    if (o.cell >= 0 && list.empty()) cells[size_t(o.cell)] = Cell{};
  }

  bool ObjectOk(ObjectId id) const {
    uint32_t index = id & kObjectIndexMask;
    return id && index < objects.size() && objects[index].alive && objects[index].generation == (id >> kObjectIndexBits);
  }

  // Calls f(item) for each kept object that may be inside the frustum (whole cells inside pass without
  // a test of their own).
  template <class F>
  void Visit(const Frustum& f, const Mat4& viewProjection, Slot* slot, const Vec3& eye, const Vec3& forward, F&& fn) {
    for (uint32_t index : large) {
      const Item& it = objects[index].item;
      stats.objectsTested++;
      if (f.Sphere(it.centre, it.radius)) fn(index, it);
    }
    if (!gridNX) return;
    Vec4 r = GroundRect(viewProjection);
    int x0 = std::max(gridX0, int(std::floor(Clamp(r.x, -1e7f, 1e7f) / kCellSize)) - kReachCells);
    int z0 = std::max(gridZ0, int(std::floor(Clamp(r.y, -1e7f, 1e7f) / kCellSize)) - kReachCells);
    int x1 = std::min(gridX0 + gridNX - 1, int(std::floor(Clamp(r.z, -1e7f, 1e7f) / kCellSize)) + kReachCells);
    int z1 = std::min(gridZ0 + gridNZ - 1, int(std::floor(Clamp(r.w, -1e7f, 1e7f) / kCellSize)) + kReachCells);
    cellOrder.clear();
    for (int iz = z0; iz <= z1; ++iz)
      for (int ix = x0; ix <= x1; ++ix) {
        uint32_t ci = uint32_t((iz - gridZ0) * gridNX + (ix - gridX0));
        const Cell& c = cells[ci];
        if (c.objects.empty()) continue;
        stats.cellsVisited++;
        Frustum::Overlap o = f.Box(c.lo, c.hi);
        if (o == Frustum::kOut) continue;
        // Near cells first, so the opaque batches draw roughly front to back.
        float depth = std::max(glm::dot((c.lo + c.hi) * 0.5f - eye, forward), 0.0f);
        uint64_t key = (uint64_t(std::min(depth * 4.0f, 4e9f)) << 1) | (o == Frustum::kIn ? 0 : 1);
        cellOrder.emplace_back(key, ci);
      }
    if (slot) slot->cells.Sort(cellOrder);  // the shadow pass needs no order: its batches are by mesh
    for (const auto& [key, ci] : cellOrder) {
      bool whole = (key & 1) == 0;
      for (uint32_t index : cells[ci].objects) {
        const Item& it = objects[index].item;
        if (!whole) {
          stats.objectsTested++;
          if (!f.Sphere(it.centre, it.radius)) continue;
        }
        fn(index, it);
      }
    }
  }

  bool Transparent(MaterialId id) const { return materials[id].blend != BlendMode::Opaque; }

  // Checks the indices before taking a slot, so a refused mesh leaves no trace and returns 0.
  // Slots are not reused after DestroyMesh, so a stale id cannot come to name another mesh.
  MeshId AddMesh(const MeshData& d, std::string_view name) {
    for (uint32_t i : d.indices)
      if (i >= d.vertices.size()) {
        LogError("Renderer: mesh '", name, "' has an index ", i, " past its ", d.vertices.size(), " vertices");
        return 0;
      }
    if (d.indices.size() % 3 != 0) {
      LogError("Renderer: mesh '", name, "' has ", d.indices.size(), " indices, not whole triangles");
      return 0;
    }
    MeshId id = MeshId(meshes.size());
    meshes.emplace_back();
    Store(id, d, name);
    return id;
  }

  // Shared by AddMesh and UpdateMesh. The bounds must be worked out afresh with the data, as
  // culling relies on them; an empty name keeps the one the record has.
  void Store(MeshId id, const MeshData& d, std::string_view name) {
    MeshRec& r = meshes[id];
    r.alive = true;
    mesh::Bounds(d, r.centre, r.radius);
    r.triangles = d.TriangleCount();
    if (!name.empty()) r.name = std::string(name);
    if (gl) gl->SetMesh(id, d);
  }

  Mat4 LightMatrix(const CameraDesc& cam) const {
    float range = std::max(env.shadowDistance, 1.0f);
    Vec3 focus = cam.focus;
    if (!cam.hasFocus) {
      // A camera high above the city (flying) sees far more ground than one in the street: the map grows
      // with the height, up to three times, and centres on the ground ahead, not on a point in the air,
      // so the buildings in view keep their shadows. Near the ground (y = 0) nothing changes.
      range = std::clamp(1.5f * cam.position.y, range, 3.0f * range);
      focus = cam.position + Normalized(cam.Forward()) * (range * 0.8f);
      focus.y = std::min(focus.y, 0.0f);
    }
    Vec3 d = Normalized(env.sunDirection);
    if (SqrMagnitude(d) < 0.5f) d = Vec3(0, -1, 0);
    Vec3 up = std::fabs(d.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(Vec3(0), d, up);
    // Snap the centre to whole texels so shadow edges do not crawl as the camera moves.
    Vec3 c = Vec3(lightView * Vec4(focus, 1));
    float texel = 2.0f * range / float(kShadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    float depth = range + 200.0f;  // tall buildings behind the focus still cast
    Mat4 proj = glm::ortho(c.x - range, c.x + range, c.y - range, c.y + range, -c.z - depth, -c.z + depth);
    return proj * lightView;
  }

  void PushInstance(const Item& it) {
    pass.instances.push_back(InstanceData{it.model[0], it.model[1], it.model[2], it.model[3], it.tint});
  }

  // Instances and batches from candidates: a counting sort by batch, stable, so each batch keeps the
  // order the candidates came in (near cells first). Shadow batches go by mesh alone.
  void Batches(const std::vector<Candidate>& list, std::vector<Batch>& out, bool shadow) {
    if (list.empty()) return;
    size_t n = shadow ? meshes.size() : buckets.size();
    counts.assign(n, 0);
    starts.resize(n);
    auto rank = [&](const Candidate& c) -> uint32_t { return shadow ? c.item->mesh : bucketRank[c.bucket]; };
    for (const Candidate& c : list) counts[rank(c)]++;
    uint32_t at = uint32_t(pass.instances.size());
    for (size_t r = 0; r < n; ++r) {
      starts[r] = at;
      at += counts[r];
    }
    pass.instances.resize(at);
    for (const Candidate& c : list) {
      const Item& it = *c.item;
      pass.instances[starts[rank(c)]++] = InstanceData{it.model[0], it.model[1], it.model[2], it.model[3], it.tint};
    }
    for (uint32_t r = 0; r < n; ++r) {
      if (!counts[r]) continue;
      const BucketRec* b = shadow ? nullptr : &buckets[bucketByRank[r]];
      out.push_back(Batch{shadow ? MeshId(r) : b->mesh, shadow ? 0 : b->material, starts[r] - counts[r], counts[r]});
    }
  }

  void BuildLines(const CameraDesc& cam) {
    Vec3 fwd = pass.forward;
    for (const Line& l : lines) {
      if (!(l.layer & cam.cullingMask)) continue;
      const Vec3* p = &linePoints[l.first];
      float hw = std::max(l.width, 1e-4f) * 0.5f;
      Vec3 prevL{0}, prevR{0};
      for (uint32_t i = 0; i < l.count; ++i) {
        Vec3 t = p[std::min(i + 1, l.count - 1)] - p[i > 0 ? i - 1 : 0];
        Vec3 toEye = pass.orthographic ? -fwd : pass.position - p[i];
        Vec3 side = glm::cross(t, toEye);
        float len = glm::length(side);
        side = len > 1e-8f ? side * (hw / len) : pass.right * hw;
        Vec3 L = p[i] - side, R = p[i] + side;
        if (i > 0) {
          pass.lineTriangles.insert(pass.lineTriangles.end(),
                                    {LineVertex{prevL, l.colour}, LineVertex{prevR, l.colour}, LineVertex{R, l.colour},
                                     LineVertex{prevL, l.colour}, LineVertex{R, l.colour}, LineVertex{L, l.colour}});
        }
        prevL = L;
        prevR = R;
      }
      stats.lines++;
    }
  }

  void BuildEffects(const CameraDesc& cam, const Frustum& frustum) {
    effectOrder.clear();
    for (uint32_t i = 0; i < effects.size(); ++i) {
      const EffectDesc& e = effects[i];
      if (!(e.layerMask & cam.cullingMask) || !frustum.Sphere(e.position, e.size * 1.5f)) continue;
      effectOrder.emplace_back(glm::dot(e.position - pass.position, pass.forward), i);
    }
    // By kind (one program each), then far first within a kind.
    std::sort(effectOrder.begin(), effectOrder.end(), [&](const auto& a, const auto& b) {
      EffectKind ka = effects[a.second].kind, kb = effects[b.second].kind;
      return ka != kb ? ka < kb : a.first > b.first;
    });
    for (const auto& [depth, i] : effectOrder) {
      const EffectDesc& e = effects[i];
      EffectInstance inst{Vec4(e.position, e.size), Vec4(e.colour.r, e.colour.g, e.colour.b, e.colour.a * e.alpha),
                          Vec4(e.rotation * kDeg2Rad, float(int(e.kind)), e.kind == EffectKind::Footprint ? 1.0f : 0.0f, e.seed)};
      (e.additive ? pass.additiveEffects : pass.alphaEffects).push_back(inst);
      stats.effects++;
    }
  }

  void BuildPass(const CameraDesc& cam) {
    pass.instances.clear();
    pass.shadow.clear();
    pass.opaque.clear();
    pass.transparent.clear();
    pass.lineTriangles.clear();
    pass.alphaEffects.clear();
    pass.additiveEffects.clear();
    pass.targetWidth = width;
    pass.targetHeight = height;
    pass.viewport = cam.Resolve(width, height);
    float aspect = float(pass.viewport.width) / float(std::max(pass.viewport.height, 1));
    pass.view = cam.ViewMatrix();
    pass.projection = cam.ProjectionMatrix(aspect);
    pass.viewProjection = pass.projection * pass.view;
    pass.position = cam.position;
    pass.right = Vec3(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    pass.up = Vec3(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    pass.forward = -Vec3(pass.view[0][2], pass.view[1][2], pass.view[2][2]);
    pass.orthographic = cam.projection == Projection::Orthographic;
    pass.farClip = pass.orthographic ? 0.0f : cam.farClip;
    pass.clear = cam.clear;
    pass.sky = cam.sky;
    pass.clearColour = cam.clearColour;
    pass.fog = cam.fog;

    bool wantShadows = cam.shadows && env.shadows;
    pass.drawShadowMap = false;
    if (wantShadows && !shadowDone) {
      // One shadow map a frame, from the first camera that wants shadows; later cameras reuse it.
      lightViewProjection = LightMatrix(cam);
      shadowDone = true;
      pass.drawShadowMap = true;
    }
    pass.useShadows = wantShadows && shadowDone;
    pass.lightViewProjection = lightViewProjection;

    Frustum frustum(pass.viewProjection);
    float range = std::max(cam.farClip, 1.0f);
    size_t slotIndex = size_t(stats.cameras);
    if (slots.size() <= slotIndex) slots.resize(slotIndex + 1);
    Slot& slot = slots[slotIndex];
    opaque.clear();
    shadowCasters.clear();
    transparentOrder.clear();
    frameOrder.clear();
    uint32_t firstFrameId = uint32_t(objects.size());
    int drawn = 0;
    auto take = [&](const Item& it, uint32_t sortId) {
      if (it.shadowOnly || !(it.layer & cam.cullingMask) || !meshes[it.mesh].alive) return;
      drawn++;
      bool kept = sortId < firstFrameId;
      if (!Transparent(it.material) && kept) {
        opaque.push_back(Candidate{it.bucket, &it});
        return;
      }
      float depth = std::max(glm::dot(it.centre - pass.position, pass.forward), 0.0f);
      uint64_t q = Quantise(depth, range);
      if (!Transparent(it.material)) {
        // This frame's opaque items near to far within their batch, from last frame's order.
        frameOrder.emplace_back((uint64_t(bucketRank[it.bucket]) << 24) | q, sortId - firstFrameId);
        return;
      }
      transparentOrder.emplace_back(((16777215ull - q) << 40) | (uint64_t(it.material & kIdMask) << 20) | (it.mesh & kIdMask),
                                    sortId);
    };
    // Kept objects through the grid, then this frame's items one by one.
    Visit(frustum, pass.viewProjection, &slot, pass.position, pass.forward,
          [&](uint32_t index, const Item& it) { take(it, index); });
    Frustum lightFrustum(lightViewProjection);
    if (pass.drawShadowMap) {
      Visit(lightFrustum, lightViewProjection, nullptr, Vec3(0), Vec3(0), [&](uint32_t, const Item& it) {
        if (it.shadow && (it.layer & cam.cullingMask) && !Transparent(it.material) && meshes[it.mesh].alive)
          shadowCasters.push_back(Candidate{0, &it});
      });
    }
    float distanceScale, orthographicDistance;
    DistanceScale(cam, pass.viewport.height, distanceScale, orthographicDistance);
    for (uint32_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (!(it.layer & cam.cullingMask)) continue;
      if (pass.drawShadowMap && it.shadow && !Transparent(it.material) && lightFrustum.Sphere(it.centre, it.radius))
        shadowCasters.push_back(Candidate{0, &it});
      if (it.detailDistance > 0 && viewsSet) {
        // A fine detail this camera shows too small (a joint ball in the map): left out of its view only.
        // Without declared views every distance counts as 0, as for levels of detail.
        float d = pass.orthographic ? orthographicDistance : glm::distance(it.centre, pass.position) * distanceScale;
        if (d > it.detailDistance) continue;
      }
      if (frustum.Sphere(it.centre, it.radius)) take(it, firstFrameId + i);
    }
    stats.itemsCulled += int(items.size()) + liveObjects - drawn;
    slot.frameOpaque.Sort(frameOrder);
    for (const auto& [key, i] : frameOrder) opaque.push_back(Candidate{items[i].bucket, &items[i]});
    Batches(shadowCasters, pass.shadow, true);
    Batches(opaque, pass.opaque, false);
    // Transparent ones far to near (then by look), from last frame's order of this camera.
    slot.transparent.Sort(transparentOrder);
    for (const auto& [key, id] : transparentOrder) {
      const Item& it = id < firstFrameId ? objects[id].item : items[id - firstFrameId];
      if (pass.transparent.empty() || pass.transparent.back().mesh != it.mesh || pass.transparent.back().material != it.material)
        pass.transparent.push_back(Batch{it.mesh, it.material, uint32_t(pass.instances.size()), 0});
      pass.transparent.back().count++;
      pass.instances.push_back(InstanceData{it.model[0], it.model[1], it.model[2], it.model[3], it.tint});
    }
    BuildLines(cam);
    BuildEffects(cam, frustum);

    // The counts are the same with or without GL, so benchmarks of the stubbed mode report true figures.
    stats.cameras++;
    int calls = int(pass.shadow.size() + pass.opaque.size() + pass.transparent.size());
    if (cam.clear == ClearMode::ColourAndDepth && cam.sky) calls++, stats.triangles++;
    if (!pass.lineTriangles.empty()) calls++;
    for (const auto* list : {&pass.alphaEffects, &pass.additiveEffects})
      for (size_t i = 0; i < list->size(); ++i)
        if (i == 0 || (*list)[i].params.y != (*list)[i - 1].params.y) calls++;  // a draw per run of a kind
    stats.drawCalls += calls;
    stats.shadowDrawCalls += int(pass.shadow.size());
    for (const auto* list : {&pass.shadow, &pass.opaque, &pass.transparent})
      for (const Batch& b : *list) stats.triangles += (long long)meshes[b.mesh].triangles * b.count;
    for (const auto* list : {&pass.opaque, &pass.transparent})
      for (const Batch& b : *list) stats.itemsDrawn += int(b.count);
    stats.triangles += (long long)(pass.lineTriangles.size() / 3);
    stats.triangles += 2 * (long long)(pass.alphaEffects.size() + pass.additiveEffects.size());
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because destroying impl_ needs the full type.
Renderer::~Renderer() = default;

// Returns null only when the GL backend cannot be made, with the reason in error if given. With
// the Null backend gl stays empty, and the methods skip their GL half while ids, culling and
// statistics work as usual.
std::unique_ptr<Renderer> Renderer::Create(Backend backend, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->backend = backend;
  if (backend == Backend::OpenGL) {
    std::string why;
    impl->gl = GlBackend::Create(&why);
    if (!impl->gl) {
      if (error) *error = "Renderer: " + why;
      return nullptr;
    }
  }
  std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
  Impl& m = *r->impl_;
  Material def;
  def.name = "Default";
  // Must be the first material, since id 0 is the fallback that Submit uses for unknown ids.
  m.materials.push_back(def);
  for (int s = 0; s < int(Shape::Count); ++s) m.shapes[s] = m.AddMesh(mesh::ForShape(Shape(s)), ShapeName(Shape(s)));
  // Limbs: a unit cylinder from y = 0 to 1 stretched between the joints, and a ball for each end.
  mesh::MeshBuilder limb;
  // Software GL is bound by vertices, and fifty stickmen are a lot of balls: joints get few faces.
  limb.Add(mesh::Cylinder(1.0f, 1.0f, 7, false), glm::translate(Mat4(1), Vec3(0, 0.5f, 0)));
  m.limbMesh = m.AddMesh(limb.Data(), "Limb");
  m.ballMesh = m.AddMesh(mesh::Sphere(1.0f, 10, 7), "Ball");
  m.smallBallMesh = m.AddMesh(mesh::Sphere(1.0f, 7, 4), "SmallBall");
  Material fx;
  fx.name = "EffectSphere";
  fx.blend = BlendMode::Alpha;
  fx.unlit = true;
  fx.flatShaded = false;
  fx.rim = true;
  fx.receiveShadows = false;
  m.effectAlpha = r->CreateMaterial(fx);
  fx.name = "EffectSphereAdditive";
  fx.blend = BlendMode::Additive;
  m.effectAdditive = r->CreateMaterial(fx);
  return r;
}

Backend Renderer::backend() const { return impl_->backend; }

MeshId Renderer::CreateMesh(const MeshData& data, std::string_view name) { return impl_->AddMesh(data, name); }

bool Renderer::UpdateMesh(MeshId id, const MeshData& data) {
  if (!impl_->MeshOk(id)) {
    LogWarning("Renderer: UpdateMesh of unknown mesh ", id);
    return false;
  }
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size() || data.indices.size() % 3) {
      LogError("Renderer: mesh update for '", impl_->meshes[id].name, "' has bad indices; kept the old mesh");
      return false;
    }
  impl_->Store(id, data, {});
  // Kept objects of this mesh take in its new bounds.
  Impl& m = *impl_;
  for (uint32_t i = 1; i < m.objects.size(); ++i) {
    Impl::Object& o = m.objects[i];
    if (!o.alive || o.item.mesh != id) continue;
    const Impl::MeshRec& rec = m.meshes[id];
    Mat4 model = o.item.model;
    model[0][3] = model[1][3] = model[2][3] = 0;  // the glow rides in the bottom row
    o.item.centre = Vec3(model * Vec4(rec.centre, 1));
    o.item.radius = rec.radius * MaxScale(model);
    m.Unplace(i);
    m.Place(i);
  }
  return true;
}

void Renderer::DestroyMesh(MeshId id) {
  if (!impl_->MeshOk(id)) return;
  for (MeshId s : impl_->shapes)
    if (s == id) return;  // the shared shapes live as long as the renderer
  // The limb and ball meshes are shared by all SubmitLimb and SubmitSphere calls, so a request to
  // destroy them is ignored too.
  if (id == impl_->limbMesh || id == impl_->ballMesh || id == impl_->smallBallMesh) return;
  impl_->meshes[id] = Impl::MeshRec{};
  if (impl_->gl) impl_->gl->DestroyMesh(id);
}

MeshId Renderer::ShapeMesh(Shape s) const { return s < Shape::Count ? impl_->shapes[int(s)] : 0; }

size_t Renderer::MeshTriangles(MeshId id) const { return impl_->MeshOk(id) ? impl_->meshes[id].triangles : 0; }

// Names are not checked for duplicates: a second material of the same name gets its own id, but
// FindMaterial keeps returning the first.
MaterialId Renderer::CreateMaterial(const Material& m) {
  impl_->materials.push_back(m);
  return MaterialId(impl_->materials.size() - 1);
}

// Items store the id and not the material, so a change also reaches those already submitted but
// not yet rendered.
bool Renderer::SetMaterial(MaterialId id, const Material& m) {
  if (id >= impl_->materials.size()) return false;
  impl_->materials[id] = m;
  return true;
}

// The pointer goes straight into the material list, and a later CreateMaterial may move that list,
// so do not keep it.
const Material* Renderer::GetMaterial(MaterialId id) const {
  return id < impl_->materials.size() ? &impl_->materials[id] : nullptr;
}

// Starts at 1, so that a result of 0 always means "not found" and never the default material.
MaterialId Renderer::FindMaterial(std::string_view name) const {
  for (size_t i = 1; i < impl_->materials.size(); ++i)
    if (impl_->materials[i].name == name) return MaterialId(i);
  return 0;
}

TextureId Renderer::CreateTexture(int w, int h, const uint8_t* rgba, bool smooth, bool repeat) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || !rgba) {
    LogError("Renderer: refused a texture of ", w, "x", h, rgba ? "" : " without pixels");
    return 0;
  }
  TextureId id = TextureId(impl_->textures.size());
  // The slot is taken without GL as well, so texture ids come out the same in headless runs.
  impl_->textures.push_back(1);
  if (impl_->gl) impl_->gl->SetTexture(id, w, h, rgba, smooth, repeat);
  return id;
}

void Renderer::DestroyTexture(TextureId id) {
  if (id == 0 || id >= impl_->textures.size() || !impl_->textures[id]) return;
  impl_->textures[id] = 0;
  if (impl_->gl) impl_->gl->DestroyTexture(id);
}

// ---- submission ----

void Renderer::BeginFrame(int width, int height) {
  Impl& m = *impl_;
  if (m.inFrame) LogOnce("render.nested", "Renderer: BeginFrame without EndFrame; the open frame is dropped");
  m.inFrame = true;
  m.width = std::max(width, 0);
  m.height = std::max(height, 0);
  m.items.clear();
  m.lines.clear();
  m.linePoints.clear();
  m.effects.clear();
  m.stats = FrameStats{};
  m.shadowDone = false;
  m.viewsSet = false;
  m.views.clear();
}

void Renderer::SetEnvironment(const Environment& env) { impl_->env = env; }
const Environment& Renderer::environment() const { return impl_->env; }

void Renderer::Submit(const DrawItem& d) {
  Impl& m = *impl_;
  if (!d.visible) return;
  m.items.emplace_back();
  if (!m.MakeItem(d, m.items.back(), "item")) {
    m.items.pop_back();
    return;
  }
  m.stats.itemsSubmitted++;
}

// ---- kept objects ----

ObjectId Renderer::CreateObject(const DrawItem& d) {
  Impl& m = *impl_;
  Impl::Item it;
  if (!m.MakeItem(d, it, "object")) return 0;
  uint32_t index;
  if (!m.freeObjects.empty()) {
    index = m.freeObjects.back();
    m.freeObjects.pop_back();
  } else {
    if (m.objects.size() > kObjectIndexMask) {
      LogOnce("render.objects.full", "Renderer: more than ", kObjectIndexMask, " kept objects; the rest are not drawn");
      return 0;
    }
    index = uint32_t(m.objects.size());
    m.objects.emplace_back();
  }
  Impl::Object& o = m.objects[index];
  o.item = it;
  if (!d.visible) o.item.layer = 0;  // kept, but no camera draws it
  o.alive = true;
  o.generation = (o.generation + 1) & ((1u << (32 - kObjectIndexBits)) - 1);
  if (o.generation == 0) o.generation = 1;
  m.liveObjects++;
  m.Place(index);
  return (o.generation << kObjectIndexBits) | index;
}

bool Renderer::UpdateObject(ObjectId id, const DrawItem& d) {
  Impl& m = *impl_;
  if (!m.ObjectOk(id)) return false;
  uint32_t index = id & kObjectIndexMask;
  Impl::Item it;
  if (!m.MakeItem(d, it, "object")) return false;
  if (!d.visible) it.layer = 0;
  Impl::Object& o = m.objects[index];
  bool small = it.radius <= Impl::kMaxRadius && std::isfinite(it.centre.x + it.centre.y + it.centre.z);
  int ix = 0, iz = 0, cell = -1;
  if (small) {
    m.CellCoords(it.centre, ix, iz);
    if (ix >= m.gridX0 && iz >= m.gridZ0 && ix < m.gridX0 + m.gridNX && iz < m.gridZ0 + m.gridNZ)
      cell = (iz - m.gridZ0) * m.gridNX + (ix - m.gridX0);
    else cell = -2;  // outside the grid: placed again below
  }
  o.item = it;
  if (cell == o.cell && cell >= 0) {
    Impl::Grow(m.cells[size_t(cell)], it);  // same cell: its bounds take in the new place
  } else if (!(cell == -1 && o.cell == -1)) {
    m.Unplace(index);
    m.Place(index);
  }
  return true;
}

void Renderer::DestroyObject(ObjectId id) {
  Impl& m = *impl_;
  if (!m.ObjectOk(id)) return;
  uint32_t index = id & kObjectIndexMask;
  m.Unplace(index);
  m.objects[index].alive = false;
  m.freeObjects.push_back(index);
  m.liveObjects--;
}

size_t Renderer::ObjectCount() const { return size_t(impl_->liveObjects); }

// ---- views declared before submission ----

void Renderer::SetViews(std::span<const CameraDesc> cameras) {
  Impl& m = *impl_;
  m.views.clear();
  m.viewsSet = true;
  m.viewLight = false;
  for (const CameraDesc& c : cameras) {
    Viewport vp = c.Resolve(m.width, m.height);
    if (vp.width <= 0 || vp.height <= 0) continue;
    float aspect = float(vp.width) / float(vp.height);
    View v;
    v.frustum = Frustum(c.ProjectionMatrix(aspect) * c.ViewMatrix());
    v.position = c.position;
    v.mask = c.cullingMask;
    v.shadows = c.shadows && m.env.shadows;
    v.orthographic = c.projection == Projection::Orthographic;
    // Sizes on screen are what levels of detail follow: a 60-degree lens on a 720-pixel-high view is
    // the unit, so a narrower lens or a taller view brings things nearer.
    DistanceScale(c, vp.height, v.distanceScale, v.orthographicDistance);
    if (v.shadows && !m.viewLight) {
      m.viewLight = true;
      m.viewLightFrustum = Frustum(m.LightMatrix(c));
    }
    m.views.push_back(v);
  }
  Vec3 d = Normalized(m.env.sunDirection);
  m.viewSun = SqrMagnitude(d) < 0.5f ? Vec3(0, -1, 0) : d;
}

Renderer::Seen Renderer::InView(const Vec3& c, float r, uint32_t layerMask) const {
  const Impl& m = *impl_;
  if (!m.viewsSet) return Seen::Yes;
  for (const View& v : m.views)
    if ((v.mask & layerMask) && v.frustum.Sphere(c, r)) return Seen::Yes;
  if (!m.viewLight || !m.viewLightFrustum.Sphere(c, r)) return Seen::No;
  // The shadow runs along the sunlight down to the ground: a sphere round that stretch.
  float reach = m.viewSun.y < -0.1f ? std::max(c.y + r, 0.0f) / -m.viewSun.y : 60.0f;
  Vec3 mid = c + m.viewSun * (reach * 0.5f);
  for (const View& v : m.views)
    if (v.shadows && (v.mask & layerMask) && v.frustum.Sphere(mid, r + reach * 0.5f)) return Seen::ShadowOnly;
  return Seen::No;
}

float Renderer::ViewDistance(const Vec3& c) const {
  const Impl& m = *impl_;
  if (!m.viewsSet) return 0;
  float best = 1e30f;
  for (const View& v : m.views)
    best = std::min(best, v.orthographic ? v.orthographicDistance : glm::distance(c, v.position) * v.distanceScale);
  return best;
}

void Renderer::Submit(MeshId mesh, MaterialId material, const Mat4& model, const Color& tint, uint32_t layerMask,
                      bool castsShadow) {
  DrawItem d;
  d.mesh = mesh;
  d.material = material;
  d.model = model;
  d.tint = tint;
  d.layerMask = layerMask;
  d.castsShadow = castsShadow;
  Submit(d);
}

bool Renderer::LimbModel(const Vec3& a, const Vec3& b, float radius, Mat4& model) {
  Vec3 d = b - a;
  float len = glm::length(d);
  if (!(len > 1e-5f) || !(radius > 0)) return false;
  Vec3 y = d / len;
  Vec3 ref = std::fabs(y.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 x = glm::normalize(glm::cross(ref, y));
  Vec3 z = glm::cross(x, y);
  model = Mat4(Vec4(x * radius, 0), Vec4(d, 0), Vec4(z * radius, 0), Vec4(a, 1));
  return true;
}

MeshId Renderer::LimbMesh() const { return impl_->limbMesh; }
MeshId Renderer::BallMesh(float radius) const { return radius < 0.1f ? impl_->smallBallMesh : impl_->ballMesh; }

void Renderer::SubmitLimb(const Vec3& a, const Vec3& b, float radius, MaterialId material, const Color& tint, uint32_t layerMask,
                          bool caps) {
  Impl& m = *impl_;
  Mat4 model;
  if (LimbModel(a, b, radius, model)) Submit(m.limbMesh, material, model, tint, layerMask, true);
  if (!caps) return;
  SubmitSphere(a, radius, material, tint, layerMask);
  if (glm::length(b - a) > 1e-5f) SubmitSphere(b, radius, material, tint, layerMask);
}

void Renderer::SubmitSphere(const Vec3& c, float radius, MaterialId material, const Color& tint, uint32_t layerMask,
                            bool castsShadow) {
  if (!(radius > 0)) return;
  Mat4 model(Vec4(radius, 0, 0, 0), Vec4(0, radius, 0, 0), Vec4(0, 0, radius, 0), Vec4(c, 1));
  // Joints a few centimetres across show no facets; heads and big balls get the rounder mesh.
  Submit(radius < 0.1f ? impl_->smallBallMesh : impl_->ballMesh, material, model, tint, layerMask, castsShadow);
}

void Renderer::SubmitLine(std::span<const Vec3> points, float width, const Color& colour, uint32_t layerMask) {
  Impl& m = *impl_;
  if (points.size() < 2) return;
  // Holds an offset and not a pointer, because linePoints may move as it grows. The points are
  // copied, so the caller's array need not outlive the call.
  Impl::Line l{uint32_t(m.linePoints.size()), uint32_t(points.size()), width, PackColor(colour), layerMask};
  m.linePoints.insert(m.linePoints.end(), points.begin(), points.end());
  m.lines.push_back(l);
}

void Renderer::SubmitEffect(const EffectDesc& e) {
  Impl& m = *impl_;
  if (!(e.size > 0) || !(e.alpha > 0) || e.kind >= EffectKind::Count) return;
  if (e.kind == EffectKind::Sphere) {
    float r = e.size;
    Mat4 model(Vec4(2 * r, 0, 0, 0), Vec4(0, 2 * r, 0, 0), Vec4(0, 0, 2 * r, 0), Vec4(e.position, 1));
    Color tint(e.colour.r, e.colour.g, e.colour.b, e.colour.a * Clamp01(e.alpha));
    Submit(m.shapes[int(Shape::Sphere)], e.additive ? m.effectAdditive : m.effectAlpha, model, tint, e.layerMask, false);
    return;
  }
  m.effects.push_back(e);
}

// ---- cameras ----

void Renderer::RenderCamera(const CameraDesc& camera) {
  Impl& m = *impl_;
  if (!m.inFrame) {
    LogOnce("render.noframe", "Renderer: RenderCamera outside BeginFrame/EndFrame is ignored");
    return;
  }
  Viewport vp = camera.Resolve(m.width, m.height);
  if (vp.width <= 0 || vp.height <= 0) return;  // off screen or a minimised window
  m.BuildPass(camera);
  if (m.gl) m.gl->DrawPass(m.pass, m.env, m.materials);
}

void Renderer::RenderCameras(std::span<const CameraDesc> cameras) {
  std::vector<const CameraDesc*> order;
  for (const CameraDesc& c : cameras) order.push_back(&c);
  // Sorts pointers to avoid copying the descriptions; cameras of equal depth keep the caller's
  // order.
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
  for (const CameraDesc* c : order) RenderCamera(*c);
}

// ---- frame end and read-back ----

void Renderer::EndFrame() {
  Impl& m = *impl_;
  if (m.gl) m.gl->EndFrame(m.width, m.height);
  m.inFrame = false;
  m.stats.objects = m.liveObjects;
  m.stats.itemsSubmitted += m.liveObjects;  // kept objects are part of every frame
  m.lastStats = m.stats;
}

const FrameStats& Renderer::Stats() const { return impl_->inFrame ? impl_->stats : impl_->lastStats; }
const CameraPass& Renderer::LastPass() const { return impl_->pass; }
int Renderer::FrameWidth() const { return impl_->width; }
int Renderer::FrameHeight() const { return impl_->height; }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  // Both sizes are set even when the call fails, so the return value alone tells whether there are
  // pixels.
  width = impl_->width;
  height = impl_->height;
  if (!impl_->gl || width <= 0 || height <= 0) return false;
  return impl_->gl->ReadPixels(width, height, rgba);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) const {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    std::string why = impl_->gl ? "nothing drawn yet" : "no GL in this run (headless)";
    if (error) *error = "Screenshot not saved: " + why;
    LogWarning("Screenshot ", path, " not saved: ", why);
    return false;
  }
  // The default framebuffer has no meaningful alpha once composited: store the picture opaque.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return WritePng(path, w, h, px.data(), error);
}

}  // namespace vz::gfx
