// The rope's aiming ray (range, layer and tag), the pull at 70 units a second and the landing clear of
// walls and on roofs.
#include <gtest/gtest.h>

#include "engine/kits/CharacterMotorC.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/powers/ropegenerator.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace powers_test {
namespace {

class RopeTest : public hero_world_test::WorldFixture {
 protected:
  ropegenerator* rope = nullptr;
  vz::GameObject* hero = nullptr;
  vz::Camera* cam = nullptr;
  vz::GameObject* line = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    vz::platform::SetScreenSize(1920, 1080);
    hero = Make("Hero", {0, 0, 0});
    auto* cc = hero->AddComponent<vz::CharacterController>();
    cc->radius = 0.35f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    hero->AddComponent<vz::CharacterMotorC>()->useInput = false;
    vz::GameObject* hand = Make("RopePoint", {0, 1.4f, 0}, hero);
    line = Make("RopeLine", {0, 0, 0}, hand);
    line->AddComponent<vz::LineRenderer>();
    cam = Make("Camera", {0, 1.6f, -4})->AddComponent<vz::Camera>();
    rope = Make("RopeGenerator")->AddComponent<ropegenerator>();
    rope->player = hero;
    rope->rop_gen_point = hand;
    rope->camera = cam;
    Frames(1);
  }
  // The aiming ray's direction: a wall across it at `distance` along the ray.
  vz::Vec3 AimDirection() const { return cam->ViewportPointToRay({0.5f, 0.7f, 0}).direction; }
  vz::GameObject* WallAlongAim(float distance, const std::string& tag = "Building", const char* layer = "Building") {
    vz::Vec3 d = AimDirection();
    float faceZ = cam->transform()->position().z + distance * d.z;
    vz::GameObject* w = Wall("Tower", {0, 0, faceZ + 5}, {60, 600, 10});
    w->tag = tag;
    w->layer = vz::Layers::NameToLayer(layer);
    return w;
  }
};

TEST_F(RopeTest, TheRayTakesABuildingUpTo200UnitsOnTheBuildingLayerWithTheBuildingTag) {
  struct Case {
    float distance;
    const char* tag;
    const char* layer;
    bool takes;
  } cases[] = {{199, "Building", "Building", true},
               {201, "Building", "Building", false},
               {50, "Wall", "Building", false},
               {50, "Building", "Default", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " " + c.tag + " " + c.layer);
    vz::GameObject* w = WallAlongAim(c.distance, c.tag, c.layer);
    Frames(1);
    vz::Vec3 hit, landing;
    EXPECT_EQ(rope->Aimed(hit, landing), c.takes);
    vz::Destroy(w);
    Frames(1);
  }
}

TEST_F(RopeTest, TwoPressesFireAndTheHeroArrivesAtSeventyUnitsASecondClearOfTheWall) {
  WallAlongAim(40);
  hero->transform()->SetRotation(vz::QuatFromEuler({0, 180, 0}));  // facing the camera, turned to a blow
  Frames(1);
  rope->MoveRope();
  EXPECT_EQ(rope->Count, 1);
  rope->MoveRope();
  EXPECT_EQ(rope->Count, 0);
  vz::Vec3 hit, landing;
  ASSERT_TRUE(rope->Aimed(hit, landing));
  EXPECT_TRUE(line->activeSelf());
  float expected = ropegenerator::PullTime(hero->transform()->position(), landing);
  float t = 0;
  while (!vz::logsink::Contains("Rope: arrived") && t < 5) {
    Frames(1);
    t += kDt;
  }
  EXPECT_NEAR(t, expected, 2.5f * kDt);
  EXPECT_TRUE(rope->landedClear);
  EXPECT_FALSE(line->activeSelf());
  EXPECT_FALSE(rope->InsideBuilding(hero->transform()->position()));
  // The wall's face is in front of the hero's front, never behind it.
  EXPECT_LE(hero->transform()->position().z + 0.35f, hit.z + 1e-3f);
  EXPECT_TRUE(hero->GetComponent<vz::CharacterMotorC>()->enabled());
  EXPECT_GT(hero->transform()->forward().z, 0.99f) << "he lands facing the way the rope pulled, away from the camera";
}

TEST_F(RopeTest, ARopeJustBelowARoofEdgeLandsTheHeroOnTheRoof) {
  // A block whose top is 1 unit above where the aiming ray meets its face.
  vz::Vec3 d = AimDirection();
  vz::Vec3 at = cam->transform()->position() + d * 30.0f;
  vz::GameObject* block = Wall("Block", {0, at.y + 1 - 10, at.z + 5}, {20, 20, 10});
  (void)block;
  Frames(1);
  vz::Vec3 hit, landing;
  ASSERT_TRUE(rope->Aimed(hit, landing));
  EXPECT_NEAR(landing.y, at.y + 1, 0.01f);
  EXPECT_GT(landing.z, hit.z);
  EXPECT_FALSE(rope->InsideBuilding(landing));
}

TEST_F(RopeTest, AShotAtNothingChangesNothingButTheCross) {
  rope->MoveRope();
  rope->MoveRope();
  Frames(30);
  EXPECT_FALSE(rope->move);
  EXPECT_FALSE(line->activeSelf());
  // (It falls, with no street under it in this test, but goes nowhere else.)
  EXPECT_EQ(hero->transform()->position().x, 0);
  EXPECT_EQ(hero->transform()->position().z, 0);
  EXPECT_TRUE(vz::logsink::Contains("Rope: no building within 200 units"));
}

}  // namespace
}  // namespace powers_test
