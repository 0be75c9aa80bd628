// Movement components of HUD pictures and props, the self-hiding picture and the hidden helper mesh.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/HideMesh.h"
#include "game/hud/ImageOff.h"
#include "game/hud/ImageRotator.h"
#include "game/hud/RotateAroundSelf.h"
#include "game/hud/RotateObjectC.h"
#include "game/hud/UpDownObjectC.h"
#include "tests/game/fixtures/HudFixture.h"

namespace hud_test {
namespace {

using vz::Vec3;

TEST_F(HudFixture, UpDownMovesForItsDurationThenComesBack) {
  vz::GameObject* go = Make("Bob");
  // With this yaw a moveX of 2 for half a second should show up as -1 on world z and nothing on
  // world x, which tells own axes from world axes.
  go->transform()->SetEulerAngles({0, 90, 0});  // own axes: local x points along world -z
  auto* bob = go->AddComponent<UpDownObjectC>();
  bob->moveX = 2;
  bob->moveY = 5;
  bob->duration = 0.5f;
  Seconds(0.5);
  Vec3 out = go->transform()->position();
  EXPECT_NEAR(out.y, 2.5f, 0.1f);
  EXPECT_NEAR(out.z, -1.0f, 0.05f);
  EXPECT_NEAR(out.x, 0.0f, 1e-3);
  Seconds(0.5);
  // At 5 units per second one frame of 1/60 s covers about 0.083, so 0.15 lets the flip land a
  // frame late but not two.
  EXPECT_NEAR(vz::Distance(go->transform()->position(), {0, 0, 0}), 0, 0.15f) << "back after the flip";
}

TEST_F(HudFixture, RotatorsTurnAtTheirRates) {
  vz::GameObject* spin = Make("Spin");
  spin->AddComponent<RotateObjectC>();  // 5 degrees per second about y
  vz::GameObject* perFrame = Make("PerFrame");
  auto* self = perFrame->AddComponent<RotateAroundSelf>();
  self->dir = {0, 0, 1};
  self->speed = 2;
  vz::GameObject* picture = Make("Picture");
  picture->transform()->SetLocalEulerAngles({0, 0, 30});
  picture->AddComponent<ImageRotator>()->MoveDirectionSpeed = 90;
  Frames(1);
  // Identity drops the turn made in the first frame, so both angles below count only the 60 slowed
  // frames; the picture is not reset and keeps its 1.5 degrees.
  spin->transform()->SetRotation(vz::Quat(1, 0, 0, 0));
  perFrame->transform()->SetRotation(vz::Quat(1, 0, 0, 0));
  vz::Time::timeScale = 0.5f;  // the per-frame turn ignores time, the others follow it
  Frames(60);
  // 60 frames at half speed are 0.5 s of scaled time: 5 × 0.5 = 2.5 degrees, while the per-frame
  // turn still makes 60 × 2 = 120.
  EXPECT_NEAR(spin->transform()->eulerAngles().y, 2.5f, 0.1f);
  EXPECT_NEAR(perFrame->transform()->eulerAngles().z, 120, 0.1f);
  // The start angle, 90 / 60 = 1.5 from the full-speed frame and 90 × 0.5 = 45 from the slowed
  // ones give 76.5.
  EXPECT_NEAR(picture->transform()->localEulerAngles().z, 30 + 90.0f / 60 + 45, 0.1f) << "from its own 30 degrees";
}

TEST_F(HudFixture, SelfHidingPictureGoesAfterThreeSeconds) {
  vz::GameObject* pic = Make("Hint");
  pic->AddComponent<ImageOff>();
  // The two checks, at 2.9 s and 3.1 s, bracket the three-second limit with a few frames to spare
  // on each side.
  Seconds(2.9);
  EXPECT_TRUE(pic->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(pic->activeSelf());
}

TEST_F(HudFixture, HiddenHelperMeshLosesItsRendererLightAndItself) {
  vz::GameObject* marker = Make("Marker");
  marker->AddComponent<vz::MeshRenderer>();
  auto* light = marker->AddComponent<vz::Light>();
  marker->AddComponent<HideMesh>();
  Frames(2);
  EXPECT_EQ(marker->GetComponent<vz::MeshRenderer>(), nullptr);
  EXPECT_EQ(marker->GetComponent<HideMesh>(), nullptr);
  // The light must stay on the object, only switched off; the assert stops the test here because
  // the next line reads through this pointer.
  ASSERT_EQ(marker->GetComponent<vz::Light>(), light);
  EXPECT_FALSE(light->enabled());
}

}  // namespace
}  // namespace hud_test
