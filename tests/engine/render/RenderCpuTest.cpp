// The renderer's CPU side without GL: meshes, camera maths, culling, batching, ordering, bad input, PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampleCity.h"
#include "engine/render/Stickman.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace vz;
using namespace vz::gfx;

namespace {

// Clears the captured log before creating the renderer, so a later logsink::Contains sees only
// what this renderer and its test logged. The check is EXPECT because gtest's ASSERT macros need a
// function that returns void.
std::unique_ptr<Renderer> Null() {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  auto r = Renderer::Create(Backend::Null);
  EXPECT_TRUE(r);
  return r;
}

// Scale is applied first and translation second, so p is where the mesh's origin lands whatever s
// is. With the unit-sized box, s is simply its size in each axis.
Mat4 At(const Vec3& p, const Vec3& s = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), p), s); }

// A camera at the origin looking along +Z.
CameraDesc Ahead() {
  CameraDesc c;
  // The culling test relies on this: its box at z = 600 must lie beyond the far plane.
  c.farClip = 500;
  return c;
}

// ---- fog ----

TEST(RenderFog, TheRangeMovesOutWithTheCamerasHeightUpToTheFarPlane) {
  // At eye height 120 the shift is 2.5 * (120 - 20) = 250, which turns 40..200 into 290..450. At
  // 300 it would be 700, but with a far plane at 600 the end stops at 570 and the start follows to
  // 410, so the band keeps its width of 160.
  Environment env;
  env.fogStart = 40;
  env.fogEnd = 200;
  env.fogRise = 2.5f;
  env.fogRiseAbove = 20;
  struct Case {
    const char* what;
    float rise, eyeY, farClip;
    Vec2 range;
  };
  const Case cases[] = {
      {"in the street it stays put", 2.5f, 3, 600, {40, 200}},
      {"at the roofs it still stays put", 2.5f, 20, 600, {40, 200}},
      {"high up it moves out by the height above the roofs", 2.5f, 120, 600, {290, 450}},
      {"it never ends past the far plane", 2.5f, 300, 600, {410, 570}},
      {"with no far plane it goes on rising", 2.5f, 300, 0, {740, 900}},
      {"a far plane nearer than the fog leaves it as it is", 2.5f, 120, 150, {40, 200}},
      {"no rise: it stays put at any height", 0, 300, 600, {40, 200}},
      {"below the ground it stays put", 2.5f, -50, 600, {40, 200}},
  };
  for (const Case& c : cases) {
    // One Environment serves all the cases, so the rise has to be set again for each.
    env.fogRise = c.rise;
    Vec2 r = FogRange(env, c.eyeY, c.farClip);
    EXPECT_NEAR(r.x, c.range.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.range.y, 0.01f) << c.what;
  }
}

// ---- meshes ----

TEST(RenderMesh, ShapesAreClosedOutwardAndUnitSized) {
  // Capsule and cylinder are two units tall, hence the half height of 1; the plane has no
  // thickness. Code that scales these meshes depends on those sizes.
  struct Case {
    Shape shape;
    Vec3 extent;  // half size of the bounding box
  } cases[] = {{Shape::Box, {0.5f, 0.5f, 0.5f}},      {Shape::Sphere, {0.5f, 0.5f, 0.5f}}, {Shape::Capsule, {0.5f, 1.0f, 0.5f}},
               {Shape::Cylinder, {0.5f, 1.0f, 0.5f}}, {Shape::Plane, {0.5f, 0.0f, 0.5f}},  {Shape::Cone, {0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ShapeName(c.shape));
    MeshData m = mesh::ForShape(c.shape);
    ASSERT_GT(m.TriangleCount(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex replaces both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(hi[a], c.extent[a], 0.03f);  // low-poly rims fall a little inside the circle
      // Comparing the low corner with the negated extent also proves that the mesh is centred on
      // the origin, which the facing check below needs.
      EXPECT_NEAR(lo[a], -c.extent[a], 0.03f);
    }
    // Every triangle faces away from the centre (all shapes are convex), so back-face culling is safe.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
           d = m.vertices[m.indices[i + 2]].position;
      // The cross product points to the side from which the corners run counter-clockwise, and its
      // length is twice the triangle's area, so a length near zero means a collapsed triangle.
      Vec3 n = glm::cross(b - a, d - a);
      ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << i / 3;
      // For a convex shape around the origin, the triangle's centroid is itself an outward
      // direction. The plane passes through the origin, so its centroid has no upward part and +Y
      // is given instead.
      Vec3 out = c.shape == Shape::Plane ? Vec3(0, 1, 0) : (a + b + d) / 3.0f;
      EXPECT_GT(glm::dot(n, out), 0.0f) << "triangle " << i / 3 << " faces inward";
    }
  }
}

// Scaling by -1 on one axis reverses the winding of every triangle. The builder has to turn the
// index order back for such a transform, or back-face culling would remove the visible sides.
TEST(RenderMesh, BuilderTransformsColoursAndKeepsMirroredPartsOutward) {
  mesh::MeshBuilder b;
  b.AddBox(Vec3(10, 0, 0), Vec3(2, 4, 2), Color(1, 0, 0, 1));
  b.Add(mesh::Box(), glm::scale(Mat4(1), Vec3(-1, 1, 1)), Color(0, 0, 1, 1));  // mirrored
  const MeshData& m = b.Data();
  // Each box has 24 vertices, four per face so that faces don't share normals. The first box
  // therefore fills 0 to 23 and the mirrored one starts at 24.
  ASSERT_EQ(m.vertices.size(), 48u);
  EXPECT_EQ(m.vertices[0].colour, PackColor(Color(1, 0, 0, 1)));
  EXPECT_EQ(m.vertices[24].colour, PackColor(Color(0, 0, 1, 1)));
  Vec3 c0, c1;
  float r;
  // Only the first box's vertices are copied; the second box sits at the origin and would pull the
  // centre away from x = 10.
  MeshData first{std::vector<Vertex>(m.vertices.begin(), m.vertices.begin() + 24), {}};
  mesh::Bounds(first, c0, r);
  EXPECT_NEAR(c0.x, 10, 1e-4f);
  (void)c1;
  // Index 36 is where the mirrored box begins (12 triangles of 3). The centroid test suits only
  // this box: the first one lies off the origin, and its face at x = 9 rightly points towards -X.
  for (size_t i = 36; i < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]].position, bb = m.vertices[m.indices[i + 1]].position,
         d = m.vertices[m.indices[i + 2]].position;
    EXPECT_GT(glm::dot(glm::cross(bb - a, d - a), (a + bb + d) / 3.0f), 0.0f);
  }
}

TEST(RenderMesh, BadMeshesAreRefusedAndNamesRoundTrip) {
  auto r = Null();
  MeshData bad = mesh::Box();
  // Three indices are added so that the count still divides by three, leaving the out-of-range 999
  // as the reason for refusal.
  bad.indices.push_back(999);
  bad.indices.push_back(0);
  bad.indices.push_back(1);
  EXPECT_EQ(r->CreateMesh(bad, "broken"), 0u);
  EXPECT_TRUE(logsink::Contains("broken"));
  MeshId ok = r->CreateMesh(mesh::Box(), "fine");
  // Id 0 means that creation failed, so a valid mesh has to get another value.
  ASSERT_NE(ok, 0u);
  EXPECT_FALSE(r->UpdateMesh(ok, bad));
  EXPECT_EQ(r->MeshTriangles(ok), 12u);  // the old mesh is kept
  EXPECT_EQ(r->CreateTexture(0, 4, nullptr), 0u);

  Shape s;
  EXPECT_TRUE(ShapeFromName("cylinder", s));
  EXPECT_EQ(s, Shape::Cylinder);
  EXPECT_FALSE(ShapeFromName("teapot", s));
  EffectKind k;
  // The capitals are deliberate: effect names match regardless of this difference in case.
  EXPECT_TRUE(EffectKindFromName("FOOTPRINT", k));
  EXPECT_EQ(k, EffectKind::Footprint);
  EXPECT_EQ(stickman::JointFromName("LowerArm.R"), stickman::LowerArmR);
  EXPECT_EQ(stickman::JointFromName("Tail"), -1);
}

// ---- cameras ----

TEST(RenderCamera, ForwardIsPlusZAndRightIsPlusXOnScreen) {
  // The scene's convention: an object's right (+X) appears on the right when it looks along +Z.
  struct Case {
    Vec3 eye, target, point;
    // A zero means the point should be centred on that axis; otherwise only the side is checked,
    // not the distance.
    float ndcX, ndcY;  // signs expected
  } cases[] = {
      {{0, 0, -10}, {0, 0, 0}, {1, 0, 0}, 1, 0},
      {{0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 0, 1},
      {{0, 0, 10}, {0, 0, 0}, {1, 0, 0}, -1, 0},  // from the other side, +X is on the left
      {{10, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1, 0},
  };
  for (const Case& c : cases) {
    CameraDesc cam = CameraDesc::LookAt(c.eye, c.target);
    // The matrices take column vectors, so the view is applied before the projection. A positive
    // w, checked below, means the point is in front of the camera; a negative one would flip the
    // signs after the divide.
    Vec4 clip = cam.ProjectionMatrix(16.0f / 9.0f) * cam.ViewMatrix() * Vec4(c.point, 1);
    Vec3 ndc = Vec3(clip) / clip.w;
    EXPECT_GT(clip.w, 0);
    if (c.ndcX != 0) EXPECT_GT(ndc.x * c.ndcX, 0.01f) << c.eye.x << "," << c.eye.z;
    else EXPECT_NEAR(ndc.x, 0, 1e-4f);
    if (c.ndcY != 0) EXPECT_GT(ndc.y * c.ndcY, 0.01f);
    else EXPECT_NEAR(ndc.y, 0, 1e-4f);
  }
  // Orthographic: size is half the view height.
  CameraDesc o = CameraDesc::LookAt({0, 0, -10}, {0, 0, 0});
  o.projection = Projection::Orthographic;
  // With a half height of 4, a point at y = 4 lands exactly on the top edge, which is 1 after the
  // divide.
  o.orthographicSize = 4;
  Vec4 top = o.ProjectionMatrix(1.0f) * o.ViewMatrix() * Vec4(0, 4, 0, 1);
  EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f);
}

// A zero-sized viewport stands for the whole target. Others are cut to it: x = 600 with width 100
// leaves 40 of 640, and x = -10 with width 50 leaves 40 from 0. One wholly outside ends up with
// zero width, not a negative one.
TEST(RenderCamera, ViewportsResolveAndClip) {
  struct Case {
    Viewport in, out;
  } cases[] = {{{0, 0, 0, 0}, {0, 0, 640, 360}},
               {{600, 300, 100, 100}, {600, 300, 40, 60}},
               {{-10, -10, 50, 50}, {0, 0, 40, 40}},
               {{700, 0, 10, 10}, {640, 0, 0, 10}}};
  for (const Case& c : cases) {
    CameraDesc cam;
    cam.viewport = c.in;
    EXPECT_EQ(cam.Resolve(640, 360), c.out) << c.in.x << "," << c.in.y;
  }
}

// ---- culling, batching and ordering ----

TEST(RenderFrame, CullsByViewLayerAndVisibleFlag) {
  auto r = Null();
  MeshId box = r->ShapeMesh(Shape::Box);
  r->BeginFrame(640, 360);
  r->Submit(box, 0, At({0, 0, 10}));                                            // ahead: drawn
  r->Submit(box, 0, At({0, 0, -10}));                                           // behind
  r->Submit(box, 0, At({300, 0, 10}));                                          // far to the side
  r->Submit(box, 0, At({0, 0, 600}));                                           // past the far plane
  r->Submit(box, 0, At({0, 0, 12}), Color::White(), 1u << 3);                   // a layer the camera does not draw
  r->Submit(DrawItem{box, 0, At({0, 0, 14}), Color::White(), 1, true, false});  // hidden: never submitted
  r->Submit(box, 0, At({3, 0, 10}, Vec3(1, 1, 400)));                           // long and thin: its bounds reach into view
  CameraDesc cam = Ahead();
  cam.cullingMask = ~(1u << 3);
  cam.shadows = false;
  r->RenderCamera(cam);
  r->EndFrame();
  const FrameStats& s = r->Stats();
  // Seven calls, but the hidden item isn't counted as submitted. Of the six left, the box at z =
  // 10 and the long one are drawn; the layer mismatch counts as culled, like the three outside the
  // view.
  EXPECT_EQ(s.itemsSubmitted, 6);
  EXPECT_EQ(s.itemsDrawn, 2);
  EXPECT_EQ(s.itemsCulled, 4);
}

TEST(RenderFrame, CityOf2000BoxesInFiveMaterialsIsAFewDrawCalls) {
  auto r = Null();
  MaterialId mats[5];
  for (int i = 0; i < 5; ++i) mats[i] = r->CreateMaterial(BuildingMaterial(palette::kBuildings[i]));
  r->BeginFrame(1280, 720);
  for (int i = 0; i < 2000; ++i) {
    // The integer division puts 50 boxes in a row and makes 40 rows, with x from -100 to 96 and z
    // from 5 to 161.
    float x = float(i % 50) * 4 - 100, z = float(i / 50) * 4 + 5;
    r->Submit(r->ShapeMesh(Shape::Box), mats[i % 5], At({x, 0, z}, Vec3(2, 3 + i % 7, 2)), Color(1, 1, 1, 1));
  }
  CameraDesc cam = CameraDesc::LookAt({0, 40, -30}, {0, 0, 60});
  r->RenderCamera(cam);
  const CameraPass& pass = r->LastPass();
  r->EndFrame();
  // All boxes share one mesh, so the material alone splits them: one instanced batch for each of
  // the five.
  EXPECT_EQ(pass.opaque.size(), 5u);
  EXPECT_EQ(pass.shadow.size(), 1u);   // one mesh: one shadow draw
  EXPECT_LE(r->Stats().drawCalls, 8);  // + sky
  uint32_t total = 0;
  for (const Batch& b : pass.opaque) total += b.count;
  EXPECT_EQ(total, uint32_t(r->Stats().itemsDrawn));
  // Shadow casters have their own entries in the same instance array as the drawn items, so the
  // two counts add up to its size.
  EXPECT_EQ(pass.instances.size(), size_t(total) + pass.shadow[0].count);
}

TEST(RenderFrame, OpaqueFrontToBackWithinMaterialTransparentBackToFront) {
  auto r = Null();
  MeshId box = r->ShapeMesh(Shape::Box);
  Material glass;
  glass.blend = BlendMode::Alpha;
  MaterialId g = r->CreateMaterial(glass);
  r->BeginFrame(640, 360);
  // Submitted out of order on purpose, with the two materials interleaved, so the orders checked
  // below can come only from sorting.
  for (float z : {30.0f, 10.0f, 20.0f}) {
    r->Submit(box, 0, At({0, 0, z}));
    r->Submit(box, g, At({1, 0, z}), Color(1, 1, 1, 0.5f));
  }
  CameraDesc cam = Ahead();
  cam.shadows = false;
  r->RenderCamera(cam);
  const CameraPass& p = r->LastPass();
  ASSERT_EQ(p.opaque.size(), 1u);
  ASSERT_EQ(p.transparent.size(), 1u);
  // m3 is the matrix's translation column. As the camera sits at the origin and looks along +Z,
  // its z is the distance from the camera.
  auto z = [&](uint32_t i) { return p.instances[i].m3.z; };
  const Batch& o = p.opaque[0];
  EXPECT_LT(z(o.first), z(o.first + 1));
  EXPECT_LT(z(o.first + 1), z(o.first + 2));
  // Blending needs the far surfaces first, since each one mixes with what is already behind it.
  const Batch& t = p.transparent[0];
  EXPECT_GT(z(t.first), z(t.first + 1));
  EXPECT_GT(z(t.first + 1), z(t.first + 2));
  r->EndFrame();
}

TEST(RenderFrame, CamerasRenderInDepthOrderAndShareOneShadowMap) {
  auto r = Null();
  r->BeginFrame(640, 360);
  r->Submit(r->ShapeMesh(Shape::Box), 0, At({0, 0, 10}));
  CameraDesc a = Ahead(), b = Ahead();
  a.depth = 5;
  a.viewport = {10, 10, 50, 50};
  b.depth = -1;
  // Listed against their depth order, so the renderer must sort: b at -1 goes first, then a at 5.
  CameraDesc list[] = {a, b};
  r->RenderCameras(list);
  EXPECT_EQ(r->LastPass().viewport, (Viewport{10, 10, 50, 50}));  // the deeper camera went last
  // The first camera has already drawn the map, so this pass samples it without drawing it again;
  // hence the single shadow draw call in the stats.
  EXPECT_FALSE(r->LastPass().drawShadowMap);
  EXPECT_TRUE(r->LastPass().useShadows);
  r->EndFrame();
  EXPECT_EQ(r->Stats().cameras, 2);
  EXPECT_EQ(r->Stats().shadowDrawCalls, 1);
}

// The shadow map covers the ground a camera looks at: from the street as before, and from high above
// (flying) the buildings in the middle of the view, not a patch under a point in the air.
TEST(RenderFrame, TheShadowMapCoversTheGroundInViewFromTheStreetAndFromHighUp) {
  struct Case {
    float height, pitch;  // metres above the ground, degrees down
    const char* what;
  };
  for (Case c : {Case{3.7f, 14, "street"}, Case{60, 25, "flying"}, Case{120, 30, "flying high"}}) {
    auto r = Null();
    Environment env;
    env.shadowDistance = 45;
    CameraDesc cam;
    cam.farClip = 600;
    cam.position = Vec3(0, c.height, 0);
    cam.rotation = glm::angleAxis(glm::radians(c.pitch), Vec3(1, 0, 0));  // +Z forward, tipped down
    Vec3 f = cam.Forward();
    // The next line divides by -f.y, so the view must point downwards to meet the ground at all.
    ASSERT_LT(f.y, 0);
    // A building where the view's centre meets the ground, and one 200 m to the side, far out of view.
    Vec3 centre = cam.position + f * (c.height / -f.y);
    r->BeginFrame(640, 360);
    r->SetEnvironment(env);
    // Box and sphere are different meshes, so each would need its own shadow draw. Two boxes would
    // share a single instanced draw, and the count couldn't tell whether the far one was left out.
    r->Submit(r->ShapeMesh(Shape::Box), 0, At(centre + Vec3(0, 10, 0), Vec3(12, 20, 12)));
    r->Submit(r->ShapeMesh(Shape::Sphere), 0, At(centre + Vec3(-400, 10, 0), Vec3(12, 20, 12)));
    r->RenderCamera(cam);
    r->EndFrame();
    EXPECT_EQ(r->Stats().shadowDrawCalls, 1) << c.what;  // the one in view casts; the far one is left out
  }
}

TEST(RenderFrame, LimbsSpanTheirJointsWithRoundEnds) {
  auto r = Null();
  r->BeginFrame(640, 360);
  Vec3 a(0, 1, 10), b(0.5f, 2, 10.5f);
  r->SubmitLimb(a, b, 0.1f, 0);
  CameraDesc cam = Ahead();
  cam.shadows = false;
  r->RenderCamera(cam);
  const CameraPass& p = r->LastPass();
  ASSERT_EQ(p.opaque.size(), 2u);  // cylinder and ends
  // Three items in two batches: the cylinder alone, and the two round ends instanced together. The
  // loop below finds the cylinder by its count of 1.
  EXPECT_EQ(r->Stats().itemsDrawn, 3);
  for (const Batch& bt : p.opaque) {
    const InstanceData& in = p.instances[bt.first];
    Mat4 m(in.m0, in.m1, in.m2, in.m3);
    if (bt.count == 1) {  // the cylinder runs from y = 0 to 1 in its own space
      EXPECT_NEAR(glm::distance(Vec3(m * Vec4(0, 0, 0, 1)), a), 0, 1e-5f);
      EXPECT_NEAR(glm::distance(Vec3(m * Vec4(0, 1, 0, 1)), b), 0, 1e-5f);
      // The x and z columns carry the radius, while the y column carries the limb from a to b.
      EXPECT_NEAR(glm::length(Vec3(m[0])), 0.1f, 1e-5f);
      EXPECT_NEAR(glm::length(Vec3(m[2])), 0.1f, 1e-5f);
      EXPECT_GT(glm::determinant(Mat4(m)), 0);  // not mirrored: faces stay outward
    }
  }
  r->EndFrame();
  // A stickman is sixteen limbs, a ball per joint and a head: three instanced draws however many
  // stickmen share the material.
  r->BeginFrame(640, 360);
  Vec3 j[stickman::kJointCount];
  for (int i = 0; i < 4; ++i) {
    stickman::WalkPose({float(i) - 2, 0, 8}, 180, 0.5f, j);
    stickman::Submit(*r, j, {});
  }
  r->RenderCamera(cam);
  // The item count grows with the stickmen while the batches stay at three. It also shows that
  // BeginFrame starts afresh, as the three items of the earlier frame aren't included.
  EXPECT_EQ(r->Stats().itemsDrawn, 4 * (stickman::kLimbCount + stickman::kJointCount));
  EXPECT_EQ(r->LastPass().opaque.size(), 3u);
  r->EndFrame();
}

TEST(RenderFrame, LinesBecomeCameraFacingRibbons) {
  auto r = Null();
  r->BeginFrame(640, 360);
  Vec3 one[] = {{0, 0, 5}};
  r->SubmitLine(one, 0.2f, Color::Red());  // too short: ignored
  Vec3 pts[] = {{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}};
  r->SubmitLine(pts, 0.2f, Color::Red());
  r->SubmitLine(pts, 0.2f, Color::Red(), 1u << 4);  // not in the mask
  CameraDesc cam = Ahead();
  cam.cullingMask = 1;
  r->RenderCamera(cam);
  const CameraPass& p = r->LastPass();
  ASSERT_EQ(p.lineTriangles.size(), 12u);  // two segments, two triangles each
  for (const LineVertex& v : p.lineTriangles) {
    // The line runs along X and the view along Z, so the ribbon can widen only along Y, and its z
    // stays at 5.
    EXPECT_NEAR(std::fabs(v.position.y), 0.1f, 1e-4f);  // half the width above and below, facing the camera
    EXPECT_NEAR(v.position.z, 5, 1e-4f);
    EXPECT_EQ(v.colour, PackColor(Color::Red()));
  }
  // Of three calls, the single point has no segment and the masked line isn't drawn, so one
  // remains.
  EXPECT_EQ(r->Stats().lines, 1);
  r->EndFrame();
}

TEST(RenderFrame, EffectsSortByKindAndBlend) {
  auto r = Null();
  r->BeginFrame(640, 360);
  // One descriptor is reused, so every field keeps its last value until it is set again: the spark
  // is still at z = 5, and the sphere still has additive set.
  EffectDesc e;
  e.position = {0, 0, 10};
  e.kind = EffectKind::Soft;
  r->SubmitEffect(e);
  e.position = {0, 0, 20};
  r->SubmitEffect(e);
  e.kind = EffectKind::Footprint;
  e.position = {0, 0, 5};
  r->SubmitEffect(e);
  e.kind = EffectKind::Spark;
  e.additive = true;
  r->SubmitEffect(e);
  e.alpha = 0;  // faded out: nothing to draw
  r->SubmitEffect(e);
  e.alpha = 1;
  e.kind = EffectKind::Sphere;
  e.size = 2;
  r->SubmitEffect(e);
  CameraDesc cam = Ahead();
  cam.shadows = false;
  r->RenderCamera(cam);
  const CameraPass& p = r->LastPass();
  // Two soft effects and the footprint, sorted from far to near across kinds: z = 20, 10, 5.
  ASSERT_EQ(p.alphaEffects.size(), 3u);
  EXPECT_FLOAT_EQ(p.alphaEffects[0].positionSize.z, 20);  // far first
  EXPECT_FLOAT_EQ(p.alphaEffects[2].params.z, 1);         // the footprint lies on the ground
  EXPECT_EQ(p.additiveEffects.size(), 1u);
  ASSERT_EQ(p.transparent.size(), 1u);  // the sphere is a see-through mesh
  // The size of 2 acts as a radius: the unit sphere has a radius of 0.5, so it must be scaled by
  // 4.
  EXPECT_NEAR(glm::length(Vec3(p.instances[p.transparent[0].first].m0)), 4.0f, 1e-5f);
  r->EndFrame();
}

TEST(RenderFrame, BadSubmissionsAreLoggedNotDrawn) {
  auto r = Null();
  r->BeginFrame(640, 360);
  r->Submit(4242, 0, At({0, 0, 10}));
  r->Submit(r->ShapeMesh(Shape::Box), 999, At({0, 0, 10}));  // unknown material: default
  r->RenderCamera(Ahead());
  r->EndFrame();
  EXPECT_TRUE(logsink::Contains("no mesh 4242"));
  EXPECT_TRUE(logsink::Contains("no material 999"));
  // An unknown mesh leaves nothing to draw, so that item is dropped; an unknown material still has
  // a fallback, so that box is drawn.
  EXPECT_EQ(r->Stats().itemsDrawn, 1);
  // A camera outside a frame is ignored, a screenshot without GL fails with a reason.
  r->RenderCamera(Ahead());
  std::string why;
  EXPECT_FALSE(r->SaveScreenshot("never.png", &why));
  EXPECT_NE(why.find("no GL"), std::string::npos);
  EXPECT_FALSE(std::ifstream("never.png").good());
}

TEST(RenderFrame, SampleCityIsExactAndDeterministic) {
  auto r = Null();
  PaletteMaterials p = CreatePaletteMaterials(*r);
  EXPECT_EQ(r->FindMaterial("Character"), p.character);
  // Two builds with the same arguments must place every item identically, so the models are
  // compared exactly, without a tolerance.
  SampleCity a = BuildSampleCity(*r, p, 2000, 7), b = BuildSampleCity(*r, p, 2000, 7);
  ASSERT_EQ(a.items.size(), 2000u);
  for (size_t i = 0; i < a.items.size(); ++i) ASSERT_EQ(a.items[i].model, b.items[i].model);
  EXPECT_EQ(BuildSampleCity(*r, p, 1, 7).items.size(), 1u);
}

// ---- pictures ----

TEST(RenderPng, WritesReadableFilesAndRefusesBadPaths) {
  const int w = 3, h = 2;
  uint8_t px[w * h * 4];
  // Red rises from 0 to 200 while green falls from 255 to 55, so no two pixels match and flipped
  // rows or swapped channels would show up.
  for (int i = 0; i < w * h; ++i) {
    px[i * 4 + 0] = uint8_t(i * 40);
    px[i * 4 + 1] = uint8_t(255 - i * 40);
    px[i * 4 + 2] = 7;
    px[i * 4 + 3] = 255;
  }
  // The process id keeps test processes running at the same time from overwriting or deleting each
  // other's file.
  std::string path = std::string(VZ_BINARY_DIR) + "/render_png_test-" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(WritePng(path, w, h, px));
  int rw, rh, n;
  // Asks for four channels whatever the file holds, so the buffer has the same layout as px and
  // can be compared byte for byte.
  uint8_t* back = stbi_load(path.c_str(), &rw, &rh, &n, 4);
  ASSERT_TRUE(back);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(0, std::memcmp(back, px, sizeof px));
  stbi_image_free(back);
  std::remove(path.c_str());
  // The remaining calls are meant to fail, so their log output is kept off stderr.
  logsink::SetStderr(false);
  std::string why;
  EXPECT_FALSE(WritePng(std::string(VZ_BINARY_DIR) + "/no/such/folder/x.png", w, h, px, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(WritePng(path, 0, 0, px, &why));
}

}  // namespace
