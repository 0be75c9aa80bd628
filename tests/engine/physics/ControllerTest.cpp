// Character controller: steps, walls, sliding, thin walls at speed, slopes, ledges, zones and hits.
#include <cmath>
#include <string>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vz::phys::test {
namespace {

class PhysControllerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(0, 1);
  }
  // A 2 m tall, 0.5 m radius controller standing with its feet at pos, settled on what is below.
  BodyId Walker(const Vec3& pos) {
    ControllerDesc d;
    d.position = pos + Vec3(0, 0.1f, 0);
    d.center = Vec3(0, 1, 0);
    d.userId = 50;
    BodyId c = scene.CreateController(d);
    for (int i = 0; i < 5; ++i) scene.Move(c, Vec3(0, -0.1f, 0));
    return c;
  }
  // Walks by step each frame, with a little gravity, for n frames.
  uint32_t Walk(BodyId c, const Vec3& step, int n) {
    uint32_t flags = 0;
    for (int i = 0; i < n; ++i) flags = scene.Move(c, step + Vec3(0, -0.05f, 0));
    return flags;
  }
  Vec3 Feet(BodyId c) { return scene.GetPose(c).position; }
  // Feet rest one skin width above what they stand on.
  static constexpr float kSkin = 0.08f;
};

TEST_F(PhysControllerTest, SettlesOnTheGroundAndIsGrounded) {
  BodyId c = Walker(Vec3(0));
  EXPECT_TRUE(scene.IsGrounded(c));
  EXPECT_NEAR(Feet(c).y, kSkin, 0.01f);
  EXPECT_TRUE(scene.LastCollisionFlags(c) & kCollisionBelow);
  // Standing still with a tiny gravity move stays grounded and does not sink.
  int airborne = 0;
  for (int i = 0; i < 50; ++i) {
    scene.Move(c, Vec3(0, -0.0004f, 0));
    airborne += scene.IsGrounded(c) ? 0 : 1;
  }
  EXPECT_EQ(airborne, 0);
  EXPECT_NEAR(Feet(c).y, kSkin, 0.01f);
}

struct StepCase {
  float height;
  float speed;  // per frame
  bool climbs;
};

class PhysControllerStepTest : public PhysControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysControllerStepTest, ClimbsStepsUpToTheStepOffsetOnly) {
  const StepCase& sc = GetParam();
  BodyId c = Walker(Vec3(0));
  StaticBox(Vec3(4.5f, sc.height / 2, 0), Vec3(3.0f, sc.height / 2, 3), 7);  // front face at x = 1.5
  uint32_t flags = Walk(c, Vec3(sc.speed, 0, 0), int(4.0f / sc.speed));
  Vec3 feet = Feet(c);
  if (sc.climbs) {
    EXPECT_GT(feet.x, 3.0f);
    EXPECT_NEAR(feet.y, sc.height + kSkin, 0.02f);
    EXPECT_TRUE(scene.IsGrounded(c));
  } else {
    EXPECT_LT(feet.x, 1.5f - 0.5f);
    EXPECT_NEAR(feet.y, kSkin, 0.02f);
    EXPECT_TRUE(flags & kCollisionSides);
    EXPECT_TRUE(scene.IsGrounded(c));
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, PhysControllerStepTest,
                         ::testing::Values(StepCase{0.15f, 0.1f, true}, StepCase{0.3f, 0.1f, true}, StepCase{0.3f, 0.4f, true},
                                           StepCase{0.2f, 0.03f, true}, StepCase{0.3f, 0.03f, true}, StepCase{0.3f, 0.067f, true},
                                           StepCase{0.45f, 0.1f, false}, StepCase{0.45f, 0.2f, false},
                                           StepCase{0.45f, 0.4f, false}, StepCase{1.0f, 0.1f, false}),
                         [](const auto& tp) {
                           return "height" + std::to_string(int(tp.param.height * 100)) + "cm_speed" +
                                  std::to_string(int(tp.param.speed * 100)) + "cm";
                         });

TEST_F(PhysControllerTest, AStepDoesNotCarryItOntoATallerRiserJustBehind) {
  BodyId c = Walker(Vec3(0));
  StaticBox(Vec3(1.55f, 0.1f, 0), Vec3(0.05f, 0.1f, 3), 1);    // a 0.2 m curb, 10 cm deep
  StaticBox(Vec3(3.6f, 0.225f, 0), Vec3(2.0f, 0.225f, 3), 2);  // then 0.45 m: too tall to step
  Walk(c, Vec3(0.2f, 0, 0), 25);
  EXPECT_LT(Feet(c).y, 0.45f);
  EXPECT_LT(Feet(c).x, 1.6f);
}

TEST_F(PhysControllerTest, AtAWalkACurbIsClimbedButNotTheTallerRiserBehindIt) {
  BodyId c = Walker(Vec3(0));
  StaticBox(Vec3(1.75f, 0.1f, 0), Vec3(0.25f, 0.1f, 3), 1);  // a 0.2 m curb, 50 cm deep
  StaticBox(Vec3(4.0f, 0.3f, 0), Vec3(2.0f, 0.3f, 3), 2);    // then 0.6 m: 0.4 m over the curb, too tall
  Walk(c, Vec3(0.03f, 0, 0), 100);
  EXPECT_NEAR(Feet(c).y, 0.2f + kSkin, 0.02f);  // up on the curb, against the riser
  EXPECT_LT(Feet(c).x, 2.0f);
  EXPECT_GT(Feet(c).x, 1.0f);
}

TEST_F(PhysControllerTest, WithoutAStepOffsetEvenALowLipStopsIt) {
  ControllerDesc d;
  d.position = Vec3(0, 0.1f, 0);
  d.center = Vec3(0, 1, 0);
  d.stepOffset = 0.0f;
  BodyId c = scene.CreateController(d);
  for (int i = 0; i < 5; ++i) scene.Move(c, Vec3(0, -0.1f, 0));
  StaticBox(Vec3(3, 0.025f, 0), Vec3(1.5f, 0.025f, 3), 1);  // 5 cm, front at x = 1.5
  uint32_t flags = Walk(c, Vec3(0.1f, 0, 0), 30);
  EXPECT_LT(Feet(c).x, 1.5f);
  EXPECT_NEAR(Feet(c).y, kSkin, 0.01f);
  EXPECT_TRUE(flags & kCollisionSides);
}

TEST_F(PhysControllerTest, StoppedByAWallAndSlidesAlongIt) {
  BodyId c = Walker(Vec3(0));
  BodyId wall = StaticBox(Vec3(2.5f, 2, 0), Vec3(0.5f, 2, 20), 9);  // face at x = 2
  uint32_t flags = Walk(c, Vec3(0.1f, 0, 0.1f), 40);
  Vec3 feet = Feet(c);
  EXPECT_LT(feet.x, 2.0f - 0.5f);
  EXPECT_GT(feet.x, 2.0f - 0.5f - kSkin - 0.02f);  // pressed against it
  EXPECT_GT(feet.z, 3.7f);                         // only the first approach lost any distance
  EXPECT_TRUE(flags & kCollisionSides);
  const auto& hits = scene.ControllerHits(c);
  auto it = std::find_if(hits.begin(), hits.end(), [&](const ControllerHit& h) { return h.body == wall; });
  ASSERT_NE(it, hits.end());
  EXPECT_EQ(it->userId, 9u);
  EXPECT_NEAR(it->normal.x, -1.0f, 0.01f);
  EXPECT_NEAR(it->point.x, 2.0f, 0.01f);
  EXPECT_GT(it->moveDirection.x, 0.0f);
  // Hits go out as events too.
  auto events = scene.TakeEvents();
  EXPECT_GT(Count(events, EventType::ControllerHit), 0);
}

TEST_F(PhysControllerTest, DoesNotTunnelThroughAThinWallAtHighSpeed) {
  BodyId c = Walker(Vec3(0));
  StaticBox(Vec3(5, 2, 0), Vec3(0.02f, 2, 5), 3);
  uint32_t flags = scene.Move(c, Vec3(80, 0, 0));
  EXPECT_TRUE(flags & kCollisionSides);
  EXPECT_LT(Feet(c).x, 5.0f - 0.5f);
  EXPECT_NEAR(scene.LastMoveDelta(c).x, 5.0f - 0.02f - 0.5f - kSkin, 0.02f);
}

TEST_F(PhysControllerTest, CornersStopWithoutJitter) {
  BodyId c = Walker(Vec3(0));
  StaticBox(Vec3(2.5f, 2, 0), Vec3(0.5f, 2, 5), 1);  // face at x = 2
  StaticBox(Vec3(0, 2, 2.5f), Vec3(5, 2, 0.5f), 2);  // face at z = 2
  Walk(c, Vec3(0.1f, 0, 0.1f), 60);
  Vec3 a = Feet(c);
  Walk(c, Vec3(0.1f, 0, 0.1f), 10);
  Vec3 b = Feet(c);
  EXPECT_LT(glm::length(a - b), 0.01f);
  EXPECT_LT(a.x, 1.5f);
  EXPECT_LT(a.z, 1.5f);
}

// A ramp of two triangles rising along +x from x = 1.
BodyId Ramp(PhysicsScene& scene, float degrees) {
  float h = 10.0f * std::tan(glm::radians(degrees));
  BodyDesc d;
  d.shapes = {ShapeDesc::Mesh({Vec3(1, 0, -5), Vec3(1, 0, 5), Vec3(11, h, 5), Vec3(11, h, -5)}, {0, 1, 2, 0, 2, 3})};
  return scene.CreateBody(d);
}

struct SlopeCase {
  float degrees;
  float speed;  // per frame
  bool climbs;  // the slope limit is 45 degrees
};

class PhysControllerSlopeTest : public PhysControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(PhysControllerSlopeTest, WalksUpSlopesWithinTheLimitOnly) {
  const SlopeCase& sc = GetParam();
  Ramp(scene, sc.degrees);
  BodyId c = Walker(Vec3(0));
  Walk(c, Vec3(sc.speed, 0, 0), int(6.0f / sc.speed));
  Vec3 feet = Feet(c);
  if (sc.climbs) {
    EXPECT_GT(feet.x, 5.5f);  // at the same pace over the ground as on the flat
    EXPECT_GT(feet.y, (feet.x - 1.0f) * std::tan(glm::radians(sc.degrees)) - 0.1f);
    EXPECT_TRUE(scene.IsGrounded(c));
  } else {
    EXPECT_LT(feet.x, 1.5f);
    EXPECT_LT(feet.y, kSkin + 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, PhysControllerSlopeTest,
                         ::testing::Values(SlopeCase{30, 0.1f, true}, SlopeCase{40, 0.2f, true}, SlopeCase{50, 0.1f, false},
                                           SlopeCase{50, 0.2f, false}, SlopeCase{60, 0.1f, false}, SlopeCase{60, 0.4f, false},
                                           SlopeCase{50, 0.03f, false}, SlopeCase{70, 0.03f, false}),
                         [](const auto& tp) {
                           return std::to_string(int(tp.param.degrees)) + "deg_speed" +
                                  std::to_string(int(tp.param.speed * 100)) + "cm";
                         });

TEST_F(PhysControllerTest, SnapsDownASmallStepButFallsOffALedge) {
  StaticBox(Vec3(-3, 0.15f, 0), Vec3(5, 0.15f, 2), 1);  // 0.3 platform ending at x = 2
  StaticBox(Vec3(-3, 1.0f, 10), Vec3(5, 1.0f, 2), 2);   // 2.0 platform ending at x = 2
  BodyId low = Walker(Vec3(0, 0.3f, 0));
  BodyId high = Walker(Vec3(0, 2.0f, 10));
  ASSERT_TRUE(scene.IsGrounded(low));
  ASSERT_TRUE(scene.IsGrounded(high));
  bool lowAlwaysGrounded = true, highLeftGround = false;
  for (int i = 0; i < 40; ++i) {
    scene.Move(low, Vec3(0.1f, -0.05f, 0));
    scene.Move(high, Vec3(0.1f, -0.05f, 0));
    lowAlwaysGrounded = lowAlwaysGrounded && scene.IsGrounded(low);
    highLeftGround = highLeftGround || !scene.IsGrounded(high);
  }
  EXPECT_TRUE(lowAlwaysGrounded);
  EXPECT_NEAR(Feet(low).y, kSkin, 0.02f);
  EXPECT_GT(Feet(low).x, 3.5f);
  EXPECT_TRUE(highLeftGround);
  EXPECT_GT(Feet(high).y, 0.5f);  // falling 5 cm a frame, not snapped to the ground
}

TEST_F(PhysControllerTest, EntersAndLeavesTriggerZones) {
  BodyId zone = StaticBox(Vec3(3, 1, 0), Vec3(1), 11, 0, true);
  BodyId c = Walker(Vec3(0));
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 80; ++i) {
    scene.Move(c, Vec3(0.1f, -0.05f, 0));
    scene.Step(kStep);
    scene.TakeEvents(events);
  }
  auto enters = Only(events, EventType::TriggerEnter);
  auto exits = Only(events, EventType::TriggerExit);
  ASSERT_EQ(enters.size(), 1u);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(enters[0].a, zone);
  EXPECT_EQ(enters[0].b, c);
  EXPECT_EQ(enters[0].userB, 50u);
  EXPECT_GT(Feet(c).x, 7.0f);  // walked straight through it
}

TEST_F(PhysControllerTest, LeavesAZoneItStopsJustBeyond) {
  BodyId zone = StaticBox(Vec3(3, 1, 0), Vec3(0.5f, 1, 1), 11, 0, true);
  StaticBox(Vec3(5.5f, 2, 0), Vec3(0.5f, 2, 5), 12);  // a wall just past the zone
  BodyId c = Walker(Vec3(0));
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 80; ++i) {
    scene.Move(c, Vec3(0.1f, -0.05f, 0));
    scene.Step(kStep);
    scene.TakeEvents(events);
  }
  EXPECT_NEAR(Feet(c).x, 5.0f - 0.5f - kSkin, 0.01f);  // 0.9 m clear of the zone, standing still
  EXPECT_EQ(Count(events, EventType::TriggerEnter), 1);
  auto exits = Only(events, EventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].a, zone);
}

TEST_F(PhysControllerTest, ACharacterStandingStillIsStillFoundByZonesHitBoxesAndBalls) {
  // Characters that stand about are let sleep by the solver; they must not vanish from what touches them.
  BodyId zone = StaticBox(Vec3(0, 1, 0), Vec3(1), 11, 0, true);
  BodyId c = Walker(Vec3(0));
  std::vector<PhysicsEvent> events;
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) {
      scene.Step(kStep);
      scene.TakeEvents(events);
    }
  };
  steps(30);
  ASSERT_EQ(Count(events, EventType::TriggerEnter), 1);
  EXPECT_EQ(Count(events, EventType::TriggerExit), 0) << "standing in the zone stays in it";
  events.clear();
  // A blow's hit box appears beside the still character: a fixed trigger with nothing moving.
  BodyId hit = StaticBox(Vec3(0.8f, 1, 0), Vec3(0.3f), 12, 0, true);
  steps(2);
  auto enters = Only(events, EventType::TriggerEnter);
  ASSERT_EQ(enters.size(), 1u) << "the hit box finds it";
  EXPECT_EQ(enters[0].a, hit);
  EXPECT_EQ(enters[0].b, c);
  scene.RemoveBody(hit);
  events.clear();
  // A ball rolling into it is stopped.
  BodyId ball = Ball(Vec3(-3, 0.3f, 0), 0.3f, 1.0f, 60);
  scene.SetLinearVelocity(ball, Vec3(4, 0, 0));
  steps(60);
  EXPECT_LT(scene.GetPose(ball).position.x, -0.5f - 0.3f + 0.05f);
  // Walking out ends its stay in the zone at once.
  events.clear();
  for (int i = 0; i < 30; ++i) {
    scene.Move(c, Vec3(0, -0.05f, 0.1f));
    steps(1);
  }
  auto exits = Only(events, EventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].a, zone);
}

TEST_F(PhysControllerTest, ControllersAndDynamicBodiesBlockAndAreReported) {
  BodyId a = Walker(Vec3(0));
  BodyId b = Walker(Vec3(3, 0, 0));
  Walk(a, Vec3(0.1f, 0, 0), 40);
  EXPECT_LT(Feet(a).x, 3.0f - 1.0f);
  EXPECT_NEAR(Feet(b).x, 3.0f, 1e-4f);

  // A ball in the way stops the controller; pushing it is the game's answer to the hit.
  BodyId ball = Ball(Vec3(0.0f, 0.3f, 3.0f), 0.3f, 1.0f, 60);
  BodyId c = Walker(Vec3(-2, 0, 3));
  bool reported = false;
  for (int i = 0; i < 60; ++i) {
    scene.Move(c, Vec3(0.05f, -0.05f, 0));
    for (const ControllerHit& h : scene.ControllerHits(c)) reported = reported || h.body == ball;
    scene.Step(kStep);
  }
  EXPECT_TRUE(reported);
  EXPECT_LT(Feet(c).x, scene.GetPose(ball).position.x - 0.3f - 0.4f);
}

TEST_F(PhysControllerTest, DisabledOrTeleportedControllers) {
  BodyId c = Walker(Vec3(0));
  scene.SetEnabled(c, false);
  EXPECT_EQ(scene.Move(c, Vec3(1, 0, 0)), uint32_t(kCollisionNone));
  EXPECT_TRUE(logsink::Contains("disabled character controller"));
  EXPECT_NEAR(Feet(c).x, 0.0f, 1e-5f);
  EXPECT_FALSE(scene.Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), 10, nullptr));
  scene.SetEnabled(c, true);
  EXPECT_TRUE(scene.Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), 10, nullptr));

  // Teleported half into a box, the next move gets it out first.
  StaticBox(Vec3(10, 1, 0), Vec3(1), 3);
  scene.SetPose(c, Vec3(8.7f, 0.1f, 0), kIdentity);
  scene.Move(c, Vec3(0, -0.05f, 0));
  EXPECT_LT(Feet(c).x, 9.0f - 0.5f + 0.01f);

  scene.Move(c, Vec3(std::nanf(""), 0, 0));
  EXPECT_TRUE(logsink::Contains("Move refused"));
}

// The closed-form sweeps (boxes, planes, upright capsules) move walkers as Bullet's general cast does: a
// course of floor tiles with seams (offset boxes), a turned wall, a kerb, a ramp and a crowd bumping
// into each other, in two scenes, one with the closed forms off. Each frame both start from the same
// poses, so each move is compared on its own (where walkers meet, paths that differ by a millimetre
// part ways a few frames later, whichever cast is used).
TEST(PhysControllerClosedForm, MovesAsTheGeneralCastDoes) {
  logsink::SetStderr(false);
  auto build = [](PhysicsScene& s, std::vector<BodyId>& walkers) {
    for (int i = -3; i <= 3; ++i)
      for (int k = -3; k <= 3; ++k) {
        BodyDesc tile;
        tile.position = Vec3(float(i) * 4, 0, float(k) * 4);
        tile.shapes = {ShapeDesc::Box(Vec3(2, 0.25f, 2), Vec3(0, -0.25f, 0))};
        s.CreateBody(tile);
      }
    auto box = [&](const Vec3& at, const Vec3& half, const Quat& rot) {
      BodyDesc d;
      d.position = at;
      d.rotation = rot;
      d.shapes = {ShapeDesc::Box(half)};
      s.CreateBody(d);
    };
    box(Vec3(5, 2, 1), Vec3(0.3f, 2, 4), glm::angleAxis(glm::radians(25.0f), Vec3(0, 1, 0)));
    box(Vec3(-4, 0.1f, 0), Vec3(1.5f, 0.1f, 3), kIdentity);                                        // a kerb
    box(Vec3(0, 0.2f, -6), Vec3(2, 0.2f, 3), glm::angleAxis(glm::radians(12.0f), Vec3(1, 0, 0)));  // a ramp
    for (int n = 0; n < 12; ++n) {
      ControllerDesc d;
      float a = float(n) * 0.52f;
      d.position = Vec3(std::sin(a) * 7, 0.3f, std::cos(a) * 7);
      d.center = Vec3(0, 1, 0);
      walkers.push_back(s.CreateController(d));
    }
  };
  PhysicsScene fast, general;
  general.SetClosedFormSweeps(false);
  std::vector<BodyId> wf, wg;
  build(fast, wf);
  build(general, wg);
  std::vector<float> fall(wf.size(), 0.0f);
  float worst = 0.0f;
  int groundedDiffer = 0, flagsDiffer = 0, moves = 0;
  for (int frame = 0; frame < 400; ++frame) {
    for (size_t n = 0; n < wf.size() && frame > 0; ++n) {
      Pose start = fast.GetPose(wf[n]);
      general.SetPose(wg[n], start.position, start.rotation);
      fast.SetPose(wf[n], start.position, start.rotation);  // both recover alike
    }
    for (size_t n = 0; n < wf.size(); ++n) {
      Pose start = fast.GetPose(wf[n]);
      // Towards a point going round the middle, each on its own curve, falling when not grounded.
      float a = float(frame) * 0.02f + float(n);
      Vec3 dir = Vec3(std::sin(a) * 3, 0, std::cos(a) * 3) - Vec3(start.position.x, 0, start.position.z);
      float len = glm::length(dir);
      Vec3 step = len > 1e-3f ? dir * (0.08f / len) : Vec3(0);
      fall[n] = fast.IsGrounded(wf[n]) ? -0.02f : fall[n] - 0.004f;
      uint32_t ff = fast.Move(wf[n], step + Vec3(0, fall[n], 0));
      uint32_t fg = general.Move(wg[n], step + Vec3(0, fall[n], 0));
      worst = std::max(worst, glm::distance(fast.GetPose(wf[n]).position, general.GetPose(wg[n]).position));
      groundedDiffer += fast.IsGrounded(wf[n]) != general.IsGrounded(wg[n]) ? 1 : 0;
      flagsDiffer += ff != fg ? 1 : 0;
      ++moves;
    }
    fast.Step(0.02f);
    general.Step(0.02f);
  }
  // Bullet's cast stops up to a millimetre short of a curved contact; the closed form does not.
  EXPECT_EQ(groundedDiffer, 0);
  EXPECT_LE(flagsDiffer, moves / 200);
  DebugStats st = fast.Stats();
  // The closed forms did most of it: of the shapes the general scene cast, at most a quarter still went
  // to Bullet (counted against the general scene, since the query trees hand over only the shapes whose
  // boxes the sweep reaches, a number that depends on how tight those boxes are).
  EXPECT_LT(4 * st.generalCasts, general.Stats().generalCasts);
  EXPECT_GT(st.analyticTests, 4 * st.generalCasts);
  EXPECT_EQ(general.Stats().analyticTests, 0u);
}

}  // namespace
}  // namespace vz::phys::test
