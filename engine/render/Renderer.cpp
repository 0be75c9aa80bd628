// The renderer's CPU side: resources, the frame's submissions, culling, sorting and batching per camera.
//
// Sections: camera maths, resources, submission, building a camera pass, frame end and read-back.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GlBackend.h"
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
  glm::mat3 rt = glm::transpose(r);
  Mat4 v(1);
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) v[c][k] = rt[c][k] * (k == 2 ? -1.0f : 1.0f);
  Vec3 t = -(rt * position);
  v[3] = Vec4(t.x, t.y, -t.z, 1);
  return v;
}

Mat4 CameraDesc::ProjectionMatrix(float aspect) const {
  float n = std::max(nearClip, 1e-3f);
  float f = std::max(farClip, n + 1e-2f);
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
  if (projection == Projection::Orthographic) {
    float s = std::max(orthographicSize, 1e-3f);
    return glm::ortho(-s * aspect, s * aspect, -s, s, n, f);
  }
  float fov = Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
  return glm::perspective(fov, aspect, n, f);
}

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
};

inline float MaxScale(const Mat4& m) {
  float a = SqrMagnitude(Vec3(m[0])), b = SqrMagnitude(Vec3(m[1])), c = SqrMagnitude(Vec3(m[2]));
  return std::sqrt(std::max(a, std::max(b, c)));
}

inline uint32_t Quantise(float depth, float range) {
  float t = Clamp01(depth / range);
  return uint32_t(t * 16777215.0f);
}

constexpr uint64_t kIdMask = (1u << 20) - 1;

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
    MeshId mesh;
    MaterialId material;
    uint32_t layer;
    bool shadow;
  };
  struct Line {
    uint32_t first, count;
    float width;
    uint32_t colour;
    uint32_t layer;
  };

  Backend backend = Backend::Null;
  std::unique_ptr<GlBackend> gl;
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
  FrameStats stats, lastStats;
  bool inFrame = false;
  bool shadowDone = false;
  Mat4 lightViewProjection{1};

  CameraPass pass;
  std::vector<std::pair<uint64_t, uint32_t>> opaqueKeys, transparentKeys, shadowKeys;
  std::vector<std::pair<float, uint32_t>> effectOrder;

  bool MeshOk(MeshId id) const { return id < meshes.size() && meshes[id].alive; }
  bool Transparent(MaterialId id) const { return materials[id].blend != BlendMode::Opaque; }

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

  void Store(MeshId id, const MeshData& d, std::string_view name) {
    MeshRec& r = meshes[id];
    r.alive = true;
    mesh::Bounds(d, r.centre, r.radius);
    r.triangles = d.TriangleCount();
    if (!name.empty()) r.name = std::string(name);
    if (gl) gl->SetMesh(id, d);
  }

  void BuildLightMatrix(const CameraDesc& cam) {
    float range = std::max(env.shadowDistance, 1.0f);
    Vec3 focus = cam.hasFocus ? cam.focus : cam.position + Normalized(cam.Forward()) * (range * 0.8f);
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
    lightViewProjection = proj * lightView;
  }

  void PushInstance(const Item& it) {
    pass.instances.push_back(InstanceData{it.model[0], it.model[1], it.model[2], it.model[3], it.tint});
  }

  // Turns sorted keys into instances and batches of equal mesh and material.
  void Batches(const std::vector<std::pair<uint64_t, uint32_t>>& keys, std::vector<Batch>& out, bool shadow) {
    for (const auto& [key, index] : keys) {
      const Item& it = items[index];
      MaterialId mat = shadow ? 0 : it.material;
      if (out.empty() || out.back().mesh != it.mesh || out.back().material != mat)
        out.push_back(Batch{it.mesh, mat, uint32_t(pass.instances.size()), 0});
      out.back().count++;
      PushInstance(it);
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
    pass.clear = cam.clear;
    pass.sky = cam.sky;
    pass.clearColour = cam.clearColour;
    pass.fog = cam.fog;

    bool wantShadows = cam.shadows && env.shadows;
    pass.drawShadowMap = false;
    if (wantShadows && !shadowDone) {
      // One shadow map a frame, from the first camera that wants shadows; later cameras reuse it.
      BuildLightMatrix(cam);
      shadowDone = true;
      pass.drawShadowMap = true;
    }
    pass.useShadows = wantShadows && shadowDone;
    pass.lightViewProjection = lightViewProjection;

    Frustum frustum(pass.viewProjection);
    float range = std::max(cam.farClip, 1.0f);
    opaqueKeys.clear();
    transparentKeys.clear();
    shadowKeys.clear();
    Frustum lightFrustum(lightViewProjection);
    for (uint32_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (!(it.layer & cam.cullingMask)) {
        stats.itemsCulled++;
        continue;
      }
      const MeshRec& m = meshes[it.mesh];
      Vec3 c = Vec3(it.model * Vec4(m.centre, 1));
      float r = m.radius * MaxScale(it.model);
      bool transparent = Transparent(it.material);
      if (pass.drawShadowMap && it.shadow && !transparent && lightFrustum.Sphere(c, r))
        shadowKeys.emplace_back(uint64_t(it.mesh), i);
      if (!frustum.Sphere(c, r)) {
        stats.itemsCulled++;
        continue;
      }
      float depth = std::max(glm::dot(c - pass.position, pass.forward), 0.0f);
      uint64_t q = Quantise(depth, range);
      if (transparent)
        transparentKeys.emplace_back(((16777215ull - q) << 40) | (uint64_t(it.material & kIdMask) << 20) | (it.mesh & kIdMask),
                                     i);
      else opaqueKeys.emplace_back((uint64_t(it.material & kIdMask) << 44) | (uint64_t(it.mesh & kIdMask) << 24) | q, i);
    }
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(opaqueKeys.begin(), opaqueKeys.end(), byKey);
    std::sort(transparentKeys.begin(), transparentKeys.end(), byKey);
    std::sort(shadowKeys.begin(), shadowKeys.end(), byKey);
    Batches(shadowKeys, pass.shadow, true);
    Batches(opaqueKeys, pass.opaque, false);
    Batches(transparentKeys, pass.transparent, false);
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
Renderer::~Renderer() = default;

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
  return true;
}

void Renderer::DestroyMesh(MeshId id) {
  if (!impl_->MeshOk(id)) return;
  for (MeshId s : impl_->shapes)
    if (s == id) return;  // the shared shapes live as long as the renderer
  if (id == impl_->limbMesh || id == impl_->ballMesh || id == impl_->smallBallMesh) return;
  impl_->meshes[id] = Impl::MeshRec{};
  if (impl_->gl) impl_->gl->DestroyMesh(id);
}

MeshId Renderer::ShapeMesh(Shape s) const { return s < Shape::Count ? impl_->shapes[int(s)] : 0; }

size_t Renderer::MeshTriangles(MeshId id) const { return impl_->MeshOk(id) ? impl_->meshes[id].triangles : 0; }

MaterialId Renderer::CreateMaterial(const Material& m) {
  impl_->materials.push_back(m);
  return MaterialId(impl_->materials.size() - 1);
}

bool Renderer::SetMaterial(MaterialId id, const Material& m) {
  if (id >= impl_->materials.size()) return false;
  impl_->materials[id] = m;
  return true;
}

const Material* Renderer::GetMaterial(MaterialId id) const {
  return id < impl_->materials.size() ? &impl_->materials[id] : nullptr;
}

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
}

void Renderer::SetEnvironment(const Environment& env) { impl_->env = env; }
const Environment& Renderer::environment() const { return impl_->env; }

void Renderer::Submit(const DrawItem& d) {
  if (!d.visible) return;
  Submit(d.mesh, d.material, d.model, d.tint, d.layerMask, d.castsShadow);
}

void Renderer::Submit(MeshId mesh, MaterialId material, const Mat4& model, const Color& tint, uint32_t layerMask,
                      bool castsShadow) {
  Impl& m = *impl_;
  if (!m.MeshOk(mesh)) {
    LogOnce(Str("render.badmesh.", mesh), "Renderer: no mesh ", mesh, "; the item is not drawn");
    return;
  }
  if (material >= m.materials.size()) {
    LogOnce(Str("render.badmat.", material), "Renderer: no material ", material, "; drawn with the default");
    material = 0;
  }
  m.stats.itemsSubmitted++;
  m.items.push_back(Impl::Item{model, tint.vec(), mesh, material, layerMask, castsShadow});
}

void Renderer::SubmitLimb(const Vec3& a, const Vec3& b, float radius, MaterialId material, const Color& tint, uint32_t layerMask,
                          bool caps) {
  Impl& m = *impl_;
  Vec3 d = b - a;
  float len = glm::length(d);
  if (len > 1e-5f && radius > 0) {
    Vec3 y = d / len;
    Vec3 ref = std::fabs(y.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 x = glm::normalize(glm::cross(ref, y));
    Vec3 z = glm::cross(x, y);
    Mat4 model(Vec4(x * radius, 0), Vec4(d, 0), Vec4(z * radius, 0), Vec4(a, 1));
    Submit(m.limbMesh, material, model, tint, layerMask, true);
  }
  if (!caps) return;
  SubmitSphere(a, radius, material, tint, layerMask);
  if (len > 1e-5f) SubmitSphere(b, radius, material, tint, layerMask);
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
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
  for (const CameraDesc* c : order) RenderCamera(*c);
}

// ---- frame end and read-back ----

void Renderer::EndFrame() {
  Impl& m = *impl_;
  if (m.gl) m.gl->EndFrame(m.width, m.height);
  m.inFrame = false;
  m.lastStats = m.stats;
}

const FrameStats& Renderer::Stats() const { return impl_->inFrame ? impl_->stats : impl_->lastStats; }
const CameraPass& Renderer::LastPass() const { return impl_->pass; }
int Renderer::FrameWidth() const { return impl_->width; }
int Renderer::FrameHeight() const { return impl_->height; }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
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
