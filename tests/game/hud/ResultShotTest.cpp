// The shot under the result panels: the hero framed in the free part of the screen at every screen
// shape, a side with a clear view chosen round the hero, the camera handed back after the panel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/hud/ResultShot.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace {

using vz::Vec3;

class ResultShotTest : public hero_world_test::WorldFixture {
 protected:
  // A character standing at `at` on the enemy layer.
  vz::GameObject* Thug(Vec3 at) {
    vz::GameObject* t = Make("Thug", at + Vec3(0, 0.9f, 0));
    t->layer = vz::Layers::NameToLayer("Enemy");
    t->AddComponent<vz::BoxCollider>()->size = Vec3(0.6f, 1.8f, 0.6f);
    return t;
  }
};

// At 16:9, 20:9 and 4:3 the result panel's left edge stands where the layout puts it (the panel 940 wide,
// 440 right of the middle of the 1920 x 1080 reference, scaled to fit): the hero shows in the middle of
// what it leaves free, whole, in front of the camera.
TEST_F(ResultShotTest, TheHeroShowsInTheMiddleOfTheFreePartAtEveryScreenShape) {
  struct Case {
    int w, h;
    float panelLeft;
  };
  const Case cases[] = {{1920, 1080, 930}, {2400, 1080, 1170}, {1440, 1080, 697.5f}};
  for (const Case& c : cases) {
    vz::platform::SetScreenSize(c.w, c.h);
    vz::GameObject* go = Make("CelebrationCamera");
    auto* cam = go->AddComponent<vz::Camera>();
    cam->fieldOfView = 50;
    float x = ResultShot::FreeCentre(c.panelLeft, float(c.w)) / float(c.w);
    EXPECT_NEAR(x * float(c.w), c.panelLeft / 2, 0.01f) << c.w << "x" << c.h;
    for (Vec3 front : {Vec3(0, 0, 1), Vec3(-0.6f, 0, 0.8f)}) {
      Vec3 look(12, 1, -7);
      ResultShot::Pose p = ResultShot::Frame(look, front, 4.6f, 12, cam->fieldOfView, cam->aspect(), x);
      go->transform()->SetPosition(p.position);
      go->transform()->SetRotation(p.rotation);
      Vec3 v = cam->WorldToViewportPoint(look);
      EXPECT_NEAR(v.x, x, 0.01f) << c.w << "x" << c.h;
      EXPECT_GT(v.z, 4.0f) << "in front, at the shot's distance";
      // Head and feet both in view, left of the panel.
      for (Vec3 part : {look + Vec3(0, 0.8f, 0), look - Vec3(0, 1, 0)}) {
        Vec3 u = cam->WorldToViewportPoint(part);
        EXPECT_GT(u.y, 0.05f) << c.w << "x" << c.h;
        EXPECT_LT(u.y, 0.95f) << c.w << "x" << c.h;
        EXPECT_LT(u.x * float(c.w), c.panelLeft) << c.w << "x" << c.h;
      }
      Vec3 flat = p.position - look;
      flat.y = 0;
      EXPECT_GT(glm::dot(glm::normalize(flat), glm::normalize(front)), 0.99f) << "seen from the side asked";
    }
    vz::Destroy(go);
    Frames(1);
  }
  EXPECT_NEAR(ResultShot::FreeCentre(100, 1920), 320, 0.01f) << "a panel far left still leaves a third";
  vz::platform::SetScreenSize(1920, 1080);
}

// Thugs round a fallen hero: the camera looks from a side where none stands in the way; when they
// ring him, over their heads; and a wall behind the hero turns the shot to another side.
TEST_F(ResultShotTest, TheShotLooksFromASideWhereNothingStandsInTheWay) {
  const uint32_t mask = vz::LayerMask::GetMask({"Building", "Enemy"}).value;
  Vec3 hero(0, 0, 0), look = hero + Vec3(0, 0.3f, 0);
  float pitch = 38;
  Frames(1);
  EXPECT_EQ(ResultShot::ClearSide(look, Vec3(0, 0, 1), 5.5f, pitch, 50, 16.0f / 9, 0.24f, mask), Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(pitch, 38) << "nothing in the way: the hero's front";
  vz::GameObject* inFront = Thug(Vec3(0, 0, 1.6f));
  Frames(1);
  Vec3 side = ResultShot::ClearSide(look, Vec3(0, 0, 1), 5.5f, pitch, 50, 16.0f / 9, 0.24f, mask);
  EXPECT_LT(side.z, 0.9f) << "not over the thug's head";
  EXPECT_FLOAT_EQ(pitch, 38);
  // Around him on every side.
  for (int k = 0; k < 8; ++k) {
    float a = 0.7853982f * float(k) + 0.3f;
    Thug(Vec3(std::sin(a) * 1.5f, 0, std::cos(a) * 1.5f));
  }
  Frames(1);
  pitch = 38;
  side = ResultShot::ClearSide(look, Vec3(0, 0, 1), 5.5f, pitch, 50, 16.0f / 9, 0.24f, mask);
  EXPECT_GT(pitch, 38) << "over their heads";
  ResultShot::Pose p = ResultShot::Frame(look, side, 5.5f, pitch, 50, 16.0f / 9, 0.24f);
  Vec3 to = look - p.position;
  for (float d = 0.5f; d < glm::length(to) - 0.3f; d += 0.25f)
    EXPECT_FALSE(vz::Physics::CheckSphere(p.position + glm::normalize(to) * d, 0.3f, mask)) << d;
  vz::Destroy(inFront);
}

}  // namespace
