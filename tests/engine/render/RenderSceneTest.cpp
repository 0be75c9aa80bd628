// The render components and world system on a stubbed renderer: what a scene frame draws, cameras and
// their conversions, effects, lines, stickmen, lights and the environment.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Effect.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StickmanRenderer.h"

using namespace vz;

namespace {

// Each test gets a fresh fixture, so its own World and the render system that gfx::Install returns
// for it. The helpers place cameras and boxes as game objects, Frame ticks the world once, and the
// tests then read the result from the system's stats, its renderer's last pass and its
// environment.
class RenderScene : public ::testing::Test {
 protected:
  // The size is fixed because tests calculate with it: 640 as half the width, 16:9 for the view
  // planes. The capture is cleared so that a later logsink::Contains answers for this test alone.
  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    platform::SetScreenSize(1280, 720);
    system = gfx::Install(world);
  }

  // The rotation comes from lookAt - at, so the two points must differ. Cameras looking down pass
  // a tiny z in lookAt, which keeps the direction off the exact vertical.
  Camera* AddCamera(const Vec3& at, const Vec3& lookAt, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->tag = tag;
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(LookRotation(lookAt - at));
    return go->AddComponent<Camera>();
  }

  // The position is set after parenting and in world space, so `at` means the same with or without
  // a parent.
  MeshRenderer* AddBox(const Vec3& at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create("Box", parent);
    go->transform()->SetPosition(at);
    return go->AddComponent<MeshRenderer>();
  }

  // Returns a reference rather than a snapshot, so check the numbers of one frame before asking
  // for the next.
  const gfx::FrameStats& Frame() {
    world.Tick(1.0f / 60.0f);
    return system->stats();
  }

  World world;
  // Set in SetUp from Install; the fixture doesn't delete it.
  gfx::RenderSystem* system = nullptr;
};

TEST_F(RenderScene, DrawsEnabledRenderersOnActiveObjectsAtTheirWorldPose) {
  AddCamera({0, 2, -10}, {0, 0, 0});
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({5, 0, 0});
  AddBox({0, 0, 0});
  MeshRenderer* child = AddBox({6, 1, 0}, parent->transform());  // world position
  MeshRenderer* off = AddBox({1, 0, 0});
  off->SetEnabled(false);
  GameObject* hiddenParent = GameObject::Create("Hidden");
  AddBox({-1, 0, 0}, hiddenParent->transform());
  hiddenParent->SetActive(false);
  const gfx::FrameStats& s = Frame();
  // The free box and the child count. The disabled renderer and the box under the inactive parent
  // don't, though that box is itself never switched off.
  EXPECT_EQ(s.itemsSubmitted, 2);
  EXPECT_EQ(s.cameras, 1);

  // Moving the parent moves the child's box; re-enabling brings a renderer back.
  parent->transform()->SetPosition({0, 0, 0});
  off->SetEnabled(true);
  Frame();
  EXPECT_EQ(system->stats().itemsSubmitted, 3);
  const gfx::CameraPass& pass = system->renderer().LastPass();
  bool found = false;
  // m3 is the translation column. The child was placed at world (6,1,0) under a parent at (5,0,0),
  // an offset of (1,1,0), so with the parent at the origin it must be drawn at (1,1,0). The search
  // makes no assumption about instance order.
  for (const gfx::InstanceData& in : pass.instances) found |= glm::distance(Vec3(in.m3), Vec3(1, 1, 0)) < 1e-4f;
  EXPECT_TRUE(found) << "the child follows its parent";
  (void)child;

  DestroyImmediate(off->gameObject());
  // The destroyed box is gone from the very next frame, leaving the free box and the child.
  EXPECT_EQ(Frame().itemsSubmitted, 2);
}

TEST_F(RenderScene, MeshRendererLooksShareMaterialsAndMapToThePipeline) {
  AddCamera({0, 5, -20}, {0, 0, 0});
  // Without a Light the frame's sun has intensity 0, and this test also looks at the shadow
  // batches.
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(LookRotation(Vec3(0.3f, -1, 0.2f)));
  const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 30; ++i) {
    // Ten columns by three rows: i = 17 gives x = 2, z = 1 and the third colour. Neighbours differ
    // in colour, yet all thirty must end up in one batch.
    MeshRenderer* m = AddBox({float(i % 10) - 5, 0, float(i / 10)});
    m->color = colours[i % 3];
    m->windows = true;
    m->size = {1, 3, 1};
  }
  MeshRenderer* glass = AddBox({0, 2, 0});
  // An alpha below 1 is what moves this box from the opaque list to the transparent one.
  glass->alpha = 0.4f;
  MeshRenderer* ball = AddBox({2, 2, 0});
  ball->mesh = gfx::Shape::Sphere;
  ball->castShadows = false;
  Frame();
  const gfx::CameraPass& pass = system->renderer().LastPass();
  ASSERT_EQ(pass.transparent.size(), 1u);
  EXPECT_EQ(pass.opaque.size(), 2u);  // thirty coloured boxes in one draw, the sphere in another
  const gfx::Material* m = system->renderer().GetMaterial(pass.transparent[0].material);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->blend, gfx::BlendMode::Alpha);
  // `first` is the batch's start in pass.instances. The alpha is carried by the instance's tint,
  // so it's read there and not from the material.
  EXPECT_FLOAT_EQ(pass.instances[pass.transparent[0].first].tint.w, 0.4f);
  EXPECT_EQ(pass.shadow.size(), 1u);  // boxes cast; the sphere and the glass do not
  EXPECT_EQ(pass.shadow[0].count, 30u);
  for (const gfx::Batch& b : pass.opaque) {
    // Picks the boxes by count, since the order of the two opaque batches isn't part of the test.
    // The length of column m1 is the scale along y, here size.y = 3.
    if (b.count == 30) {
      EXPECT_FLOAT_EQ(glm::length(Vec3(pass.instances[b.first].m1)), 3.0f);  // size scales
    }
  }
}

// Covers which cameras run, in what order and over which part of the screen. LastPass belongs to
// the camera drawn last, so the viewport check also depends on the depth order.
TEST_F(RenderScene, CamerasRenderInDepthOrderIntoTheirRectangles) {
  Camera* main = AddCamera({0, 2, -10}, {0, 0, 0});
  Camera* map = AddCamera({0, 50, 0}, {0, 0, 0.01f}, "MinimapCamera");
  map->orthographic = true;
  map->depth = 2;
  map->pixelRect = {1000, 500, 200, 200};
  // Only the bit of layer 9 is set, so the box on layer 0 is left to the main camera.
  map->cullingMask = 1 << 9;
  Camera* off = AddCamera({0, 2, 10}, {0, 0, 0}, "Untagged");
  // The highest depth of the three: if disabled cameras weren't skipped, this one would come last
  // and the checks on count and order would fail.
  off->depth = 5;
  off->SetEnabled(false);
  AddBox({0, 0, 0});
  Frame();
  ASSERT_EQ(system->lastCameras().size(), 2u);
  EXPECT_EQ(system->lastCameras()[0].get(), main);
  EXPECT_EQ(system->lastCameras()[1].get(), map);
  EXPECT_EQ(system->renderer().LastPass().viewport, (gfx::Viewport{1000, 500, 200, 200}));
  EXPECT_EQ(system->stats().itemsDrawn, 1);  // the map camera does not draw layer 0
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  // The map camera is still enabled here, but its tag is not MainCamera, so it isn't taken as a
  // substitute.
  EXPECT_EQ(Camera::main(), nullptr);
  // A normalised rect resolves against the screen.
  main->SetEnabled(true);
  // Half of 1280 by half of 720 gives the 640 by 360 viewport, starting at x = 640.
  main->rect = {0.5f, 0, 0.5f, 0.5f};
  EXPECT_EQ(main->PixelViewport(), (gfx::Viewport{640, 0, 640, 360}));
}

// Converts world points to the screen and back for both projections. The orthographic camera has
// an off-centre pixelRect, so a conversion that forgot the rectangle's origin would be caught.
TEST_F(RenderScene, ScreenViewportAndWorldPointsRoundTrip) {
  Camera* cam = AddCamera({3, 4, -10}, {0, 1, 0});
  Camera* ortho = AddCamera({0, 30, 0}, {0, 0, 0.001f}, "Untagged");
  ortho->orthographic = true;
  ortho->orthographicSize = 12;
  ortho->pixelRect = {900, 400, 300, 300};
  for (Camera* c : {cam, ortho}) {
    SCOPED_TRACE(c->orthographic ? "orthographic" : "perspective");
    for (Vec3 w : {Vec3(0, 1, 0), Vec3(2, 0.5f, 3), Vec3(-4, 2, -1)}) {
      Vec3 s = c->WorldToScreenPoint(w);
      // z carries the depth in front of the camera; ScreenToWorldPoint needs it to get back to the
      // same point rather than just the same pixel.
      EXPECT_GT(s.z, 0);
      Vec3 back = c->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, w), 0, 1e-3f) << s.x << "," << s.y << "," << s.z;
      Ray ray = c->ScreenPointToRay(s);
      // Projects w onto the ray to find the ray's nearest point. The formula holds only for a
      // direction of unit length.
      Vec3 closest = ray.origin + ray.direction * glm::dot(w - ray.origin, ray.direction);
      EXPECT_NEAR(glm::distance(closest, w), 0, 1e-3f);  // the ray through a point's pixel passes through it
      Vec3 v = c->WorldToViewportPoint(w);
      EXPECT_NEAR(glm::distance(c->ViewportToWorldPoint(v), w), 0, 1e-3f);
    }
  }
  // The centre of the screen looks straight ahead, the right edge is to the camera's right.
  Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  EXPECT_NEAR(glm::dot(centre.direction, cam->transform()->forward()), 1.0f, 1e-5f);
  Vec3 right =
      cam->WorldToScreenPoint(cam->transform()->position() + cam->transform()->forward() * 5.0f + cam->transform()->right());
  EXPECT_GT(right.x, 640);
  Vec3 orthoCentre = ortho->WorldToScreenPoint({0, 0, 0});
  // The camera hangs over the origin, so the origin falls in the middle of its rectangle: 900 +
  // 150 = 1050 and 400 + 150 = 550. The half pixel of tolerance covers the slight tilt from
  // lookAt.
  EXPECT_NEAR(orthoCentre.x, 1050, 0.5f);
  EXPECT_NEAR(orthoCentre.y, 550, 0.5f);
}

TEST_F(RenderScene, ASphereIsInViewWhenAnyOfItCanBeOnScreen) {
  // 60 degrees high on a 16:9 screen: the side planes are about 45.8 degrees off the view axis.
  Camera* cam = AddCamera({0, 0, 0}, {0, 0, 1});
  // The cases sit close to the planes. At (22, 0, 20) the centre is about 22 * 0.698 - 20 * 0.716
  // = 1.03 outside the right plane, so radius 1 is out of view and radius 2 is in.
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
    const char* what;
  } cases[] = {
      {{0, 0, 20}, 1, true, "straight ahead"},
      {{0, 0, -5}, 1, false, "behind"},
      {{0, 0, -0.5f}, 1, true, "behind but touching the near plane"},
      {{30, 0, 20}, 1, false, "far out to the right"},
      {{20, 0, 20}, 1, true, "just inside the right edge"},
      {{22, 0, 20}, 1, false, "just outside the right edge"},
      {{22, 0, 20}, 2, true, "outside by less than its radius"},
      {{0, 13, 20}, 1, false, "above the top edge"},
      {{0, 0, 1005}, 1, false, "beyond the far plane"},
  };
  for (const Case& c : cases) EXPECT_EQ(cam->SphereInView(c.centre, c.radius), c.seen) << c.what;
  // Turned round, what was behind is ahead.
  cam->transform()->SetRotation(LookRotation(Vec3(0, 0, -1)));
  EXPECT_TRUE(cam->SphereInView({0, 0, -5}, 1));
  EXPECT_FALSE(cam->SphereInView({0, 0, 20}, 1));
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // The camera now faces -z, so z = -50 is ahead. Half height 5 gives half width 5 * 16 / 9 = 8.9:
  // a sphere at x = 9 reaches in to 8, while one at y = 7 reaches only down to 6.
  EXPECT_TRUE(cam->SphereInView({9, 0, -50}, 1)) << "half width 8.9 on 16:9";
  EXPECT_FALSE(cam->SphereInView({0, 7, -50}, 1));
}

TEST_F(RenderScene, EffectGrowsFadesAndDestroysItsObject) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  GameObject* go = GameObject::Create("Puff");
  Effect* e = go->AddComponent<Effect>();
  e->lifetime = 0.5f;
  e->startSize = 1;
  e->endSize = 3;
  e->kind = gfx::EffectKind::Dust;
  // The Ref turns false once the object is destroyed, which lets the test look at it after the
  // effect has ended; the raw pointers can't be used then.
  Ref<GameObject> ref(go);
  world.Run(15, 1.0f / 60.0f);  // a quarter second
  // 15 frames are 0.25 s of a 0.5 s life, so the size is halfway from 1 to 3. One frame is about
  // 0.033 of the life, so the tolerances allow a frame more or less.
  EXPECT_NEAR(e->progress(), 0.5f, 0.05f);
  EXPECT_NEAR(e->currentSize(), 2.0f, 0.1f);
  EXPECT_NEAR(e->currentAlpha(), 0.5f, 0.05f);
  EXPECT_EQ(system->stats().effects, 1);
  // 35 frames in all, about 0.58 s, which is past the lifetime.
  world.Run(20, 1.0f / 60.0f);
  EXPECT_FALSE(ref) << "the object goes when its effect ends";
  EXPECT_EQ(system->stats().effects, 0);
}

TEST_F(RenderScene, LineRendererPointsInWorldOrLocalSpace) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  GameObject* go = GameObject::Create("Rope");
  go->transform()->SetPosition({0, 10, 0});
  LineRenderer* line = go->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {-1, 0, 0});
  line->SetPosition(2, {1, 0, 0});
  line->SetPosition(3, {9, 9, 9});  // outside: logged, ignored
  EXPECT_TRUE(logsink::Contains("SetPosition(3)"));
  EXPECT_EQ(line->positionCount(), 3);
  line->useWorldSpace = false;
  Frame();
  const gfx::CameraPass& pass = system->renderer().LastPass();
  ASSERT_FALSE(pass.lineTriangles.empty());
  // The points have y = 0 in local space, so the object's height of 10 must be added. The
  // tolerance leaves room for the line's own thickness.
  for (const gfx::LineVertex& v : pass.lineTriangles) EXPECT_NEAR(v.position.y, 10, 0.06f);
  // A single point makes no segment, so the line isn't counted at all.
  line->SetPositionCount(1);
  EXPECT_EQ(Frame().lines, 0);
}

TEST_F(RenderScene, StickmanDrawsBetweenNamedJointsAndReportsMissingOnes) {
  AddCamera({0, 1, -5}, {0, 1, 0});
  GameObject* man = GameObject::Create("Enemy");
  Vec3 pose[gfx::stickman::kJointCount];
  gfx::stickman::WalkPose({0, 0, 0}, 0, 0.3f, pose);
  // A nested skeleton, as an animated character has it.
  Transform* hips = nullptr;
  for (int i = 0; i < gfx::stickman::kJointCount; ++i) {
    // Joint 0 hangs under the man and the rest under it, so the renderer must search deeper than
    // direct children. `hips` is still null on the first round, where it isn't used.
    GameObject* j = GameObject::Create(gfx::stickman::JointName(i), i == 0 ? man->transform() : hips);
    j->transform()->SetPosition(pose[i]);
    if (i == 0) hips = j->transform();
  }
  StickmanRenderer* sr = man->AddComponent<StickmanRenderer>();
  sr->color = Color(0.86f, 0.16f, 0.16f, 1);
  Frame();
  EXPECT_EQ(sr->foundJoints(), gfx::stickman::kJointCount);
  EXPECT_EQ(system->stats().itemsSubmitted, gfx::stickman::kLimbCount + gfx::stickman::kJointCount);

  GameObject* broken = GameObject::Create("Broken");
  GameObject::Create("Hips", broken->transform());
  // Set apart from Hips so that the limb between the two has a length.
  GameObject::Create("Spine", broken->transform())->transform()->SetLocalPosition({0, 0.2f, 0});
  StickmanRenderer* partial = broken->AddComponent<StickmanRenderer>();
  Frame();
  EXPECT_EQ(partial->foundJoints(), 2);
  EXPECT_TRUE(logsink::Contains("no joint Chest"));
  // Hips and Spine: one limb and two balls more.
  EXPECT_EQ(system->stats().itemsSubmitted, gfx::stickman::kLimbCount + gfx::stickman::kJointCount + 3);
}

// Checks that scene components reach the renderer's environment: first a frame with neither
// component, then one with both.
TEST_F(RenderScene, LightAndEnvironmentSetTheFrame) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  Frame();
  EXPECT_EQ(system->renderer().environment().sunIntensity, 0) << "no Light: no sun";
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(LookRotation(Vec3(0, -1, 0.5f)));
  Light* light = sun->AddComponent<Light>();
  light->intensity = 1.3f;
  light->shadows = false;
  Environment* env = GameObject::Create("Env")->AddComponent<Environment>();
  env->fogStart = 10;
  env->fogEnd = 5;  // backwards: kept sane
  env->fogColor = Color(0.2f, 0.3f, 0.4f, 1);
  Frame();
  const gfx::Environment& e = system->renderer().environment();
  // The sun shines along the forward direction of the Light's object, compared here as a unit
  // vector.
  EXPECT_NEAR(glm::dot(e.sunDirection, glm::normalize(Vec3(0, -1, 0.5f))), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(e.sunIntensity, 1.3f);
  EXPECT_FALSE(e.shadows);
  EXPECT_EQ(e.fogColour, Color(0.2f, 0.3f, 0.4f, 1));
  // The component was given start 10 and end 5; the frame must still get an end beyond its start.
  EXPECT_GT(e.fogEnd, e.fogStart);
}

// Fields are looked up by string, so renaming a member or dropping its registration fails here and
// not at compile time. The lists are a selection; a new field doesn't have to be added.
TEST(RenderSceneRegistry, ComponentsAndTheirFieldsAreRegisteredByName) {
  struct Case {
    const TypeInfo& type;
    std::vector<const char*> fields;
  } cases[] = {
      {TypeOf<Camera>(), {"fieldOfView", "orthographic", "orthographicSize", "pixelRect", "depth", "cullingMask"}},
      {TypeOf<MeshRenderer>(), {"mesh", "size", "color", "emissive", "alpha", "windows"}},
      {TypeOf<LineRenderer>(), {"positions", "width", "color"}},
      {TypeOf<Effect>(), {"kind", "lifetime", "startSize", "endAlpha"}},
      {TypeOf<Light>(), {"color", "intensity", "shadows"}},
      {TypeOf<Environment>(), {"ambient", "fogColor", "skyTop"}},
      {TypeOf<StickmanRenderer>(), {"color", "joints"}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.type.registered) << c.type.name;
    for (const char* f : c.fields) EXPECT_TRUE(c.type.FindField(f)) << c.type.name << "." << f;
  }
  EXPECT_TRUE(TypeOf<LineRenderer>().FindOp("SetPositionCount"));
}

TEST(RenderSceneWorlds, ANewWorldReusesTheRenderersMaterials) {
  logsink::SetStderr(false);
  auto renderer = gfx::Renderer::Create(gfx::Backend::Null);
  // Each call builds a world and destroys it on return, while the renderer outside lives on.
  // Whatever the later worlds reuse must therefore be found through the renderer.
  auto frame = [&] {
    World world;
    gfx::Install(world, renderer.get());
    GameObject::Create("Box")->AddComponent<MeshRenderer>()->windows = true;
    GameObject::Create("Camera")->AddComponent<Camera>();
    world.Run(1);
  };
  frame();
  // Used as a probe after the first world has made its materials. Ids are handed out in sequence,
  // so if the next probe gets next + 1, the two worlds between them created none.
  gfx::MaterialId next = renderer->CreateMaterial({});
  frame();
  frame();
  EXPECT_EQ(renderer->CreateMaterial({}), next + 1) << "no new materials for the later worlds";
}

// The world is never passed to gfx::Install, so the MeshRenderer has no system to draw through;
// two frames must run through and leave the message in the log.
TEST(RenderSceneNoSystem, ComponentsWithoutARenderSystemLogOnceAndDoNothing) {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  World world;
  GameObject::Create("Box")->AddComponent<MeshRenderer>();
  world.Run(2);
  EXPECT_TRUE(logsink::Contains("No render system"));
}

}  // namespace
