// Bodies and stepping: trigger and collision events, layers, forces, constraints, explosions, bad input.
#include <cmath>
#include <limits>
#include <string>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vz::phys::test {
namespace {

// Steps a physics scene by hand and checks the poses, velocities and events that come out. Tests
// create bodies through the fixture's helpers or a BodyDesc, advance with Run or Step, and filter
// the returned events by type. A step is a fiftieth of a second, so Run(50) is one second. Events
// are handed over once: after a Run or TakeEvents, later reads show just what is new, and several
// tests rely on that to separate phases. Removing or disabling a body can queue events without a
// step.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// --- Trigger zones ----------------------------------------------------------------------------------

class PhysTriggerTest : public PhysicsFixture {
 protected:
  // A zone around the origin and a ball that coasts through it along x without gravity.
  void SetUp() override {
    // The base fixture goes first because the lines below already use its scene.
    PhysicsFixture::SetUp();
    zone = StaticBox(Vec3(0), Vec3(1), 100, 0, true);
    ball = Ball(Vec3(-3, 0, 0), 0.25f, 1.0f, 200, false);
    // At 0.1 m a step the ball's front, starting at x = -2.75, reaches the zone's side at -1 after
    // about 18 steps.
    scene.SetLinearVelocity(ball, Vec3(5, 0, 0));
  }
  BodyId zone, ball;
};

TEST_F(PhysTriggerTest, PassingThroughEntersAndLeavesExactlyOnce) {
  auto events = Run(100);  // 10 m: well out the other side
  auto enters = Only(events, EventType::TriggerEnter);
  auto exits = Only(events, EventType::TriggerExit);
  ASSERT_EQ(enters.size(), 1u);
  ASSERT_EQ(exits.size(), 1u);
  // The trigger is reported as `a` and the solid body as `b`; the user ids follow the same order.
  EXPECT_EQ(enters[0].a, zone);
  EXPECT_EQ(enters[0].b, ball);
  EXPECT_EQ(enters[0].userA, 100u);
  EXPECT_EQ(enters[0].userB, 200u);
  // Trigger contacts must not show up as collisions too.
  EXPECT_EQ(Count(events, EventType::CollisionEnter), 0);
  // The enter comes before the exit, and the ball was not slowed by the zone.
  auto enterAt = std::find_if(events.begin(), events.end(), [](auto& e) { return e.type == EventType::TriggerEnter; });
  auto exitAt = std::find_if(events.begin(), events.end(), [](auto& e) { return e.type == EventType::TriggerExit; });
  // Both iterators point into the same vector, so comparing them compares the order of the events.
  EXPECT_LT(enterAt, exitAt);
  EXPECT_NEAR(scene.LinearVelocity(ball).x, 5.0f, 1e-3f);
}

// Picks which side of the contact goes away and how; the four combinations are run below.
struct EndCase {
  const char* name;
  bool removeZone;  // otherwise the ball
  bool disable;     // otherwise remove
};

// Inherits the zone and ball from the trigger fixture, so SetUp has already set the ball moving.
class PhysTriggerEndTest : public PhysTriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PhysTriggerEndTest, RemovingOrDisablingEitherSideEndsTheContactOnce) {
  const EndCase& c = GetParam();
  // Cancels the coasting speed, or the ball would leave the zone by itself and cause an exit of
  // its own.
  scene.SetLinearVelocity(ball, Vec3(0));
  scene.SetPose(ball, Vec3(0), kIdentity);  // sitting inside the zone
  auto events = Run(3);
  // Run has already drained the enter, so the counts after the removal start from nothing.
  ASSERT_EQ(Count(events, EventType::TriggerEnter), 1);

  BodyId target = c.removeZone ? zone : ball;
  if (c.disable) {
    scene.SetEnabled(target, false);
  } else {
    scene.RemoveBody(target);
  }
  events = scene.TakeEvents();  // the exit is there at once, before any step
  ASSERT_EQ(Count(events, EventType::TriggerExit), 1) << c.name;
  // More steps show that stepping does not report the same exit again; the events are joined so
  // the total can be checked.
  auto more = Run(20);
  events.insert(events.end(), more.begin(), more.end());
  auto exits = Only(events, EventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u) << c.name;
  // The exit still names both bodies and their user ids, even when one was just removed and its
  // handle is no longer valid.
  EXPECT_EQ(exits[0].a, zone);
  EXPECT_EQ(exits[0].b, ball);
  EXPECT_EQ(exits[0].userA, 100u);
  EXPECT_EQ(Count(events, EventType::TriggerEnter), 0);

  if (c.disable) {
    // A body enabled again inside the zone starts a new contact and so gets a new enter.
    scene.SetEnabled(target, true);
    auto back = Run(5);
    EXPECT_EQ(Count(back, EventType::TriggerEnter), 1) << c.name;
    EXPECT_EQ(Count(back, EventType::TriggerExit), 0) << c.name;
  } else {
    EXPECT_FALSE(scene.IsValid(target));
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, PhysTriggerEndTest,
                         ::testing::Values(EndCase{"remove zone", true, false}, EndCase{"remove ball", false, false},
                                           EndCase{"disable zone", true, true}, EndCase{"disable ball", false, true}),
                         [](const auto& tp) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the spaces are replaced.
                           std::string n = tp.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

// A kinematic trigger is swept through a static zone and a static wall that overlap each other.
// The moving body meets both, while the static pair stays silent.
TEST_F(PhysicsFixture, KinematicTriggerMeetsStaticSolidButStaticPairsNeverMeet) {
  BodyId wall = StaticBox(Vec3(3, 0, 0), Vec3(0.5f, 2, 2), 7);
  BodyId staticZone = StaticBox(Vec3(3, 0, 0), Vec3(1), 8, 0, true);  // overlaps the wall, never reported
  BodyDesc d;
  d.type = BodyType::Kinematic;
  d.trigger = true;
  d.shapes = {ShapeDesc::Sphere(0.2f)};
  d.userId = 9;
  BodyId shot = scene.CreateBody(d);
  std::vector<PhysicsEvent> events;
  // The shot moves 0.1 m a step from x = 0 to 3.9. With radius 0.2 it reaches the zone's side at
  // 2.0 when its centre is at 1.8, and the wall's at 2.5 when it is at 2.3, so the two enters come
  // from different steps.
  for (int i = 0; i < 40; ++i) {
    scene.MovePosition(shot, Vec3(0.1f * float(i), 0, 0));
    scene.Step(kStep);
    scene.TakeEvents(events);
  }
  auto enters = Only(events, EventType::TriggerEnter);
  ASSERT_EQ(enters.size(), 2u);  // the static zone and the wall, each once
  for (const PhysicsEvent& e : enters) {
    // With two triggers in contact either may be `a`, so both orders are accepted.
    EXPECT_TRUE(e.a == shot || e.a == staticZone);
    EXPECT_TRUE(e.b == shot || e.b == wall);
  }
  // The user ids 8 and 7 belong to the static zone and the wall.
  for (const PhysicsEvent& e : events) EXPECT_FALSE(e.userA == 8 && e.userB == 7);
}

TEST_F(PhysicsFixture, TriggerEventsNameTheShapesThatTouched) {
  BodyDesc zones;
  zones.trigger = true;
  // The events number shapes by their place in this list, so the box at x = 5 is shape 1.
  zones.shapes = {ShapeDesc::Box(Vec3(1), Vec3(-5, 0, 0)), ShapeDesc::Box(Vec3(1), Vec3(5, 0, 0))};
  BodyId zone = scene.CreateBody(zones);
  BodyId ball = Ball(Vec3(5, 0, 0), 0.3f, 1.0f, 0, false);  // resting in the second zone
  auto events = Run(5);
  auto enters = Only(events, EventType::TriggerEnter);
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].a, zone);
  EXPECT_EQ(enters[0].shapeA, 1);
  EXPECT_EQ(enters[0].b, ball);
  EXPECT_EQ(enters[0].shapeB, 0);
  // A static zone turned kinematic (it started to move) keeps its contacts.
  scene.SetType(zone, BodyType::Kinematic);
  EXPECT_EQ(scene.Type(zone), BodyType::Kinematic);
  // Changing the type must not rebuild the contact, which would show as an exit followed by a new
  // enter.
  events = Run(10);
  EXPECT_EQ(Count(events, EventType::TriggerEnter), 0);
  EXPECT_EQ(Count(events, EventType::TriggerExit), 0);
  scene.RemoveBody(ball);
  auto exits = Only(scene.TakeEvents(), EventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].shapeA, 1);  // an exit names the shapes the contact began with
}

// --- Collisions -------------------------------------------------------------------------------------

TEST_F(PhysicsFixture, DroppedBallReportsOneCollisionEnterWithImpactData) {
  BodyId ground = Ground();
  // The lowest point starts 2 m above the ground, which is the drop height used in the speed check
  // below.
  BodyId ball = Ball(Vec3(0, 2.5f, 0), 0.5f, 1.0f, 42);
  auto events = Run(150);  // falls for 0.64 s, then rests for the rest
  auto enters = Only(events, EventType::CollisionEnter);
  ASSERT_EQ(enters.size(), 1u);
  const PhysicsEvent& e = enters[0];
  // Two solid bodies may come in either order, so the normal and velocity below are turned to the
  // ball's side before they are checked.
  EXPECT_TRUE((e.a == ground && e.b == ball) || (e.a == ball && e.b == ground));
  // Normal from b towards a; relative velocity is a's minus b's before the step.
  Vec3 ballSideNormal = e.a == ball ? e.normal : -e.normal;
  EXPECT_GT(ballSideNormal.y, 0.99f);
  float ballSpeed = e.a == ball ? e.relativeVelocity.y : -e.relativeVelocity.y;
  // A fall of 2 m ends at sqrt(2 * 9.81 * 2), about 6.3 m/s, downwards; the tolerance allows for
  // the speed changing in whole steps.
  EXPECT_NEAR(ballSpeed, -std::sqrt(2 * 9.81f * 2.0f), 0.5f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
  EXPECT_EQ(Count(events, EventType::CollisionExit), 0);  // resting does not flicker
  EXPECT_NEAR(scene.GetPose(ball).position.y, 0.5f, 0.02f);
}

TEST_F(PhysicsFixture, LayerMatrixDecidesWhoTouches) {
  Ground(2);
  BodyId kept = Ball(Vec3(0, 1, 0));
  BodyId passer = Ball(Vec3(5, 1, 0));
  scene.SetLayer(kept, 1);
  scene.SetLayer(passer, 3);
  // The setting is symmetric: given as (3, 2), it is read back as (2, 3) below.
  scene.SetLayerCollision(3, 2, false);
  EXPECT_FALSE(scene.LayersCollide(2, 3));
  // The mask has one bit per layer, so layer 3 keeps every bit but bit 2.
  EXPECT_EQ(scene.LayerCollisionMask(3), ~(1u << 2));
  Run(100);
  EXPECT_NEAR(scene.GetPose(kept).position.y, 0.5f, 0.02f);
  EXPECT_LT(scene.GetPose(passer).position.y, -1.0f);

  // Turned back on while overlapping, the pair is found again.
  scene.SetPose(passer, Vec3(5, 0.3f, 0), kIdentity);
  // Clears the speed gathered while falling, so the ball does not shoot through the ground once
  // the layers collide again.
  scene.SetLinearVelocity(passer, Vec3(0));
  scene.SetLayerCollision(3, 2, true);
  Run(50);
  // Placed at 0.3 with radius 0.5, the ball starts 0.2 deep and must be pushed out to rest on top.
  EXPECT_NEAR(scene.GetPose(passer).position.y, 0.5f, 0.05f);
}

// --- Forces, drag, constraints ----------------------------------------------------------------------

struct ForceCase {
  ForceMode mode;
  float expectedVx;  // after one step, mass 2, push of 2 along x
};

class PhysForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

// Supplies readable names for the parameterised tests; the final return covers values outside the
// listed modes.
std::string ModeName(ForceMode m) {
  switch (m) {
    case ForceMode::Force:
      return "Force";
    case ForceMode::Acceleration:
      return "Acceleration";
    case ForceMode::Impulse:
      return "Impulse";
    case ForceMode::VelocityChange:
      return "VelocityChange";
  }
  return "Unknown";
}

// Gravity is off and a single step is taken, so the speed comes from the push alone.
TEST_P(PhysForceModeTest, EachModeScalesByMassAndTimeAsNamed) {
  BodyId b = Ball(Vec3(0), 0.5f, 2.0f, 0, false);
  scene.AddForce(b, Vec3(2, 0, 0), GetParam().mode);
  scene.Step(kStep);
  EXPECT_NEAR(scene.LinearVelocity(b).x, GetParam().expectedVx, 1e-4f);
}

// With mass 2 and a step of 0.02 s the push gives 0.02 as a force, 0.04 as an acceleration, 1 as
// an impulse and 2 as a velocity change.
INSTANTIATE_TEST_SUITE_P(Modes, PhysForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f / 2.0f * kStep},
                                           ForceCase{ForceMode::Acceleration, 2.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 2.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f}),
                         [](const auto& tp) { return ModeName(tp.param.mode); });

TEST_F(PhysicsFixture, DragSlowsAsTheFixedStepFormulaSays) {
  BodyId b = Ball(Vec3(0), 0.5f, 1.0f, 0, false);
  scene.SetDrag(b, 1.0f);
  scene.SetLinearVelocity(b, Vec3(10, 0, 0));
  Run(50);
  // Each step divides the speed by 1 + drag * step = 1.02, which leaves about 3.72 after 50 steps.
  // Continuous decay would give 3.68, outside the tolerance, so the test tells the two apart.
  EXPECT_NEAR(scene.LinearVelocity(b).x, 10.0f / std::pow(1.02f, 50.0f), 0.02f);
}

TEST_F(PhysicsFixture, FreezeAllHoldsABodyStillWhenStruck) {
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.shapes = {ShapeDesc::Box(Vec3(0.5f))};
  d.position = Vec3(0, 3, 0);
  d.constraints = kFreezeAll;
  BodyId held = scene.CreateBody(d);
  // Strikes 0.3 above the box's centre with a heavy ball, so the blow would turn the box as well
  // as push it if it were free.
  BodyId hammer = Ball(Vec3(-3, 3.3f, 0), 0.3f, 50.0f, 0, false);
  scene.SetLinearVelocity(hammer, Vec3(10, 0, 0));
  auto events = Run(60);
  EXPECT_EQ(Count(events, EventType::CollisionEnter), 1);  // it was hit
  Pose p = scene.GetPose(held);
  EXPECT_NEAR(glm::length(p.position - Vec3(0, 3, 0)), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so only the size of w matters.
  EXPECT_NEAR(std::fabs(p.rotation.w), 1.0f, 1e-5f);
  EXPECT_LT(scene.GetPose(hammer).position.x, 0.0f);  // bounced off a wall that does not give
}

TEST_F(PhysicsFixture, FreezingOneAxisKeepsItAndLeavesTheOthers) {
  BodyId b = Ball(Vec3(0, 5, 0));
  scene.SetLinearVelocity(b, Vec3(0, -3, 0));
  // Set while the body is already falling at 3 m/s: the constraint must stop existing motion along
  // y as well as later pushes.
  scene.SetConstraints(b, kFreezePositionY | kFreezeRotation);
  EXPECT_EQ(scene.GetConstraints(b), uint32_t(kFreezePositionY | kFreezeRotation));
  scene.AddForce(b, Vec3(1, 1, 0), ForceMode::VelocityChange);
  scene.AddTorque(b, Vec3(0, 5, 0), ForceMode::VelocityChange);
  Run(50);
  Pose p = scene.GetPose(b);
  EXPECT_NEAR(p.position.y, 5.0f, 1e-4f);  // gravity, the old fall and the push all held
  EXPECT_NEAR(p.position.x, 1.0f, 0.01f);  // 1 m/s for 1 s
  EXPECT_NEAR(glm::length(scene.AngularVelocity(b)), 0.0f, 1e-6f);
  // Lifting the constraint must let gravity act again; in 0.2 s the ball drops about 0.2 m.
  scene.SetConstraints(b, kConstraintNone);
  Run(10);
  EXPECT_LT(scene.GetPose(b).position.y, 4.9f);
}

// --- Explosions -------------------------------------------------------------------------------------

TEST_F(PhysicsFixture, ExplosionReachesOnlyWithinItsRadiusAndFadesLinearly) {
  // Balls of radius 0.5; the distance that counts is to their surface.
  const float surfaceDistance[] = {1.5f, 3.5f, 4.9f, 5.1f, 8.0f};
  std::vector<BodyId> balls;
  // Adding the radius to the centre puts the near surface at the listed distance from the blast.
  for (float s : surfaceDistance) balls.push_back(Ball(Vec3(s + 0.5f, 0, 0), 0.5f, 2.0f, 0, false));
  for (BodyId b : balls) scene.AddExplosionForce(b, 100.0f, Vec3(0), 5.0f, 0.0f, ForceMode::Impulse);
  for (size_t i = 0; i < balls.size(); ++i) {
    float vx = scene.LinearVelocity(balls[i]).x;
    // At 1.5 m the impulse is 100 * (1 - 0.3) = 70, or 35 m/s for mass 2. At 4.9 m it is down to 1
    // m/s, and at 5.1 m nothing arrives, although the two balls are just 0.2 m apart.
    float expected = surfaceDistance[i] <= 5.0f ? 100.0f * (1.0f - surfaceDistance[i] / 5.0f) / 2.0f : 0.0f;
    EXPECT_NEAR(vx, expected, 0.05f) << "surface at " << surfaceDistance[i];
  }
  // The upwards modifier lowers the apparent centre, so what it hits also goes up.
  BodyId lifted = Ball(Vec3(0, 0, 3), 0.5f, 1.0f, 0, false);
  EXPECT_TRUE(scene.AddExplosionForce(lifted, 10.0f, Vec3(0), 5.0f, 3.0f, ForceMode::Impulse));
  EXPECT_GT(scene.LinearVelocity(lifted).y, 0.5f);
  EXPECT_GT(scene.LinearVelocity(lifted).z, 0.5f);
}

// --- Time, bad input, stale handles -----------------------------------------------------------------

TEST_F(PhysicsFixture, StepOfZeroChangesNothing) {
  Ground();
  BodyId falling = Ball(Vec3(0, 3, 0));
  BodyDesc k;
  k.type = BodyType::Kinematic;
  k.shapes = {ShapeDesc::Box(Vec3(0.5f))};
  BodyId mover = scene.CreateBody(k);
  scene.SetLinearVelocity(falling, Vec3(1, 0, 0));
  Run(10);
  // Throws away the events of the warm-up, so the empty list checked below speaks for the zero
  // steps alone.
  scene.TakeEvents();
  Pose before = scene.GetPose(falling);
  Vec3 v = scene.LinearVelocity(falling);
  scene.MovePosition(mover, Vec3(5, 0, 0));
  for (int i = 0; i < 5; ++i) scene.Step(0.0f);
  Pose after = scene.GetPose(falling);
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(after.rotation, before.rotation);
  EXPECT_EQ(scene.LinearVelocity(falling), v);
  EXPECT_EQ(scene.GetPose(mover).position, Vec3(0));  // the pending move waits for a real step
  EXPECT_TRUE(scene.TakeEvents().empty());
  // The first step with a real duration carries out the move that was waiting.
  scene.Step(kStep);
  EXPECT_NEAR(scene.GetPose(mover).position.x, 5.0f, 1e-5f);
}

TEST_F(PhysicsFixture, NonFiniteValuesAreRefusedWithALogLine) {
  BodyId b = Ball(Vec3(1, 2, 3), 0.5f, 1.0f, 0, false);
  // Gives the body a known finite speed, so a refused call can be told from one that wiped the
  // state.
  scene.SetLinearVelocity(b, Vec3(1, 0, 0));

  scene.SetPose(b, Vec3(kNaN, 0, 0), kIdentity);
  EXPECT_TRUE(logsink::Contains("SetPose refused"));
  scene.SetLinearVelocity(b, Vec3(0, kInf, 0));
  scene.AddForce(b, Vec3(kNaN), ForceMode::Impulse);
  scene.AddExplosionForce(b, kInf, Vec3(0), 5.0f);
  scene.MovePosition(b, Vec3(kInf));
  scene.Step(kNaN);
  scene.Step(-1.0f);
  EXPECT_TRUE(logsink::Contains("Step refused"));
  // Exact equality is meant: refused calls and refused steps must leave pose and speed untouched,
  // not just finite.
  EXPECT_EQ(scene.GetPose(b).position, Vec3(1, 2, 3));
  EXPECT_EQ(scene.LinearVelocity(b), Vec3(1, 0, 0));

  BodyDesc bad;
  bad.position = Vec3(0, kNaN, 0);
  bad.shapes = {ShapeDesc::Box(Vec3(1))};
  // A refused creation returns a handle that converts to false, so callers can test the result
  // directly.
  EXPECT_FALSE(scene.CreateBody(bad));
  BodyDesc noShape;
  EXPECT_FALSE(scene.CreateBody(noShape));
  BodyDesc dynamicMesh;
  dynamicMesh.type = BodyType::Dynamic;
  dynamicMesh.shapes = {ShapeDesc::Mesh({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {0, 1, 2})};
  EXPECT_FALSE(scene.CreateBody(dynamicMesh));
  EXPECT_TRUE(logsink::Contains("triangle mesh cannot be on a dynamic body"));
  BodyDesc badIndex;
  // Index 2 points past the two vertices given, so the mesh must be rejected when the body is
  // created.
  badIndex.shapes = {ShapeDesc::Mesh({Vec3(0), Vec3(1, 0, 0)}, {0, 1, 2})};
  EXPECT_FALSE(scene.CreateBody(badIndex));

  scene.Step(kStep);
  // One step at 1 m/s moves the body 0.02 m from x = 1, so none of the refused values was kept for
  // later.
  EXPECT_NEAR(scene.GetPose(b).position.x, 1.02f, 1e-4f);  // still a healthy body
}

TEST_F(PhysicsFixture, FallingBelowTheKillHeightIsReportedOncePerFall) {
  scene.SetKillHeight(-5.0f);
  BodyId b = Ball(Vec3(0, 0, 0), 0.5f, 1.0f, 77);
  auto events = Run(100);  // falls about 49 m
  auto kills = Only(events, EventType::FellBelowKillHeight);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].a, b);
  EXPECT_EQ(kills[0].userA, 77u);
  // Going back above the height arms the report again, so the second fall yields its own event.
  scene.SetPose(b, Vec3(0), kIdentity);
  // Without this the ball would keep the speed of its first fall.
  scene.SetLinearVelocity(b, Vec3(0));
  events = Run(100);
  EXPECT_EQ(Count(events, EventType::FellBelowKillHeight), 1);
}

TEST_F(PhysicsFixture, StaleHandlesAreRefusedAfterTheSlotIsReused) {
  BodyId first = StaticBox(Vec3(0), Vec3(1), 5);
  scene.RemoveBody(first);
  BodyId second = StaticBox(Vec3(10, 0, 0), Vec3(1), 6);
  EXPECT_EQ(second.index, first.index);  // same slot, new generation
  EXPECT_FALSE(scene.IsValid(first));
  EXPECT_TRUE(scene.IsValid(second));
  // The old handle shares its slot with the new body, so these calls must be stopped by the
  // generation check or they would move, rename or delete the wrong body.
  scene.SetPose(first, Vec3(-50, 0, 0), kIdentity);
  scene.SetUserId(first, 99);
  scene.RemoveBody(first);
  EXPECT_TRUE(scene.IsValid(second));
  EXPECT_EQ(scene.GetPose(second).position, Vec3(10, 0, 0));
  EXPECT_EQ(scene.UserId(second), 6u);
  // A stale handle reads as user id 0 rather than as the id of the slot's new owner.
  EXPECT_EQ(scene.UserId(first), 0u);
  DebugStats s = scene.Stats();
  // The removed body no longer counts, although its slot was in use before.
  EXPECT_EQ(s.bodies, 1);
  EXPECT_EQ(s.staticBodies, 1);
}

TEST_F(PhysicsFixture, KinematicBodyPushesDynamicOnesAndSwitchingKindKeepsContacts) {
  Ground();
  BodyDesc k;
  k.type = BodyType::Kinematic;
  k.shapes = {ShapeDesc::Box(Vec3(0.5f, 0.5f, 2))};
  k.position = Vec3(-2, 0.5f, 0);
  BodyId pusher = scene.CreateBody(k);
  BodyId ball = Ball(Vec3(0, 0.5f, 0));
  // Lets the ball settle on the ground before the push begins.
  Run(10);
  // The pusher goes from x = -2 to 0.5 in steps of 0.05, which takes its front face from -1.5 to
  // 1.0, through the place where the ball was resting.
  for (int i = 1; i <= 50; ++i) {
    scene.MovePosition(pusher, Vec3(-2 + 0.05f * float(i), 0.5f, 0));
    scene.Step(kStep);
  }
  EXPECT_GT(scene.GetPose(ball).position.x, 1.0f);

  // A zone that a body sits in: turning the body kinematic and back keeps one continuous stay.
  BodyId zone = StaticBox(Vec3(10, 0.5f, 0), Vec3(1), 0, 0, true);
  BodyId sitter = Ball(Vec3(10, 0.5f, 0));
  auto events = Run(5);
  ASSERT_EQ(Count(events, EventType::TriggerEnter), 1);
  // The switch is made both ways, and the events of both phases are joined, so an exit or repeated
  // enter at either change would be caught.
  scene.SetKinematic(sitter, true);
  events = Run(5);
  scene.SetKinematic(sitter, false);
  auto more = Run(5);
  events.insert(events.end(), more.begin(), more.end());
  EXPECT_EQ(Count(events, EventType::TriggerEnter), 0);
  EXPECT_EQ(Count(events, EventType::TriggerExit), 0);
  (void)zone;
}

}  // namespace
}  // namespace vz::phys::test
