// The minimap: viewport formula, zoom buttons and limits, following the hero, map-scaled objects, the toggle.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarCameraC.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/hud/Minimap.h"
#include "game/hud/MinimapElement.h"
#include "game/hud/MinimapOnOffC.h"
#include "game/missions/QuestManager.h"
#include "tests/game/fixtures/FreshStart.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class MinimapTest : public ::testing::Test {
 protected:
  std::unique_ptr<vz::World> world;
  Minimap* map = nullptr;
  vz::Camera* cam = nullptr;
  vz::GameObject* hero = nullptr;

  void SetUp() override {
    game_test::FreshStore();
    vz::Input::Reset();
    world = std::make_unique<vz::World>();
    vz::platform::SetScreenSize(1920, 1080);
    hero = vz::GameObject::Create("Hero");
    hero->transform()->SetPosition({40, 0, -20});
    vz::GameObject* go = vz::GameObject::Create("MinimapCamera");
    go->tag = "MinimapCamera";
    go->transform()->SetEulerAngles({90, 0, 0});
    cam = go->AddComponent<vz::Camera>();
    cam->orthographic = true;
    map = go->AddComponent<Minimap>();
    map->targets = {hero->transform()};
    map->minSize = 20;
    map->maxSize = 61;
  }
  void TearDown() override {
    world.reset();
    vz::PrefStore::Close();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // The centre of a button rectangle (top-left origin).
  static vz::Vec2 Centre(const vz::Vec4& r) { return {r.x + r.z / 2, r.y + r.w / 2}; }
  vz::Vec4 FrameRect() const {
    vz::Vec4 v = Minimap::Viewport(1920, 1080);
    return {v.x, 1080 - v.y - v.w, v.z, v.w};
  }
};

TEST(MinimapViewport, FollowsTheFormulaForEveryScreen) {
  struct Case {
    float w, h;
    vz::Vec4 want;
  };
  const Case cases[] = {{1920, 1080, {1567.8f, 603.6f, 336, 336}},
                        {1280, 720, {1045.2f, 402.4f, 224, 224}},
                        {2400, 1080, {2047.8f, 603.6f, 336, 336}},   // 20:9: the 16:9 size, at the right edge
                        {1080, 1920, {862.2f, 1481.4f, 189, 189}}};  // turned to portrait
  for (const Case& c : cases) {
    vz::Vec4 v = Minimap::Viewport(c.w, c.h);
    EXPECT_NEAR(v.x, c.want.x, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(v.y, c.want.y, 0.01f);
    EXPECT_NEAR(v.z, c.want.z, 0.01f);
    EXPECT_NEAR(v.w, c.want.w, 0.01f);
  }
}

// The frame's rim has rounded corners: the camera's square must end under the rim (its corners inside
// the rim's rounded outer edge, so no square background shows beyond it) and still fill the rim's
// opening (no gap between map and rim). The rim of the frame picture runs from 0.86 to 0.97 of half
// the frame, its outer corner rounded with a radius of 0.255.
TEST(MinimapViewport, TheCamerasSquareCornersLieUnderTheFramesRoundedRim) {
  for (vz::Vec2 screen : {vz::Vec2{1920, 1080}, vz::Vec2{2400, 1080}, vz::Vec2{1600, 1200}, vz::Vec2{1280, 720}}) {
    vz::Vec4 v = Minimap::Viewport(screen.x, screen.y), m = Minimap::MapRect(v);
    float half = v.z / 2;
    vz::Vec2 c{v.x + half, v.y + half};
    EXPECT_NEAR(m.x + m.z / 2, c.x, 0.01f) << "centred";
    EXPECT_NEAR(m.y + m.w / 2, c.y, 0.01f);
    EXPECT_NEAR(m.z, m.w, 0.01f) << "square";
    float corner = (m.z / 2) / half;  // the camera's corner, in the picture's units along each axis
    EXPECT_GT(corner, 0.86f + 0.01f) << screen.x << "x" << screen.y << ": the opening shows a gap";
    float outerCentre = 0.97f - 0.255f;
    float reach = std::sqrt(2.0f) * (corner - outerCentre);  // from the rounded corner's centre
    EXPECT_LT(reach, 0.255f - 0.01f) << screen.x << "x" << screen.y << ": the camera's corner shows outside the rim";
  }
}

// A 20:9 phone with a cut-out at each side: the map moves in by the right inset, as the HUD does.
TEST(MinimapViewport, StaysInsideACutOutsSafeArea) {
  vz::platform::SetScreenSize(2400, 1080);
  vz::platform::Settings::Set("screen.safeArea", "90,0,90,0");
  vz::Vec4 v = Minimap::Viewport(2400, 1080);
  vz::platform::Settings::Set("screen.safeArea", "");
  EXPECT_NEAR(v.x, 2047.8f - 90, 0.01f);
  EXPECT_NEAR(v.y, 603.6f, 0.01f);
  EXPECT_NEAR(v.z, 336, 0.01f);
  EXPECT_LE(v.x + v.z, 2400 - 90);
}

TEST_F(MinimapTest, StartsHalfwayBetweenTheLimitsInIntegersAndAppliesTheViewport) {
  Frames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 40) << "(20 + 61) / 2 drops the remainder";
  EXPECT_EQ(map->target.get(), hero->transform());
  // The camera fills the frame's square less the rim's share (20.5 px of its 336 at each side).
  EXPECT_NEAR(cam->pixelRect.x, 1567.8f + 20.496f, 0.01f);
  EXPECT_NEAR(cam->pixelRect.y, 603.6f + 20.496f, 0.01f);
  EXPECT_NEAR(cam->pixelRect.w, 336 - 2 * 20.496f, 0.01f);
  vz::platform::SetScreenSize(1080, 1920);
  Frames(1);
  EXPECT_NEAR(cam->pixelRect.z, 189 * Minimap::kMapShare, 0.01f) << "a rotation is followed on the next frame";
}

TEST_F(MinimapTest, ZoomButtonsStepByTwoWithinTheLimits) {
  Frames(1);
  vz::Vec4 f = FrameRect();
  vz::Vec2 plus = Centre(Minimap::PlusRect(f)), minus = Centre(Minimap::MinusRect(f));
  EXPECT_TRUE(map->Release(plus));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 38);
  cam->orthographicSize = 20;
  EXPECT_FALSE(map->Release(plus)) << "at minSize plus does nothing";
  EXPECT_FLOAT_EQ(cam->orthographicSize, 20);
  cam->orthographicSize = 61;
  EXPECT_FALSE(map->Release(minus)) << "at maxSize minus does nothing";
  cam->orthographicSize = 60;
  EXPECT_TRUE(map->Release(minus));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 62) << "one step may pass a limit that is not 2 away";
  EXPECT_FALSE(map->Release({f.x + 5, f.y + 5})) << "the map itself is no button";
  EXPECT_FLOAT_EQ(cam->orthographicSize, 62);
}

TEST_F(MinimapTest, AMouseReleaseOnPlusZoomsInOnce) {
  Frames(1);
  vz::Vec2 plus = Centre(Minimap::PlusRect(FrameRect()));
  vz::Input::QueueMouseMove(plus, {0, 0});
  vz::Input::QueueMouseButton(0, true, plus);
  Frames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 40) << "a press alone does nothing";
  vz::Input::QueueMouseButton(0, false, plus);
  Frames(1);
  world->DispatchOnGUI();  // a second pass in the same frame
  EXPECT_FLOAT_EQ(cam->orthographicSize, 38) << "one step per release";
  Frames(3);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 38);
}

TEST_F(MinimapTest, FollowsTenUnitsAboveTheHeroAndScalesItsPlanes) {
  vz::GameObject* plane = vz::GameObject::Create("DepthPlane");
  vz::GameObject* circle = vz::GameObject::Create("Circle");
  map->depthPlane = plane->transform();
  map->playerCircle = circle->transform();
  map->transform()->SetPosition({0, 10, 0});
  Frames(1);
  // k = dt × 20 = 1/3 of the way each frame.
  vz::Vec3 p = map->transform()->position();
  EXPECT_NEAR(p.x, 40.0f / 3.0f, 0.01f);
  EXPECT_NEAR(p.z, -20.0f / 3.0f, 0.01f);
  EXPECT_NEAR(p.y, 10, 0.01f);
  Frames(60);
  EXPECT_NEAR(map->transform()->position().x, 40, 0.01f);
  EXPECT_EQ(plane->transform()->localScale(), vz::Vec3(40));
  EXPECT_NEAR(circle->transform()->localScale().y, 40 / 2.25f, 1e-4f);
  EXPECT_NEAR(map->transform()->eulerAngles().x, 90, 0.01f) << "the follow never turns the camera";
}

// Flying or driving hides the hero: the map follows the form whose follow camera shows, with the
// player's marker over it and turned with it, and comes back to the hero on foot.
TEST_F(MinimapTest, FollowsTheFormThePlayerIsInWithTheMarkerOnIt) {
  vz::GameObject* circle = vz::GameObject::Create("MapArrow");
  map->playerCircle = circle->transform();
  struct Form {
    const char* name;
    vz::Vec3 at;
    float yaw;
  };
  const Form forms[] = {{"FlyingRobot", {-30, 55, 70}, 90}, {"Car", {52, 0.4f, -51}, 180}};
  std::vector<vz::CarCameraC*> follows;
  std::vector<vz::GameObject*> bodies;
  for (const Form& f : forms) {
    vz::GameObject* body = vz::GameObject::Create(f.name);
    body->transform()->SetPosition(f.at);
    body->transform()->SetEulerAngles({0, f.yaw, 0});
    vz::GameObject* camObject = vz::GameObject::Create(std::string(f.name) + "Camera");
    auto* follow = camObject->AddComponent<vz::CarCameraC>();
    follow->target = body->transform();
    camObject->SetActive(false);
    map->formCameras.push_back(follow);
    follows.push_back(follow);
    bodies.push_back(body);
  }
  Frames(90);
  EXPECT_NEAR(map->transform()->position().x, 40, 0.01f) << "on foot: the hero";
  EXPECT_NEAR(circle->transform()->position().z, -20, 0.01f);
  for (size_t i = 0; i < follows.size(); ++i) {
    hero->SetActive(false);
    follows[i]->gameObject()->SetActive(true);
    Frames(90);
    vz::Vec3 want = forms[i].at;
    vz::Vec3 p = map->transform()->position();
    EXPECT_NEAR(p.x, want.x, 0.01f) << forms[i].name;
    EXPECT_NEAR(p.z, want.z, 0.01f) << forms[i].name;
    EXPECT_NEAR(p.y, want.y + 10, 0.01f) << forms[i].name << ": the map stays above the form";
    EXPECT_EQ(map->Followed(), bodies[i]->transform());
    vz::Vec3 m = circle->transform()->position();
    EXPECT_NEAR(m.x, want.x, 0.01f) << forms[i].name << ": the marker is on the form";
    EXPECT_NEAR(m.z, want.z, 0.01f);
    EXPECT_NEAR(m.y, want.y + 8, 0.01f);
    vz::Vec3 f = circle->transform()->forward();
    vz::Vec3 bf = bodies[i]->transform()->forward();
    EXPECT_NEAR(f.x, bf.x, 1e-3f) << forms[i].name << ": the marker points where the form heads";
    EXPECT_NEAR(f.z, bf.z, 1e-3f);
    follows[i]->gameObject()->SetActive(false);
    hero->SetActive(true);
    Frames(90);
    EXPECT_NEAR(map->transform()->position().x, 40, 0.01f) << "back on foot after " << forms[i].name;
    EXPECT_NEAR(circle->transform()->position().x, 40, 0.01f);
  }
  // A form camera that shows with nobody to follow leaves the map where the hero was.
  hero->SetActive(false);
  follows[0]->target = nullptr;
  follows[0]->gameObject()->SetActive(true);
  Frames(10);
  EXPECT_NEAR(map->transform()->position().x, 40, 0.01f);
}

TEST_F(MinimapTest, StopsForGoodOnceTheHeroHasDied) {
  vz::GameObject* gm = vz::GameObject::Create("GameManager");
  gm->SetActive(false);
  auto* qm = gm->AddComponent<QuestManager>();
  Frames(30);
  map->questM = qm;
  qm->death = true;
  vz::Vec3 before = map->transform()->position();
  hero->transform()->SetPosition({-50, 0, 50});
  Frames(30);
  EXPECT_EQ(map->transform()->position(), before);
  EXPECT_FALSE(map->Release(Centre(Minimap::PlusRect(FrameRect()))));
}

TEST_F(MinimapTest, MapScaledObjectsAndTheToggleKey) {
  auto* element = vz::GameObject::Create("Icon")->AddComponent<MinimapElement>();
  auto* toggle = vz::GameObject::Create("Toggle")->AddComponent<MinimapOnOffC>();
  toggle->minimapCam = map->gameObject();
  Frames(1);
  EXPECT_NEAR(element->transform()->localScale().x, 8, 1e-4f);
  EXPECT_NEAR(element->transform()->localScale().y, 4, 1e-4f);
  vz::Input::ScriptKey(vz::KeyCode::M, true);
  Frames(1);
  EXPECT_FALSE(map->gameObject()->activeSelf());
  Frames(1);
  EXPECT_FALSE(map->gameObject()->activeSelf()) << "once per key press";
  vz::Input::ScriptKey(vz::KeyCode::M, false);
  Frames(1);
  vz::Input::ScriptKey(vz::KeyCode::M, true);
  Frames(1);
  EXPECT_TRUE(map->gameObject()->activeSelf());
}

TEST_F(MinimapTest, AMapHiddenAtStartIsFoundOnceItShows) {
  map->gameObject()->SetActive(false);  // the mission intro's shots hide it
  auto* element = vz::GameObject::Create("Icon")->AddComponent<MinimapElement>();
  Frames(2);
  map->gameObject()->SetActive(true);
  Frames(70);
  EXPECT_NEAR(element->transform()->localScale().x, map->GetComponent<vz::Camera>()->orthographicSize / 5, 1e-4f);
  EXPECT_FALSE(vz::logsink::Contains("no camera tagged MinimapCamera")) << "only a map missing for long is a fault";
}

}  // namespace
