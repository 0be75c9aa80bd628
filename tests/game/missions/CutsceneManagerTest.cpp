// The mission intro shot: placed at the mission's point, pushing towards its actor for time − 0.5 s,
// still for 1 s, then hidden.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/missions/CutsceneManager.h"

namespace {

using vz::Vec3;

// Runs the intro camera frame by frame and checks where it is, whether it is moving and when it
// disappears. The fixture hides a camera and gives mission 1 a start point at height 6 and an
// actor about 60 units away. Tests start a shot, advance the world with `Seconds`, and read
// `started` for the moving phase and `activeSelf` for the whole shot. Time adds up across calls,
// so each check depends on the waits before it.
class CutsceneTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  vz::World world;
  CutsceneManager* cut = nullptr;
  vz::GameObject* cam = nullptr;
  vz::GameObject* actor = nullptr;
  vz::GameObject* start = nullptr;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    cam = vz::GameObject::Create("CutSceneCam");
    cut = cam->AddComponent<CutsceneManager>();
    cut->speed = 4;
    actor = vz::GameObject::Create("Boss");
    actor->transform()->SetPosition({0, 1, 60});
    start = vz::GameObject::Create("Shot1");
    start->transform()->SetPosition({0, 6, 0});
    // Slot 0 stays empty and slot 1 holds the shot, so the index is the mission number.
    cut->scene.resize(2);
    cut->scene[1] = {actor, start};
    cam->SetActive(false);
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame. Without it, 0.1 s could come out just under 6 frames
    // and be cut to 5.
    for (int i = 0, n = int(s / kDt + 0.5); i < n; ++i) world.Tick(kDt);
  }
};

TEST_F(CutsceneTest, ThreeSecondShotMovesFor2p5HoldsForOneAndHidesAt3p5) {
  cut->StartCutscene(1, 3.0f);
  EXPECT_TRUE(cam->activeSelf()) << "shown at once";
  EXPECT_TRUE(cut->started);
  EXPECT_EQ(cut->questNo, 1);
  EXPECT_EQ(cam->transform()->position(), start->transform()->position());
  Seconds(1.0);
  const Vec3 p1 = cam->transform()->position();
  EXPECT_NEAR(vz::Distance(p1, start->transform()->position()), 4.0f, 0.1f) << "speed × time";
  EXPECT_LT(vz::Angle(cam->transform()->forward(), actor->transform()->position() - p1), 1.0f) << "faces the actor";
  // Brings the clock to 2.45 s, just before movement ends at 3 - 0.5 = 2.5 s.
  Seconds(1.45);
  EXPECT_TRUE(cut->started);
  Seconds(0.1);  // 2.55 s
  EXPECT_FALSE(cut->started);
  const Vec3 held = cam->transform()->position();
  // 2.5 s at speed 4 covers 10 units.
  EXPECT_NEAR(vz::Distance(held, start->transform()->position()), 10.0f, 0.15f);
  Seconds(0.9);  // 3.45 s
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_EQ(cam->transform()->position(), held) << "still while held";
  Seconds(0.1);
  EXPECT_FALSE(cam->activeSelf()) << "hidden by time + 0.5 s";
}

TEST_F(CutsceneTest, ByNameItUsesTheLengthAndNeverFliesThroughTheActor) {
  // At this speed 3.5 s would cover 350 units, far beyond the actor, so the camera has to stop at
  // `stopDistance`.
  cut->speed = 100;
  cut->cutsceneLength = 4;
  const vz::OpInfo* op = cut->type().FindOp("StartCutscene");
  ASSERT_NE(op, nullptr);
  // Only the mission number can be passed this way, so the duration has to come from
  // `cutsceneLength`.
  op->call(cut, vz::Arg::Int(1));
  Seconds(3.4);
  EXPECT_TRUE(cut->started) << "moves for 4 − 0.5 s";
  EXPECT_NEAR(vz::Distance(cam->transform()->position(), actor->transform()->position()), cut->stopDistance, 0.01f);
  Seconds(0.2);
  EXPECT_FALSE(cut->started);
  Seconds(1.0);
  EXPECT_FALSE(cam->activeSelf());
}

TEST_F(CutsceneTest, AShotStartedAgainIsNotCutByTheEarlierOne) {
  cut->StartCutscene(1, 2.0f);
  Seconds(1.8);  // the first shot would hide at 2.5 s
  cut->StartCutscene(1, 4.0f);
  // This is 3.3 s after the first start, past that shot's hide time, but only 1.5 s into the
  // second, which moves until 3.5 s.
  Seconds(1.5);
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_TRUE(cut->started);
}

TEST_F(CutsceneTest, AMissionWithoutAShotShowsTheCameraStillAndLogs) {
  cam->transform()->SetPosition({1, 2, 3});
  // 7 is beyond the two slots. The camera keeps its own position but is still hidden, by 4.5 s.
  cut->StartCutscene(7, 4.0f);
  Seconds(1);
  EXPECT_EQ(cam->transform()->position(), Vec3(1, 2, 3));
  EXPECT_TRUE(vz::logsink::Contains("no shot for mission 7"));
  Seconds(4);
  EXPECT_FALSE(cam->activeSelf());
}

}  // namespace
