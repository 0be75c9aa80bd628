// The district as shipped: what missions, heroes and kits find in it by tag and name, streets kept free
// of buildings, the mission points standing in the open, and the hero's rig and map wired up.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/kits/CameraDragC.h"
#include "engine/kits/FollowCameraC.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/kits/CarCameraC.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/DamageAreaC.h"
#include "game/world/FootprintSystem.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/hud/Minimap.h"
#include "game/hud/arrow.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

class CityContentTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    world.reset();
    world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    // A refused scene loads empty: say why.
    ASSERT_EQ(world->FindAllNamed("City").size(), 1u) << Lines();
    Frames(2);
  }
  static std::string Lines() {
    std::string out;
    for (const auto& line : vz::logsink::Captured()) out += line.text + "\n";
    return out;
  }
  static bool OnStreet(float v) {
    for (float line : {-156.f, -104.f, -52.f, 0.f, 52.f, 104.f, 156.f})
      if (std::fabs(v - line) < 6.0f) return true;
    return false;
  }
  static bool Trigger(vz::GameObject* go) {
    for (auto* c : go->GetComponents<vz::Collider>())
      if (c->isTrigger) return true;
    return false;
  }
};

TEST_F(CityContentTest, BuildingsAreSolidTaggedAndNeverOnAStreet) {
  int buildings = 0, roofs = 0;
  const int layer = vz::Layers::NameToLayer("Building");
  for (vz::GameObject* b : vz::GameObject::FindGameObjectsWithTag("Building")) {
    EXPECT_EQ(b->layer, layer) << b->transform()->Path();
    auto* box = b->GetComponent<vz::BoxCollider>();
    if (b->name == "Roof") {
      ++roofs;
      EXPECT_TRUE(box && !box->isTrigger) << "a roof to land on";
      continue;
    }
    if (b->name.rfind("Building", 0) != 0) continue;
    ++buildings;
    ASSERT_TRUE(box) << b->name;
    // Every corner of the footprint stays off the asphalt.
    vz::Vec3 c = b->transform()->position(), h = box->size * 0.5f;
    for (float sx : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) {
        float x = c.x + sx * h.x, z = c.z + sz * h.z;
        EXPECT_FALSE(OnStreet(x) && std::fabs(z) < 162) << b->name << " reaches the street at x " << x;
        EXPECT_FALSE(OnStreet(z) && std::fabs(x) < 162) << b->name << " reaches the street at z " << z;
      }
  }
  EXPECT_GT(buildings, 120);
  EXPECT_GT(roofs, 30);
}

TEST_F(CityContentTest, TheZonesTheHeroReactsToAreThere) {
  ASSERT_EQ(world->FindAllNamed("WaterCollide").size(), 1u);
  EXPECT_TRUE(Trigger(world->FindAllNamed("WaterCollide")[0]));
  ASSERT_EQ(world->FindAllNamed("HomeCollider").size(), 1u);
  EXPECT_TRUE(Trigger(world->FindAllNamed("HomeCollider")[0]));
  auto foods = vz::GameObject::FindGameObjectsWithTag("Food");
  EXPECT_GE(foods.size(), 3u);
  for (auto* f : foods) EXPECT_TRUE(Trigger(f) && f->GetComponent<vz::MinimapItem>()) << f->name;
  auto potions = world->FindAllNamed("PotionC");
  EXPECT_GE(potions.size(), 5u);
  for (auto* p : potions) EXPECT_TRUE(Trigger(p)) << p->transform()->Path();
  int hazards = 0;
  world->ForEachObject([&](vz::GameObject* go) {
    if (go->GetComponent<DamageAreaC>()) hazards += Trigger(go) ? 1 : 0;
  });
  EXPECT_GE(hazards, 3);
  auto spawns = vz::GameObject::FindGameObjectsWithTag("SpawnPoint");
  EXPECT_EQ(spawns.size(), 16u);
  int meat = 0;
  for (auto* m : world->FindAllNamed("Meat")) meat += Trigger(m) ? 1 : 0;
  EXPECT_GE(meat, 3) << "a piece of meat by each food zone";
}

TEST_F(CityContentTest, MissionPointsStandInTheOpen) {
  // Start points and goal markers of the mission controller: nothing solid where the hero or a gang
  // stands (the hideout yard's goal lies inside its walls, in the open).
  auto blocked = [](vz::Vec3 p) {
    for (vz::Collider* c : vz::Physics::OverlapSphere(p + vz::Vec3(0, 1, 0), 0.6f, vz::LayerMask::GetMask({"Building"}),
                                                      vz::QueryTriggerInteraction::Ignore))
      if (c) return true;
    return false;
  };
  vz::GameObject* points = world->FindAny("MissionPoints");
  ASSERT_TRUE(points);
  ASSERT_GE(points->transform()->childCount(), 20);
  for (int i = 0; i < points->transform()->childCount(); ++i) {
    vz::Transform* t = points->transform()->GetChild(i);
    EXPECT_FALSE(blocked(t->position())) << t->gameObject()->name;
  }
  for (vz::GameObject* s : vz::GameObject::FindGameObjectsWithTag("SpawnPoint"))
    EXPECT_FALSE(blocked(s->transform()->position())) << s->name;
}

TEST_F(CityContentTest, TheHerosRigAndMapAreWired) {
  // The intro shot has the rig switched off for now: look it up by name.
  vz::GameObject* rigObject = world->FindAny("CameraRig");
  ASSERT_TRUE(rigObject);
  auto* rig = rigObject->GetComponent<vz::FollowCameraC>();
  ASSERT_TRUE(rig);
  ASSERT_TRUE(rig->target);
  ASSERT_TRUE(rig->pivot);
  ASSERT_TRUE(rig->cameraTransform);
  ASSERT_TRUE(rig->drag);
  EXPECT_EQ(rig->target->gameObject()->name, "Hero");
  vz::GameObject* mapCam = vz::GameObject::FindWithTag("MinimapCamera");
  ASSERT_TRUE(mapCam);
  auto* map = mapCam->GetComponent<Minimap>();
  ASSERT_TRUE(map && map->target && map->playerCircle);
  EXPECT_EQ(map->target->gameObject()->name, "Hero");
  auto* cam = mapCam->GetComponent<vz::Camera>();
  ASSERT_TRUE(cam && cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, float((map->minSize + map->maxSize) / 2));
  const int mapLayer = vz::Layers::NameToLayer("Minimap");
  vz::GameObject* mainObject = world->FindAny("CameraRig/Pivot/CameraMount/MainCamera");
  ASSERT_TRUE(mainObject);
  EXPECT_EQ(mainObject->tag, "MainCamera");
  auto* main = mainObject->GetComponent<vz::Camera>();
  ASSERT_TRUE(main);
  EXPECT_FALSE((main->cullingMask >> mapLayer) & 1) << "the hero camera never shows map icons";
  EXPECT_TRUE((cam->cullingMask >> mapLayer) & 1);
  // Everything drawn for the map alone is on the map's layer.
  for (auto* mr : map->playerCircle->gameObject()->GetComponentsInChildren<vz::MeshRenderer>(true))
    EXPECT_EQ(mr->gameObject()->layer, mapLayer) << mr->gameObject()->name;
  // The flying form's and the car's follow cameras: the map follows the player in those forms too, and
  // the player's arrow is no part of a form that hides.
  std::vector<std::string> forms;
  for (const auto& c : map->formCameras)
    if (c) forms.push_back(c->gameObject()->name);
  EXPECT_EQ(forms, (std::vector<std::string>{"RoboCamera", "DrivingCamera"}));
  EXPECT_FALSE(map->playerCircle->IsChildOf(map->target.get()));
  // The walk and run clips' footprint events reach the model.
  vz::GameObject* model = world->FindAny("Hero/Model");
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->GetComponent<FootprintSystem>());
}

TEST_F(CityContentTest, TheGuideArrowLiesOnTheGroundBesideTheHeroForTheHeroCameraAndHomeHasItsPopUp) {
  vz::GameObject* guide = world->FindAny("Hero/GuideArrow");
  ASSERT_TRUE(guide);
  EXPECT_TRUE(guide->GetComponent<arrow>());
  // Flat near the feet and clear of the body, so the camera above and behind sees its shape whichever
  // way the goal lies (over the head it was seen end-on whenever the goal was straight ahead).
  EXPECT_LT(guide->transform()->localPosition().y, 0.5f);
  vz::GameObject* mapCam = vz::GameObject::FindWithTag("MinimapCamera");
  ASSERT_TRUE(mapCam);
  auto* mapView = mapCam->GetComponent<vz::Camera>();
  auto* main = world->FindAny("CameraRig/Pivot/CameraMount/MainCamera")->GetComponent<vz::Camera>();
  auto parts = guide->GetComponentsInChildren<vz::MeshRenderer>(true);
  EXPECT_GE(parts.size(), 2u) << "a shaft and a head";
  for (auto* mr : parts) {
    EXPECT_GT(mr->transform()->localPosition().z, 0.8f) << "clear of the hero: " << mr->gameObject()->name;
    EXPECT_LT(std::min({mr->size.x, mr->size.y, mr->size.z}), 0.1f) << "flat: " << mr->gameObject()->name;
    EXPECT_TRUE((main->cullingMask >> mr->gameObject()->layer) & 1) << mr->gameObject()->name;
    EXPECT_FALSE((mapView->cullingMask >> mr->gameObject()->layer) & 1) << "not on the map: " << mr->gameObject()->name;
    EXPECT_FALSE(mr->castShadows);
  }
  auto* input = world->FindAny("Hero")->GetComponent<PlayerInputControllerC>();
  ASSERT_TRUE(input);
  ASSERT_TRUE(input->HomePopUp);
  EXPECT_EQ(input->HomePopUp->gameObject()->name, "HomePopUp");
  EXPECT_EQ(input->HomePopUp->transform()->parent()->gameObject()->name, "HomePopUpCanvas");
}

}  // namespace
}  // namespace hero_world_test

namespace hero_world_test {
namespace {

// High over the city no edge of the world shows: every environment's fog fades into the sky's own
// horizon colour (and the sky below the horizon), and the ground and the sea reach past the fog's end
// from anywhere over the district.
TEST_F(CityContentTest, TheGroundFadesIntoTheHorizonFromAnywhereOverTheCity) {
  std::vector<vz::Environment*> envs;
  for (vz::GameObject* g : world->FindAllNamed("DayLight"))
    if (auto* e = g->GetComponent<vz::Environment>()) envs.push_back(e);
  for (vz::GameObject* g : world->FindAllNamed("NightLight"))
    if (auto* e = g->GetComponent<vz::Environment>()) envs.push_back(e);
  ASSERT_EQ(envs.size(), 2u);
  float fogEnd = 0;
  for (vz::Environment* e : envs) {
    EXPECT_TRUE(e->fog) << e->gameObject()->name;
    for (vz::Color c : {e->skyHorizon, e->skyGround}) {
      EXPECT_NEAR(c.r, e->fogColor.r, 0.01f) << e->gameObject()->name;
      EXPECT_NEAR(c.g, e->fogColor.g, 0.01f) << e->gameObject()->name;
      EXPECT_NEAR(c.b, e->fogColor.b, 0.01f) << e->gameObject()->name;
    }
    // Where the fog ends seen from the flying form's greatest height, moved out as it is high up.
    vz::gfx::Environment env;
    e->Apply(env);
    fogEnd = std::max({fogEnd, e->fogEnd, vz::gfx::FogRange(env, 205, 600).y});
  }
  // The flying form goes a little beyond the district's walls (at 172 m) and 200 m up.
  const float reach = 172 + 100 + fogEnd;
  for (const char* name : {"City/Streets/Asphalt", "City/Harbour/HarbourWater"}) {
    vz::GameObject* g = world->FindAny(name);
    ASSERT_TRUE(g) << name;
    auto* mr = g->GetComponent<vz::MeshRenderer>();
    ASSERT_TRUE(mr) << name;
    vz::Vec3 c = g->transform()->position();
    vz::Vec3 half = mr->size * 0.5f;
    EXPECT_GE(c.z + half.z, reach) << name;
    EXPECT_LE(c.z - half.z, -reach) << name;
    EXPECT_GE(c.x + half.x, reach) << name;
    if (std::string(name) == "City/Streets/Asphalt") {
      EXPECT_LE(c.x - half.x, -reach) << name;
    }
  }
}

}  // namespace
}  // namespace hero_world_test

namespace hero_world_test {
namespace {

// The flying form high over the city sees the city below it: the fog starts beyond the ground at the
// bottom of its camera's view and ends well past it, while in the street it lies where it always did.
TEST_F(CityContentTest, FlyingHighTheFogMovesOutAndTheStreetKeepsIt) {
  vz::GameObject* robo = world->FindAny("RoboCamera");
  ASSERT_TRUE(robo);
  auto* cam = robo->GetComponent<vz::Camera>();
  auto* follow = robo->GetComponent<vz::CarCameraC>();
  ASSERT_TRUE(cam && follow);
  // Its view's lower edge, pitched down to look at the robot from behind and above.
  float pitch = std::atan2(follow->height - follow->lookHeight, follow->distance);
  float lower = pitch + glm::radians(cam->fieldOfView) * 0.5f;
  for (const char* name : {"DayLight", "NightLight"}) {
    vz::GameObject* g = world->FindAny(name);
    ASSERT_TRUE(g) << name;
    auto* e = g->GetComponent<vz::Environment>();
    ASSERT_TRUE(e) << name;
    vz::gfx::Environment env;
    e->Apply(env);
    vz::Vec2 street = vz::gfx::FogRange(env, 3, 600);
    EXPECT_NEAR(street.x, e->fogStart, 0.01f) << name << ": the street's fog";
    EXPECT_NEAR(street.y, e->fogEnd, 0.01f) << name;
    for (float y : {120.0f, 200.0f}) {
      vz::Vec2 high = vz::gfx::FogRange(env, y + follow->height, cam->farClipPlane);
      float below = (y + follow->height) / std::sin(lower);
      EXPECT_GT(high.x, below) << name << " at " << y << " m: the ground at the view's lower edge is clear";
      EXPECT_GT(high.y, high.x + 100) << name;
      EXPECT_LT(high.y, cam->farClipPlane) << name << ": faded out before the far plane";
    }
  }
}

}  // namespace
}  // namespace hero_world_test
