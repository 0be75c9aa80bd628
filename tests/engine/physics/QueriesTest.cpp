// Queries: ray reach and layer masks, sphere overlap edges, sweeps and nearest points.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vz::phys::test {
namespace {

using PhysQueriesTest = PhysicsFixture;

// Builds small scenes, asks them for rays, sweeps, sphere overlaps and nearest points, and
// compares the answers with distances worked out from the shapes' sizes. Box sizes are half
// extents, so a box's near face lies at its centre minus that value. Many tests tag bodies with a
// userId to recognise them in the hits, and use a QueryFilter to narrow what a query sees. Several
// change a body and query again without a step between, so answers have to follow the present
// state and not that of the last step.
TEST_F(PhysQueriesTest, RayReachesAWallWithinItsLengthAndNotBeyond) {
  BodyId near = StaticBox(Vec3(199.5f, 0, 0), Vec3(0.5f, 10, 10), 1);  // face at x = 199
  BodyId far = StaticBox(Vec3(201.5f, 0, 30), Vec3(0.5f, 10, 10), 2);  // face at x = 201
  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 200.0f, &hit));
  EXPECT_EQ(hit.body, near);
  EXPECT_EQ(hit.userId, 1u);
  EXPECT_NEAR(hit.distance, 199.0f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 199.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

  // At z = 30 the ray passes the near wall, which spans z from -10 to 10, and heads for the far
  // one. That face, at x = 201, is 1 beyond the reach of 200.
  EXPECT_FALSE(scene.Raycast(Vec3(0, 0, 30), Vec3(1, 0, 0), 200.0f, &hit));
  // The direction has length 2, yet the distance must be 201 and not 100.5: it is measured in
  // world units, not in multiples of the direction given. An infinite length is a valid reach.
  ASSERT_TRUE(scene.Raycast(Vec3(0, 0, 30), Vec3(2, 0, 0), std::numeric_limits<float>::infinity(), &hit));
  EXPECT_EQ(hit.body, far);
  EXPECT_NEAR(hit.distance, 201.0f, 1e-3f);
}

// Along the ray stand the zone at x = 2, the layer 3 wall at 5 and the layer 0 wall at 10, so each
// change of the filter brings a different body to the front.
TEST_F(PhysQueriesTest, LayerMaskAndTriggerFlagDecideWhatARaySees) {
  StaticBox(Vec3(5, 0, 0), Vec3(0.5f), 1, 3);                    // front wall, layer 3
  StaticBox(Vec3(10, 0, 0), Vec3(0.5f), 2, 0);                   // back wall, layer 0
  StaticBox(Vec3(2, 0, 0), Vec3(0.5f), 3, 0, /*trigger*/ true);  // a zone in front of both
  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, &hit));
  EXPECT_EQ(hit.userId, 1u);  // zones are skipped unless asked for
  QueryFilter f;
  // Clears bit 3 and keeps the other bits set, so the ray goes through the front wall and on to
  // the back one.
  f.layerMask = ~(1u << 3);
  ASSERT_TRUE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, &hit, f));
  EXPECT_EQ(hit.userId, 2u);
  f.hitTriggers = true;
  ASSERT_TRUE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, &hit, f));
  EXPECT_EQ(hit.userId, 3u);
  // With no layer bit set nothing can match, even though triggers are still asked for.
  f.layerMask = 0;
  EXPECT_FALSE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, &hit, f));
}

TEST_F(PhysQueriesTest, RayFromInsideAShapeSkipsItAndRaycastAllListsEachBodyOnce) {
  BodyId inside = StaticBox(Vec3(0), Vec3(1), 1);
  BodyDesc two;
  two.position = Vec3(5, 0, 0);
  // The second box is centred at x = 5 + 2 = 7, so a ray along x crosses both boxes of this one
  // body.
  two.shapes = {ShapeDesc::Box(Vec3(0.5f), Vec3(0, 0, 0)), ShapeDesc::Box(Vec3(0.5f), Vec3(2, 0, 0))};
  two.userId = 2;
  BodyId compound = scene.CreateBody(two);
  BodyDesc ball;
  ball.position = Vec3(10, 0, 0);
  ball.shapes = {ShapeDesc::Sphere(1)};
  ball.userId = 3;
  scene.CreateBody(ball);
  BodyDesc pill;
  pill.position = Vec3(14, 0, 0);
  pill.shapes = {ShapeDesc::Capsule(0.5f, 3.0f)};
  pill.userId = 4;
  scene.CreateBody(pill);

  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, &hit));
  EXPECT_EQ(hit.body, compound);
  // The ray starts inside the box around the origin and passes it by. The first face ahead is the
  // compound's, at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  std::vector<RaycastHit> all;
  // Starting from x = -5 the ray is outside the first box, so that body now counts. Hits are
  // expected nearest first, with distances from the start: faces at x = -1, 4.5, 9 and 13.5 give
  // 4, 9.5, 14 and 18.5.
  ASSERT_EQ(scene.RaycastAll(Vec3(-5, 0, 0), Vec3(1, 0, 0), 100, all), 4);
  EXPECT_EQ(all[0].body, inside);
  EXPECT_NEAR(all[0].distance, 4.0f, 1e-4f);
  EXPECT_EQ(all[1].userId, 2u);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);  // the nearer of its two boxes
  EXPECT_EQ(all[2].userId, 3u);
  EXPECT_NEAR(all[2].distance, 14.0f, 1e-4f);
  EXPECT_EQ(all[3].userId, 4u);
  EXPECT_NEAR(all[3].distance, 18.5f, 1e-4f);

  // Down onto the capsule's top cap and along its side.
  ASSERT_TRUE(scene.Raycast(Vec3(14, 10, 0), Vec3(0, -1, 0), 100, &hit));
  // The capsule's height of 3 includes both caps, so its top is at y = 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
  // The straight side ends at y = 1.5 - 0.5 = 1, so a ray at y = 0.7 meets the side and not the
  // cap, and the normal is level.
  ASSERT_TRUE(scene.Raycast(Vec3(14, 0.7f, -5), Vec3(0, 0, 1), 100, &hit));
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

// A shape posed so that its surface comes nearest the origin at x = 5, which lets all rows share
// the same expected numbers.
struct OverlapCase {
  const char* name;
  ShapeDesc shape;
  Vec3 offsetToSurface;  // body position for a nearest surface point at distance 5 from the origin
  Quat rotation;
};

class PhysOverlapEdgeTest : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {};

// A sphere of radius 5 at the origin just touches the surface at x = 5, and touching counts as
// overlap. Moving the centre to x = -0.1 opens a gap of 0.1, which must be enough to lose the
// body. CheckSphere has to agree with SphereOverlap on both sides of that edge.
TEST_P(PhysOverlapEdgeTest, ASurfaceAtTheRadiusIsInAndATenthFurtherIsOut) {
  const OverlapCase& c = GetParam();
  BodyDesc d;
  d.shapes = {c.shape};
  d.position = c.offsetToSurface;
  d.rotation = c.rotation;
  d.userId = 5;
  BodyId body = scene.CreateBody(d);
  std::vector<OverlapHit> hits;
  ASSERT_EQ(scene.SphereOverlap(Vec3(0), 5.0f, hits), 1) << c.name;
  EXPECT_EQ(hits[0].body, body);
  EXPECT_EQ(hits[0].userId, 5u);
  EXPECT_TRUE(scene.CheckSphere(Vec3(0), 5.0f));
  hits.clear();
  EXPECT_EQ(scene.SphereOverlap(Vec3(-0.1f, 0, 0), 5.0f, hits), 0) << c.name;  // surface at 5.1
  EXPECT_FALSE(scene.CheckSphere(Vec3(-0.1f, 0, 0), 5.0f));
  Vec3 nearest;
  float distance = 0;
  ASSERT_TRUE(scene.ClosestPoint(body, Vec3(0), &nearest, &distance));
  EXPECT_NEAR(distance, 5.0f, 1e-4f);
  EXPECT_NEAR(nearest.x, 5.0f, 1e-4f);
}

// Turned 45 degrees about y, a box of half extent 1 points a vertical edge at the origin, and that
// edge is the root of 2 from the box's centre. Centring the box at 5 plus that root puts the edge
// at x = 5.
const float kRoot2 = std::sqrt(2.0f);
// In the offset row the child sits at 9 - 3 = 6 and its face at 5, so ignoring a shape's own
// offset would fail it. The lambda turns row names into test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysOverlapEdgeTest,
    ::testing::Values(OverlapCase{"box_face", ShapeDesc::Box(Vec3(2)), Vec3(7, 0, 0), kIdentity},
                      OverlapCase{"box_corner_turned", ShapeDesc::Box(Vec3(1)), Vec3(5 + kRoot2, 0, 0),
                                  glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0))},
                      OverlapCase{"sphere", ShapeDesc::Sphere(1.5f), Vec3(6.5f, 0, 0), kIdentity},
                      OverlapCase{"capsule_side", ShapeDesc::Capsule(0.5f, 4.0f), Vec3(5.5f, 0, 0), kIdentity},
                      OverlapCase{"offset_child", ShapeDesc::Box(Vec3(1), Vec3(-3, 0, 0)), Vec3(9, 0, 0), kIdentity}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The shape number in a hit is the index in the body's shapes list: 0 for the box at z = -2, 1 for
// the sphere at z = 2.
TEST_F(PhysQueriesTest, HitsNameTheShapeOfACompoundTheyMet) {
  BodyDesc d;
  d.position = Vec3(10, 0, 0);
  d.shapes = {ShapeDesc::Box(Vec3(0.5f), Vec3(0, 0, -2)), ShapeDesc::Sphere(0.5f, Vec3(0, 0, 2))};
  BodyId body = scene.CreateBody(d);
  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(0, 0, 2), Vec3(1, 0, 0), 50, &hit));
  EXPECT_EQ(hit.body, body);
  EXPECT_EQ(hit.shape, 1);
  ASSERT_TRUE(scene.Raycast(Vec3(0, 0, -2), Vec3(1, 0, 0), 50, &hit));
  EXPECT_EQ(hit.shape, 0);
  ASSERT_TRUE(scene.SphereCast(Vec3(0, 0, 2), 0.2f, Vec3(1, 0, 0), 50, &hit));
  EXPECT_EQ(hit.shape, 1);
  std::vector<OverlapHit> hits;
  QueryFilter each;
  each.eachShape = true;
  // Both shapes come within 1.5 of the centre, so a radius of 2 takes in each of them.
  ASSERT_EQ(scene.SphereOverlap(Vec3(10, 0, 0), 2.0f, hits, each), 2);
  EXPECT_EQ(hits[0].shape, 0);
  EXPECT_EQ(hits[1].shape, 1);
  hits.clear();
  EXPECT_EQ(scene.SphereOverlap(Vec3(10, 0, 0), 2.0f, hits), 1);  // per body unless asked
}

TEST_F(PhysQueriesTest, SphereOverlapFiltersAndCountsBodiesOnce) {
  Ground(4, 1);
  StaticBox(Vec3(0, 1, 2), Vec3(0.5f), 2, 0, /*trigger*/ true);
  BodyDesc two;
  two.position = Vec3(2, 1, 0);
  two.shapes = {ShapeDesc::Box(Vec3(0.3f)), ShapeDesc::Box(Vec3(0.3f), Vec3(0, 0.7f, 0))};
  two.userId = 3;
  scene.CreateBody(two);
  StaticBox(Vec3(20, 1, 0), Vec3(0.5f), 4);  // out of reach
  std::vector<OverlapHit> hits;
  QueryFilter f;
  // Both boxes of the compound are within reach, yet they add one to the count, not two.
  EXPECT_EQ(scene.SphereOverlap(Vec3(0, 1, 0), 3.0f, hits, f), 2);  // ground and the compound; no zone
  f.hitTriggers = true;
  hits.clear();
  EXPECT_EQ(scene.SphereOverlap(Vec3(0, 1, 0), 3.0f, hits, f), 3);
  // Dropping layer 4 takes the ground out and leaves the zone and the compound. The loop below
  // confirms which body went, since the count alone would not.
  f.layerMask = ~(1u << 4);
  hits.clear();
  EXPECT_EQ(scene.SphereOverlap(Vec3(0, 1, 0), 3.0f, hits, f), 2);
  for (const OverlapHit& h : hits) EXPECT_NE(h.userId, 1u);
}

TEST_F(PhysQueriesTest, DisabledBodiesAreInvisibleToQueries) {
  BodyId wall = StaticBox(Vec3(5, 0, 0), Vec3(0.5f), 1);
  scene.SetEnabled(wall, false);
  std::vector<OverlapHit> hits;
  // A null hit is accepted when only a yes or no is wanted.
  EXPECT_FALSE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, nullptr));
  EXPECT_EQ(scene.SphereOverlap(Vec3(5, 0, 0), 1.0f, hits), 0);
  scene.SetEnabled(wall, true);
  EXPECT_TRUE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, nullptr));
}

TEST_F(PhysQueriesTest, MovedBodiesAreFoundWhereTheyAreNow) {
  BodyId wall = StaticBox(Vec3(5, 0, 0), Vec3(0.5f), 1);
  scene.SetPose(wall, Vec3(0, 0, 50), kIdentity);
  EXPECT_FALSE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), 100, nullptr));
  EXPECT_TRUE(scene.Raycast(Vec3(0), Vec3(0, 0, 1), 100, nullptr));
  BodyId ball = Ball(Vec3(0, 0, -20), 0.5f, 1.0f, 2, false);
  scene.SetLinearVelocity(ball, Vec3(50, 0, 0));
  // At 50 m/s the run has to last 0.4 s to carry the ball 20 m. The ball's radius is 0.5, so a
  // different step length would make the ray at x = 20 miss it.
  Run(20);  // now 20 m along x
  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(20, 10, -20), Vec3(0, -1, 0), 20, &hit));
  EXPECT_EQ(hit.userId, 2u);
}

TEST_F(PhysQueriesTest, BodiesMovedBetweenStepsAreFoundAtOnce) {
  BodyId ball = Ball(Vec3(0, 0, 0), 0.5f, 1.0f, 3, false);
  ControllerDesc d;
  d.position = Vec3(0, 0, 10);
  d.userId = 4;
  BodyId walker = scene.CreateController(d);
  // Stepping and then finding the ball at its old place gives the scene a chance to hold on to old
  // positions, so a stale answer would show in the queries that follow.
  Run(2);
  ASSERT_TRUE(scene.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, nullptr));
  scene.SetPose(ball, Vec3(30, 0, 0), kIdentity);
  // Move takes a displacement while SetPose takes a position: the controller goes from z = 10 to z
  // = 30.
  scene.Move(walker, Vec3(0, 0, 20));
  RaycastHit hit;
  EXPECT_FALSE(scene.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, &hit));
  ASSERT_TRUE(scene.Raycast(Vec3(30, 10, 0), Vec3(0, -1, 0), 20, &hit));
  EXPECT_EQ(hit.userId, 3u);
  EXPECT_FALSE(scene.Raycast(Vec3(0, 10, 10), Vec3(0, -1, 0), 20, &hit));
  ASSERT_TRUE(scene.Raycast(Vec3(0, 10, 30), Vec3(0, -1, 0), 20, &hit));
  EXPECT_EQ(hit.userId, 4u);
  std::vector<OverlapHit> near;
  EXPECT_EQ(scene.SphereOverlap(Vec3(30, 0, 0), 1.0f, near), 1);
}

// The query trees skip branches with none of a query's layers: a body on another layer, in a crowd or
// among walls, is still found, and after its layer changes it answers to the new one only.
TEST_F(PhysQueriesTest, AQueryForOneLayerFindsItsBodyInACrowdAndFollowsALayerChange) {
  for (int n = 0; n < 40; ++n) {
    ControllerDesc d;
    float a = float(n) * 0.7f;
    // Puts the controllers around the ball at distances of 1.5, 2, 2.5 and 3 from the origin, so
    // all 40 are within the search radius of 4.
    d.position = Vec3(std::cos(a), 0, std::sin(a)) * (1.5f + float(n % 4) * 0.5f);
    d.layer = 5;
    scene.CreateController(d);
  }
  // A grid of 8 by 5 walls with x from -12 to 9 and z from 6 to 18. One of them stands at (0, 0,
  // 9), exactly where the wall with userId 8 is added below, so after the layer change only the
  // layer tells those two apart.
  for (int n = 0; n < 40; ++n) StaticBox(Vec3(float(n % 8) * 3 - 12, 0, float(n / 8) * 3 + 6), Vec3(1), 100, 6);
  BodyId ball = Ball(Vec3(0, 0, 0), 0.3f, 1.0f, 7, false);
  BodyId wall = StaticBox(Vec3(0, 0, 9), Vec3(1), 8, 6);
  scene.SetLayer(ball, 3);
  // Lists the userIds of the bodies on a single layer within 4 of a point.
  auto found = [&](const Vec3& at, int layer) {
    std::vector<OverlapHit> hits;
    QueryFilter f;
    f.layerMask = 1u << layer;
    scene.SphereOverlap(at, 4.0f, hits, f);
    std::vector<uint64_t> users;
    for (const OverlapHit& h : hits) users.push_back(h.userId);
    return users;
  };
  EXPECT_EQ(found(Vec3(0), 3), std::vector<uint64_t>{7});
  EXPECT_EQ(found(Vec3(0), 5).size(), 40u);
  RaycastHit hit;
  QueryFilter onlyBall;
  onlyBall.layerMask = 1u << 3;
  ASSERT_TRUE(scene.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, &hit, onlyBall));
  EXPECT_EQ(hit.userId, 7u);

  scene.SetLayer(ball, 4);  // after the trees were built
  scene.SetLayer(wall, 3);
  EXPECT_TRUE(found(Vec3(0), 4) == std::vector<uint64_t>{7});
  EXPECT_TRUE(found(Vec3(0, 0, 9), 3) == std::vector<uint64_t>{8});
  // Layer 3 now holds the wall instead of the ball. The wall's near face is at z = 8, beyond the
  // reach of 4, so a hit here would mean the ball still answers to its old layer.
  EXPECT_TRUE(found(Vec3(0), 3).empty());
  EXPECT_FALSE(scene.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, &hit, onlyBall));
  // The new layer has to hold after a simulation step as well as before one.
  Run(1);
  EXPECT_TRUE(found(Vec3(0), 4) == std::vector<uint64_t>{7});
}

// A query that passes zones by does not see them, one that hits zones finds them, and a zone turned
// solid (or back) after the query trees were built is found as it is now.
TEST_F(PhysQueriesTest, ZonesAreFoundByQueriesThatHitZonesAndFollowATurnToSolid) {
  // These zones end at x = 16, far from the query around x = 31. They are a crowd on the same
  // layer as the zone under test, so the layer mask cannot tell them apart.
  for (int n = 0; n < 30; ++n) StaticBox(Vec3(float(n % 6) * 3, 0, float(n / 6) * 3), Vec3(1), 100, 2, /*trigger*/ true);
  BodyId zone = StaticBox(Vec3(30, 0, 0), Vec3(1), 7, 2, /*trigger*/ true);
  ControllerDesc d;
  d.position = Vec3(33, 0, 0);
  d.layer = 2;
  d.userId = 8;
  scene.CreateController(d);
  auto found = [&](bool zones) {
    std::vector<OverlapHit> hits;
    QueryFilter f;
    f.hitTriggers = zones;
    // The sphere reaches x = 32.5, so the controller centred at x = 33 is found only if its side
    // extends at least 0.5 towards it. Moving either one apart would lose userId 8.
    scene.SphereOverlap(Vec3(31, 0, 0), 1.5f, hits, f);
    std::vector<uint64_t> users;
    for (const OverlapHit& h : hits) users.push_back(h.userId);
    // Sorting keeps the comparison independent of the order in which hits come back.
    std::sort(users.begin(), users.end());
    return users;
  };
  EXPECT_EQ(found(false), std::vector<uint64_t>{8});
  EXPECT_EQ(found(true), (std::vector<uint64_t>{7, 8}));
  // Only the trigger flag changes, with no step after it: the same body must now answer queries
  // that pass zones by, and stop doing so once it is turned back.
  scene.SetTrigger(zone, false);
  EXPECT_EQ(found(false), (std::vector<uint64_t>{7, 8}));
  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(30, 5, 0), Vec3(0, -1, 0), 10, &hit));
  EXPECT_EQ(hit.userId, 7u);
  scene.SetTrigger(zone, true);
  EXPECT_EQ(found(false), std::vector<uint64_t>{8});
  EXPECT_FALSE(scene.Raycast(Vec3(30, 5, 0), Vec3(0, -1, 0), 10, &hit));
}

// A controller walked a few centimetres at a time is found at its front edge after every move, before
// any step, and not where it was.
TEST_F(PhysQueriesTest, AControllerWalkedInSmallMovesIsFoundAtItsFrontEdge) {
  ControllerDesc d;
  d.userId = 4;
  d.position = Vec3(0, 2, 0);
  BodyId walker = scene.CreateController(d);
  Run(1);
  for (int i = 0; i < 40; ++i) {
    scene.Move(walker, Vec3(0.03f, 0, 0));
    // The position is read back and not added up, so the probes follow where the controller really
    // is.
    float x = scene.GetPose(walker).position.x;
    RaycastHit hit;
    // The controller's edge is about 0.5 from its centre, so this ray is 0.02 inside the front and
    // the one below is 0.02 behind the back. A position late by a single move of 0.03 would put
    // the front edge at x + 0.47 and the back edge at x - 0.53, and both checks would fail.
    ASSERT_TRUE(scene.Raycast(Vec3(x + 0.48f, 10, 0), Vec3(0, -1, 0), 20, &hit)) << "move " << i;
    EXPECT_EQ(hit.userId, 4u);
    EXPECT_FALSE(scene.Raycast(Vec3(x - 0.52f, 10, 0), Vec3(0, -1, 0), 20, &hit)) << "move " << i;
  }
}

TEST_F(PhysQueriesTest, SphereAndCapsuleCastsStopAtTheFirstSurface) {
  BodyId wall = StaticBox(Vec3(10.5f, 0, 0), Vec3(0.5f, 5, 5), 1);  // face at x = 10
  StaticBox(Vec3(0, 0, 0), Vec3(0.2f), 2);                          // the caster starts overlapping this: ignored
  RaycastHit hit;
  ASSERT_TRUE(scene.SphereCast(Vec3(0), 0.5f, Vec3(1, 0, 0), 50, &hit));
  EXPECT_EQ(hit.body, wall);
  // The distance is how far the sphere's centre travels, 10 - 0.5 = 9.5, while the hit point lies
  // on the wall itself.
  EXPECT_NEAR(hit.distance, 9.5f, 0.01f);
  EXPECT_NEAR(hit.point.x, 10.0f, 0.01f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
  // After 9 of travel the sphere's front is at x = 9.5, still short of the face.
  EXPECT_FALSE(scene.SphereCast(Vec3(0), 0.5f, Vec3(1, 0, 0), 9.0f, &hit));

  // A capsule lying along z, swept along x.
  ASSERT_TRUE(scene.CapsuleCast(Vec3(0, 0, -1), Vec3(0, 0, 1), 0.5f, Vec3(1, 0, 0), 50, &hit));
  // The capsule's axis lies across the sweep, so its surface leads by the radius alone, and the
  // travel is the same as the sphere's.
  EXPECT_NEAR(hit.distance, 9.5f, 0.01f);
  // Standing up and passing above the wall's top (y = 5), it misses.
  EXPECT_FALSE(scene.CapsuleCast(Vec3(0, 6, 0), Vec3(0, 7, 0), 0.5f, Vec3(1, 0, 0), 50, &hit));
  QueryFilter f;
  // The small box is overlapped from the start and does not count, so with the wall ignored
  // nothing is left to hit.
  f.ignore = wall;
  EXPECT_FALSE(scene.SphereCast(Vec3(0), 0.5f, Vec3(1, 0, 0), 50, &hit, f));
}

TEST_F(PhysQueriesTest, TriangleMeshAnswersRaysOverlapsAndNearestPoints) {
  // A 10 x 10 floor of two triangles facing up at y = 1.
  BodyDesc d;
  // The index order decides which way a triangle faces. From vertex 0 the edges of the first one
  // are (0, 0, 10) and (10, 0, 10), whose cross product points to +y. Reversed indices would turn
  // the floor over, and the ray from above would miss.
  d.shapes = {ShapeDesc::Mesh({Vec3(-5, 1, -5), Vec3(-5, 1, 5), Vec3(5, 1, 5), Vec3(5, 1, -5)}, {0, 1, 2, 0, 2, 3})};
  d.userId = 9;
  BodyId floor = scene.CreateBody(d);
  ASSERT_TRUE(floor);
  RaycastHit hit;
  ASSERT_TRUE(scene.Raycast(Vec3(2, 10, 3), Vec3(0, -1, 0), 100, &hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_FALSE(scene.Raycast(Vec3(2, -10, 3), Vec3(0, 1, 0), 100, &hit));  // one-sided, like a floor
  std::vector<OverlapHit> hits;
  // Touching counts for a mesh too: from y = 3 a radius of 2 just reaches the floor at y = 1,
  // while from 3.1 it stops at 1.1.
  EXPECT_EQ(scene.SphereOverlap(Vec3(0, 3, 0), 2.0f, hits), 1);
  EXPECT_EQ(scene.SphereOverlap(Vec3(0, 3.1f, 0), 2.0f, hits), 0);
}

TEST_F(PhysQueriesTest, BadQueryArgumentsAnswerNothing) {
  StaticBox(Vec3(5, 0, 0), Vec3(0.5f), 1);
  // NaN makes every ordered comparison false, so a check written as value < 0 would let it
  // through. It is therefore tried separately from the negative length and radius.
  float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(scene.Raycast(Vec3(nan), Vec3(1, 0, 0), 100, &hit));
  EXPECT_TRUE(logsink::Contains("Raycast refused"));
  // A zero direction cannot be normalised, so there is no ray to follow.
  EXPECT_FALSE(scene.Raycast(Vec3(0), Vec3(0), 100, &hit));
  EXPECT_FALSE(scene.Raycast(Vec3(0), Vec3(1, 0, 0), -1, &hit));
  std::vector<OverlapHit> hits;
  // The centre is inside the box, so only the bad radius can account for an answer of 0.
  EXPECT_EQ(scene.SphereOverlap(Vec3(5, 0, 0), nan, hits), 0);
  EXPECT_FALSE(scene.SphereCast(Vec3(0), -1.0f, Vec3(1, 0, 0), 100, &hit));
}

}  // namespace
}  // namespace vz::phys::test
