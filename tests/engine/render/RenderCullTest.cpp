// Culling of kept objects through the spatial grid, the incremental sort, and the stickmen's levels of
// detail and view tests, on the stubbed renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/IncrementalSort.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/StickmanRenderer.h"

using namespace vz;
using namespace vz::gfx;

namespace {

// Checks which objects get drawn, in what order they are sorted and how much detail a figure
// receives, by building small scenes on the Null backend and reading counters. A frame runs from
// BeginFrame through submission and RenderCamera to EndFrame, and the tests compare Stats or
// LastPass with a known count or with a second renderer. Kept objects are created once and outlive
// frames, while submitted items are handed over again for each frame. Figures sent through
// SubmitSeen need SetViews first, because the declared views decide what is submitted.
std::unique_ptr<Renderer> Null() {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  return Renderer::Create(Backend::Null);
}

// The scale applies first and the translation last, so p is the centre of the box and s its full
// size: At({40, 0, 10}, {120, 1, 1}) spans x from -20 to 100.
Mat4 At(const Vec3& p, const Vec3& s = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), p), s); }

DrawItem Box(const Renderer& r, const Mat4& model, uint32_t layer = 1) {
  DrawItem d;
  d.mesh = r.ShapeMesh(Shape::Box);
  d.model = model;
  d.layerMask = layer;
  return d;
}

// A camera at the origin looking along +Z, 500 m deep.
CameraDesc Ahead() {
  CameraDesc c;
  c.farClip = 500;
  // With no shadow pass, the counters describe the camera's own culling alone.
  c.shadows = false;
  return c;
}

// Runs one whole frame and returns its count. The counters stay readable after EndFrame, so
// callers can go on to check itemsSubmitted for the same frame.
int DrawnBy(Renderer& r, const CameraDesc& cam) {
  r.BeginFrame(1280, 720);
  r.RenderCamera(cam);
  r.EndFrame();
  return r.Stats().itemsDrawn;
}

// ---- kept objects ----

TEST(RenderKept, AnObjectIsDrawnExactlyWhenTheCameraCanSeeIt) {
  struct Case {
    const char* what;
    Vec3 at, size;
    uint32_t layer;
    bool drawn;
  };
  // Objects are judged by their extent, not their centre. The 600 m slab centred at z = -200
  // reaches from -500 to 100, so part of it lies ahead of the camera and it must be drawn,
  // although a lookup by centre alone would miss it.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {1, 1, 1}, 1, true},
      {"behind", {0, 0, -10}, {1, 1, 1}, 1, false},
      {"far to the side", {300, 0, 10}, {1, 1, 1}, 1, false},
      {"past the far plane", {0, 0, 600}, {1, 1, 1}, 1, false},
      {"far ahead, in another cell", {0, 0, 450}, {1, 1, 1}, 1, true},
      {"a layer the camera leaves out", {0, 0, 10}, {1, 1, 1}, 1u << 3, false},
      {"larger than a cell, centred behind", {0, 0, -200}, {600, 1, 600}, 1, true},
      {"long and thin, reaching into view from the side", {40, 0, 10}, {120, 1, 1}, 1, true},
      {"just outside the left edge", {-20, 0, 10}, {1, 1, 1}, 1, false},
      {"a thousand km off (the grid grows)", {1e6f, 0, 1e6f}, {1, 1, 1}, 1, false},
  };
  for (const Case& c : cases) {
    // A fresh renderer per case keeps exactly one object in the grid, so the drawn count can only
    // be 0 or 1.
    auto r = Null();
    ObjectId id = r->CreateObject(Box(*r, At(c.at, c.size), c.layer));
    ASSERT_NE(id, 0u) << c.what;
    CameraDesc cam = Ahead();
    // Bit 3 is the one layer left out; the other cases sit on layer 1, which is bit 0, and pass
    // the mask.
    cam.cullingMask = ~(1u << 3);
    EXPECT_EQ(DrawnBy(*r, cam), c.drawn ? 1 : 0) << c.what;
    // A kept object counts as submitted even when it is culled, which shows that it was considered
    // and not lost.
    EXPECT_EQ(r->Stats().itemsSubmitted, 1) << c.what;
  }
}

// Walks one object through near, behind, far and off-grid places while a second stays put, so each
// count shows both that the moved one left its old cell and that the still one was not disturbed.
TEST(RenderKept, AMovedObjectIsFoundAtItsNewPlaceAndADestroyedOneIsGone) {
  auto r = Null();
  ObjectId keep = r->CreateObject(Box(*r, At({0, 0, 10})));
  ObjectId other = r->CreateObject(Box(*r, At({2, 0, 12})));
  EXPECT_EQ(DrawnBy(*r, Ahead()), 2);
  ASSERT_TRUE(r->UpdateObject(keep, Box(*r, At({0, 0, -50}))));  // behind the camera, another cell
  EXPECT_EQ(DrawnBy(*r, Ahead()), 1);
  ASSERT_TRUE(r->UpdateObject(keep, Box(*r, At({5, 2, 300}))));  // far ahead
  EXPECT_EQ(DrawnBy(*r, Ahead()), 2);
  // The sum 300 + 12 = 312 holds whichever of the two instances comes first, so the check does not
  // depend on draw order.
  EXPECT_NEAR(r->LastPass().instances[0].m3.z + r->LastPass().instances[1].m3.z, 312.0f, 1e-3f);
  ASSERT_TRUE(r->UpdateObject(keep, Box(*r, At({90000, 0, 90000}))));  // off the grid: it grows
  // This camera stands 20 m short of the moved object and looks along +Z, so the object left near
  // the origin is behind it and the count of 1 can only be the moved one.
  CameraDesc there = CameraDesc::LookAt({90000, 5, 89980}, {90000, 0, 90000});
  EXPECT_EQ(DrawnBy(*r, there), 1);
  EXPECT_EQ(DrawnBy(*r, Ahead()), 1) << "the other object survives the grid growing";
  r->DestroyObject(keep);
  EXPECT_EQ(DrawnBy(*r, there), 0);
  EXPECT_FALSE(r->UpdateObject(keep, Box(*r, At({0, 0, 10})))) << "a destroyed object's id stays dead";
  ObjectId again = r->CreateObject(Box(*r, At({0, 0, 10})));
  EXPECT_NE(again, keep) << "a reused slot gets a new id";
  r->DestroyObject(keep);  // the old id must not take the new object away
  EXPECT_EQ(DrawnBy(*r, Ahead()), 2);
  EXPECT_EQ(r->ObjectCount(), 2u);
  (void)other;
}

// The grid must give what testing every object alone gives, for the camera and for the shadow map,
// while visiting far fewer of them.
TEST(RenderKept, TheGridDrawsWhatPerItemCullingDraws) {
  // The fixed seed gives the same city on each run of a build, so a mismatch can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-350, 350), size(0.5f, 30), height(2, 60);
  std::vector<DrawItem> city;
  auto probe = Null();
  for (int i = 0; i < 3000; ++i) {
    Vec3 s(size(rng), height(rng), size(rng));
    // Raising the centre by half the height stands the box on y = 0: a 20 m building is centred at
    // 10. The items are made with the probe's mesh handles and then given to two other renderers,
    // so the handles must mean the same shape in all of them.
    city.push_back(Box(*probe, At({pos(rng), s.y * 0.5f, pos(rng)}, s)));
  }
  city.push_back(Box(*probe, At({0, -0.5f, 0}, {724, 1, 724})));  // the ground, larger than any cell
  struct View {
    const char* what;
    CameraDesc cam;
    // A divisor, not a percentage. With 3001 items, 1 demands fewer than 3001 tests, 2 fewer than
    // 1500 and 8 fewer than 375.
    int testedShare;  // at most this share of the city is tested one by one (camera and shadow map)
  };
  CameraDesc street = CameraDesc::LookAt({10, 1.8f, -40}, {10, 1.5f, 0});
  street.farClip = 1000;
  street.hasFocus = true;
  street.focus = {10, 0, -35};
  CameraDesc high = CameraDesc::LookAt({0, 120, -300}, {0, 0, 0});
  high.farClip = 1000;
  CameraDesc narrow = CameraDesc::LookAt({-300, 2, -300}, {300, 2, 300});
  narrow.fieldOfView = 20;
  narrow.farClip = 400;
  CameraDesc map;
  map.projection = Projection::Orthographic;
  map.orthographicSize = 40;
  // Building heights stay within 60 m, so a camera at y = 60 looking down has no roof above it,
  // and the 200 m far plane reaches past the ground.
  map.position = {30, 60, 30};
  map.rotation = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
  map.farClip = 200;
  map.shadows = false;
  const View views[] = {{"street", street, 1}, {"high over the city", high, 1}, {"narrow lens", narrow, 2}, {"the map", map, 8}};
  auto kept = Null(), each = Null();
  // The kept renderer receives the city once, before the views, and must answer all of them from
  // the same grid.
  for (const DrawItem& d : city) ASSERT_NE(kept->CreateObject(d), 0u);
  for (const View& v : views) {
    kept->BeginFrame(1280, 720);
    kept->RenderCamera(v.cam);
    kept->EndFrame();
    each->BeginFrame(1280, 720);
    // The reference path: the same items are submitted singly in each frame, so no grid of kept
    // objects takes part.
    for (const DrawItem& d : city) each->Submit(d);
    each->RenderCamera(v.cam);
    each->EndFrame();
    const FrameStats &a = kept->Stats(), &b = each->Stats();
    // Equal item counts alone could hide a wrong shadow pass or different batching, so triangles
    // and draw calls have to agree as well.
    EXPECT_EQ(a.itemsDrawn, b.itemsDrawn) << v.what;
    EXPECT_EQ(a.triangles, b.triangles) << v.what << " (the shadow map's casters included)";
    EXPECT_EQ(a.drawCalls, b.drawCalls) << v.what;
    EXPECT_LT(a.objectsTested, int(city.size()) / v.testedShare) << v.what << ": only the cells in view are visited";
  }
}

// ---- the incremental sort ----

TEST(RenderSort, IncrementalSortGivesTheFullSortsOrderFrameAfterFrame) {
  struct Case {
    const char* what;
    int count;
    float keyDrift;  // share of entries whose key changes each frame
    float churn;     // share of entries replaced each frame
    bool shuffleEvery10;
  };
  const Case cases[] = {
      {"a still view", 500, 0.0f, 0.0f, false},
      {"a slowly turning view", 500, 0.2f, 0.0f, false},
      {"things coming and going", 400, 0.1f, 0.1f, false},
      {"a cut every ten frames", 300, 0.3f, 0.05f, true},
      {"many equal keys", 600, 0.5f, 0.02f, false},
      {"empty and tiny", 1, 1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(0, 1);
    // The label itself switches this mode on, so renaming the case in the table would silently
    // turn it into one with widely spread keys.
    bool equalKeys = std::string(c.what) == "many equal keys";
    std::vector<IncrementalSort::Entry> live;
    // Ids are never reused within a case, so a replaced entry is new to the sorter even if its key
    // happens to repeat.
    uint32_t nextId = 0;
    auto key = [&]() -> uint64_t { return equalKeys ? uint64_t(rng() % 8) : uint64_t(rng() % 100000); };
    for (int i = 0; i < c.count; ++i) live.emplace_back(key(), nextId++);
    // Lives outside the frame loop because it carries its knowledge of the previous frame into the
    // next one.
    IncrementalSort sorter;
    for (int frame = 0; frame < 40; ++frame) {
      for (auto& e : live) {
        // A drift adds 0 to 199 to a key drawn from 0 to 99999, so an entry moves only a little
        // and last frame's order stays nearly right. With equal keys it picks one of the 8 values
        // again.
        if (u(rng) < c.keyDrift) e.first = equalKeys ? uint64_t(rng() % 8) : e.first + rng() % 200;
        if (u(rng) < c.churn) e = {key(), nextId++};
        // Frames 9, 19, 29 and 39 give each entry a new key, like a camera cut, which leaves last
        // frame's order useless.
        if (c.shuffleEvery10 && frame % 10 == 9) e.first = key();
      }
      // From frame 20 on the single-entry case sorts an empty list, right after a frame that had
      // one entry.
      if (frame == 20 && c.count == 1) live.clear();
      std::vector<IncrementalSort::Entry> frameEntries = live, expected = live;
      // Entries arrive in random order, even in the still view, so the sorter cannot lean on their
      // positions in the input. Entries with the same key are mixed too, and the exact comparison
      // below holds only if Less also orders them by id.
      std::shuffle(frameEntries.begin(), frameEntries.end(), rng);
      std::sort(expected.begin(), expected.end(), IncrementalSort::Less);
      sorter.Sort(frameEntries);
      ASSERT_EQ(frameEntries, expected) << c.what << ", frame " << frame;
    }
    // Looks at the last frame only; the first has no earlier order to build on and may well need a
    // full sort.
    if (c.keyDrift == 0 && c.churn == 0) {
      EXPECT_FALSE(sorter.lastWasFull()) << c.what << ": a still view sorts nothing anew";
    }
  }
}

// ---- stickmen: levels of detail and views ----

struct Figure {
  Vec3 joints[stickman::kJointCount];
  explicit Figure(const Vec3& at) { stickman::WalkPose(at, 0, 0.4f, joints); }
};

// Items a stickman submits with its hips at that distance ahead of a 60-degree camera.
int ItemsAt(Renderer& r, float distance, int viewHeight = 720, float fov = 60) {
  CameraDesc cam = Ahead();
  cam.fieldOfView = fov;
  Figure f({0, -0.95f, distance});  // hips level with the camera
  // Keeps the view at 16:9, so 720 gives 1280 across and 1080 gives 1920, and only the height and
  // lens differ between cases.
  r.BeginFrame(viewHeight * 16 / 9, viewHeight);
  CameraDesc views[] = {cam};
  // Must come before SubmitSeen, which picks the level of detail from the declared views.
  r.SetViews(views);
  stickman::SubmitSeen(r, f.joints, stickman::Style{});
  int n = r.Stats().itemsSubmitted;
  r.RenderCamera(cam);
  r.EndFrame();
  return n;
}

TEST(RenderStickman, LevelOfDetailSwitchesAtItsDistancesOnScreenSize) {
  // Near draws the limbs and one item per joint. Middle drops the joint balls but keeps the head,
  // hence the + 1, and far also cuts the limbs down to kFarLimbs.
  const int near = stickman::kLimbCount + stickman::kJointCount, middle = stickman::kLimbCount + 1,
            far = int(std::size(stickman::kFarLimbs)) + 1;
  struct Case {
    const char* what;
    float distance;
    int viewHeight;
    float fov;
    int items;
  };
  // Detail follows size on screen, not plain distance. At 1080 lines a figure appears 1.5 times as
  // tall, so 1.4 times the middle distance looks like 0.93 of it. A 30-degree lens enlarges about
  // 2.15 times (tan 30 / tan 15), so 1.5 times the far distance looks like 0.70 of it.
  const Case cases[] = {
      {"at play distance", 8, 720, 60, near},
      {"just inside the middle switch", stickman::kMiddleDistance - 0.1f, 720, 60, near},
      {"just past it", stickman::kMiddleDistance + 0.1f, 720, 60, middle},
      {"just inside the far switch", stickman::kFarDistance - 0.1f, 720, 60, middle},
      {"just past it", stickman::kFarDistance + 0.1f, 720, 60, far},
      {"a taller view keeps detail further", stickman::kMiddleDistance * 1.4f, 1080, 60, near},
      {"a narrow lens keeps detail further", stickman::kFarDistance * 1.5f, 720, 30, middle},
  };
  for (const Case& c : cases) {
    auto r = Null();
    EXPECT_EQ(ItemsAt(*r, c.distance, c.viewHeight, c.fov), c.items) << c.what << " (" << c.distance << " m)";
  }
}

TEST(RenderStickman, AFigureNoViewSeesSubmitsNothingAndOneJustOutsideOnlyItsShadow) {
  auto r = Null();
  Environment env;
  env.sunDirection = glm::normalize(Vec3(1, -1, 0));  // shadows fall towards +X
  CameraDesc cam = CameraDesc::LookAt({0, 2, 0}, {0, 1, 20});
  cam.hasFocus = true;
  cam.focus = {0, 0, 10};
  cam.farClip = 300;
  struct Case {
    const char* what;
    Vec3 at;
    int submitted;
    bool shadowCast;
  };
  // The camera's view at z = 10 spans about x = -10.3 .. 10.3.
  const Case cases[] = {
      {"in view", {0, 0, 10}, stickman::kLimbCount + stickman::kJointCount, true},
      {"behind the camera, far from the sun's square", {0, 0, -200}, 0, false},
      {"left of the view, its shadow falling into it", {-12.5f, 0, 10}, int(std::size(stickman::kFarLimbs)) + 1, true},
      {"right of the view, its shadow falling away", {14, 0, 10}, 0, false},
  };
  for (const Case& c : cases) {
    r->BeginFrame(1280, 720);
    // The sun has to be known before SubmitSeen, since a figure out of view is still submitted
    // when its shadow can fall into the picture.
    r->SetEnvironment(env);
    CameraDesc views[] = {cam};
    r->SetViews(views);
    Figure f(c.at);
    stickman::SubmitSeen(*r, f.joints, stickman::Style{});
    EXPECT_EQ(r->Stats().itemsSubmitted, c.submitted) << c.what;
    r->RenderCamera(cam);
    r->EndFrame();
    if (c.submitted && !c.shadowCast) continue;
    // A figure that only casts a shadow is submitted, in its far form, but the camera pass draws
    // none of it; its work shows up in shadowDrawCalls instead.
    EXPECT_EQ(r->Stats().itemsDrawn, c.submitted == stickman::kLimbCount + stickman::kJointCount ? c.submitted : 0) << c.what;
    EXPECT_EQ(r->Stats().shadowDrawCalls > 0, c.shadowCast) << c.what;
  }
}

// A figure near the main camera has its joint balls there, but the map camera, which shows it a few
// pixels tall, leaves them out.
TEST(RenderStickman, TheMapLeavesOutTheJointBallsItShowsTooSmall) {
  auto r = Null();
  CameraDesc cam = Ahead();
  CameraDesc map;
  map.projection = Projection::Orthographic;
  map.orthographicSize = 40;
  map.position = {0, 60, 8};
  map.rotation = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
  map.farClip = 200;
  map.viewport = {900, 400, 300, 300};
  map.shadows = false;
  Figure f({0, -0.95f, 8});
  r->BeginFrame(1280, 720);
  // Both views are declared, so the near camera's need for full detail puts the balls in the
  // frame, and the map has to leave them out when it renders.
  CameraDesc views[] = {cam, map};
  r->SetViews(views);
  stickman::SubmitSeen(*r, f.joints, stickman::Style{});
  auto balls = [&] {
    uint32_t n = 0;
    // Counts instances, not batches, in the latest pass, so it must be called right after the
    // RenderCamera in question. The 0.065 has to match the default Style's joint size, or the
    // count would be zero.
    for (const Batch& b : r->LastPass().opaque) n += b.mesh == r->BallMesh(0.065f) ? b.count : 0;
    return n;
  };
  r->RenderCamera(cam);
  // One less than the joint count, because the head is a ball of another size.
  EXPECT_EQ(balls(), uint32_t(stickman::kJointCount - 1));
  r->RenderCamera(map);
  EXPECT_EQ(balls(), 0u);
  EXPECT_EQ(r->LastPass().opaque.size(), 2u) << "the map still draws the limbs and the head";
  r->EndFrame();
  // A frame that declared no views asked for everything: the map draws the balls too.
  r->BeginFrame(1280, 720);
  stickman::Submit(*r, f.joints, stickman::Style{});
  r->RenderCamera(map);
  EXPECT_EQ(balls(), uint32_t(stickman::kJointCount - 1));
  r->EndFrame();
}

// The component asks before reading any joint: a figure out of every view adds nothing to the frame.
TEST(RenderStickman, TheComponentOutOfViewSubmitsNothing) {
  logsink::SetStderr(false);
  platform::SetScreenSize(1280, 720);
  World world;
  RenderSystem* system = gfx::Install(world);
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 2, 0});
  camGo->AddComponent<Camera>();  // looks along +Z
  GameObject* man = GameObject::Create("Enemy");
  Vec3 pose[stickman::kJointCount];
  stickman::WalkPose({0, 0, 0}, 0, 0.3f, pose);
  // The parent still stands at the origin, so the pose's world positions serve as local ones and
  // moving the parent later carries the whole figure.
  for (int i = 0; i < stickman::kJointCount; ++i)
    GameObject::Create(stickman::JointName(i), man->transform())->transform()->SetLocalPosition(pose[i]);
  man->AddComponent<StickmanRenderer>();
  // One Tick renders one frame, so the returned count belongs to the position just set.
  auto frame = [&](const Vec3& at) {
    man->transform()->SetPosition(at);
    world.Tick(1.0f / 60.0f);
    return system->stats().itemsSubmitted;
  };
  EXPECT_EQ(frame({0, 0, 6}), stickman::kLimbCount + stickman::kJointCount);
  EXPECT_EQ(frame({0, 0, -30}), 0) << "behind the camera, no sun: nothing";
  // The expected count holds only while 45 m lies between kMiddleDistance and kFarDistance.
  EXPECT_EQ(frame({0, 0, 45}), stickman::kLimbCount + 1) << "further off: no joint balls";
}

}  // namespace
