// The closed-form capsule sweeps against boxes and planes give what Bullet's general convex cast gives,
// and leave it the cases they cannot answer exactly (edges, corners, overlapping at the start).
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/AnalyticCast.h"

namespace vz::phys {
namespace {

// Bullet's nearest hit for one object, as the scene's sweeps ask for it.
struct Nearest final : btCollisionWorld::ConvexResultCallback {
  // Keeps the hit with the smallest fraction, so the order in which Bullet reports hits does not
  // matter. The closest fraction starts at 1, the end of the sweep.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      hit = true;
      normal = r.m_hitNormalLocal.normalized();
      point = r.m_hitPointLocal;
    }
    return r.m_hitFraction;
  }
  bool hit = false;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// Decided demands an answer from the closed form and Bullet demands that it declines. Either
// accepts both, but an answer that is given must still match Bullet's.
enum class Expect { Decided, Bullet, Either };

// Selects the shape the test builds. Plane ignores `half`, and Compound uses it for a child box
// set off from the object's origin.
enum class Kind { Box, Plane, Capsule, Compound };

struct Case {
  std::string name;
  Kind kind;
  btVector3 half;     // box half extents; a capsule's radius and half cylinder in x and y
  btQuaternion turn;  // box or plane rotation
  btVector3 at;       // box or plane position
  // The capsule's centre at the start and its whole displacement, so a fraction of 0.5 means half
  // of `delta` has been travelled.
  btVector3 from, delta;
  Expect expect;
};

btQuaternion Yaw(float deg) { return btQuaternion(btVector3(0, 1, 0), btRadians(deg)); }
// The slanted axis gives faces that are neither level nor upright to the standing capsule.
btQuaternion Tilt(float deg) { return btQuaternion(btVector3(1, 0.3f, 0.2f).normalized(), btRadians(deg)); }

// Capsule radius 0.58 (a walker and its skin), cylinder 1.0: its centre is 1.08 above its feet.
std::vector<Case> Cases() {
  // Half extents, placed so that surfaces fall on round numbers: the ground's centre at y = -0.5
  // puts its top at 0, and the wall's sides are at x = -5 and 5, so a capsule touches it with its
  // centre at x = -5.58.
  const btVector3 ground(60, 0.5f, 60), wall(5, 10, 5), kerb(1, 0.15f, 1), walker(0.5f, 0.5f, 0);
  const btQuaternion none = btQuaternion::getIdentity();
  // Landing on the ground box starts with the feet at 1.3 - 1.08 = 0.22 and moves down 0.5, so it
  // hits at fraction 0.44; from 2.0 the gap is 0.92 and the sweep falls short. Small differences
  // in height are deliberate inputs: 1.0805 is half a millimetre clear, 1.08 exactly touching and
  // 1.079995 five micrometres inside.
  return {
      {"land on a ground box", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.3f, 2}, {0, -0.5f, 0}, Expect::Decided},
      {"fall short of the ground", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 2.0f, 2}, {0, -0.5f, 0}, Expect::Decided},
      {"slide level on the ground", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.082f, 2}, {0.1f, 0, 0.05f}, Expect::Decided},
      {"walk down a slant onto it", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.2f, 2}, {0.3f, -0.2f, 0.1f}, Expect::Decided},
      {"move away from the ground", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.1f, 2}, {0, 0.3f, 0}, Expect::Decided},
      {"walk into a wall", Kind::Box, wall, none, {0, 10, 0}, {-6.0f, 1.08f, 0}, {0.5f, 0, 0}, Expect::Decided},
      {"walk into a turned wall", Kind::Box, wall, Yaw(30), {0, 10, 0}, {-6.5f, 1.08f, -1}, {0.6f, 0, 0.2f}, Expect::Either},
      {"walk along a wall", Kind::Box, wall, none, {0, 10, 0}, {-5.6f, 1.08f, -2}, {0, 0, 1.0f}, Expect::Decided},
      {"walk along a turned wall",
       Kind::Box,
       wall,
       Yaw(45),
       {0, 10, 0},
       {-3.96f, 1.08f, 3.96f},
       {0.5f, 0, 0.5f},
       Expect::Decided},
      {"land on a pebble", Kind::Box, {0.01f, 0.01f, 0.01f}, none, {0, 0.01f, 0}, {0, 1.5f, 0}, {0, -1, 0}, Expect::Either},
      {"walk into a tilted box", Kind::Box, wall, Tilt(20), {0, 10, 0}, {-8.5f, 3, 0}, {2.0f, 0, 0}, Expect::Either},
      {"miss a wall's corner", Kind::Box, wall, none, {0, 10, 0}, {-6, 1.08f, -6}, {0, 0, -1}, Expect::Decided},
      {"meet a wall at its corner", Kind::Box, wall, none, {0, 10, 0}, {-6, 1.08f, -5.7f}, {1.0f, 0, 0}, Expect::Either},
      {"meet a kerb's edge", Kind::Box, kerb, none, {0, 0.15f, 0}, {-1.5f, 1.08f, 0}, {0.6f, 0, 0}, Expect::Either},
      {"land on a kerb's rim", Kind::Box, kerb, none, {0, 0.15f, 0}, {1.05f, 1.6f, 0}, {0, -0.5f, 0}, Expect::Either},
      {"touching the ground", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.0805f, 2}, {0, -0.3f, 0}, Expect::Decided},
      {"resting on the ground, walking", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.08f, 2}, {0.2f, 0, 0.1f}, Expect::Decided},
      {"resting on the ground, pressing",
       Kind::Box,
       ground,
       none,
       {0, -0.5f, 0},
       {3, 1.08f, 2},
       {0.2f, -0.03f, 0},
       Expect::Decided},
      {"a hair inside the ground", Kind::Box, ground, none, {0, -0.5f, 0}, {3, 1.079995f, 2}, {0, -0.03f, 0}, Expect::Decided},
      {"touching a wall's edge", Kind::Box, wall, none, {0, 10, 0}, {-5.5805f, 1.08f, 4.99f}, {0.3f, 0, 0}, Expect::Bullet},
      {"inside a wall", Kind::Box, wall, none, {0, 10, 0}, {-4.9f, 1.08f, 0}, {0.5f, 0, 0}, Expect::Bullet},
      {"fall onto a plane", Kind::Plane, {}, none, {0, 0, 0}, {0, 1.5f, 0}, {0.2f, -1, 0}, Expect::Decided},
      {"slide on a plane", Kind::Plane, {}, none, {0, 0, 0}, {0, 1.082f, 0}, {1, 0, 1}, Expect::Decided},
      {"fall onto a sloped plane", Kind::Plane, {}, Tilt(25), {0, 0.5f, 0}, {0, 3, 0}, {0, -3, 0}, Expect::Decided},
      {"touching a plane at the start", Kind::Plane, {}, none, {0, 0, 0}, {0, 1.0805f, 0}, {0, -1, 0}, Expect::Decided},
      {"resting on a plane, walking", Kind::Plane, {}, none, {0, 0, 0}, {0, 1.08f, 0}, {1, 0, 0}, Expect::Decided},
      {"walk into a walker", Kind::Capsule, walker, none, {0, 1, 0}, {-2, 1.08f, 0.3f}, {1.0f, 0, 0}, Expect::Decided},
      {"walk past a walker", Kind::Capsule, walker, none, {0, 1, 0}, {-2, 1.08f, 1.2f}, {3.0f, 0, 0}, Expect::Decided},
      {"walk away from a walker", Kind::Capsule, walker, none, {0, 1, 0}, {-1.5f, 1.08f, 0}, {-1.0f, 0, 0}, Expect::Decided},
      {"stop short of a walker", Kind::Capsule, walker, none, {0, 1, 0}, {-3, 1.08f, 0}, {0.5f, 0, 0}, Expect::Decided},
      {"walk into a walker on a ledge",
       Kind::Capsule,
       walker,
       none,
       {0, 3.5f, 0},
       {-2, 1.08f, 0.2f},
       {1.5f, 0, 0},
       Expect::Decided},
      {"land on a walker's head", Kind::Capsule, walker, none, {0, 1, 0}, {0.3f, 4, 0.1f}, {0, -2, 0}, Expect::Decided},
      {"fall beside a walker", Kind::Capsule, walker, none, {0, 1, 0}, {1.2f, 4, 0}, {0, -2, 0}, Expect::Decided},
      {"rise away from a walker", Kind::Capsule, walker, none, {0, 1, 0}, {0.3f, 4, 0}, {0, 1, 0}, Expect::Decided},
      {"walk slantwise into a walker", Kind::Capsule, walker, none, {0, 1, 0}, {-2, 1.5f, 0}, {1.5f, -0.4f, 0}, Expect::Bullet},
      {"a walker lying down", Kind::Capsule, walker, Tilt(90), {0, 1, 0}, {-2, 1.08f, 0}, {1.0f, 0, 0}, Expect::Bullet},
      {"touching a walker", Kind::Capsule, walker, none, {0, 1, 0}, {-1.0805f, 1.08f, 0}, {1.0f, 0, 0}, Expect::Bullet},
      {"land on an offset box", Kind::Compound, kerb, none, {0, 0, 0}, {0.2f, 1.6f, 2.1f}, {0, -0.5f, 0}, Expect::Decided},
      {"walk by an offset box", Kind::Compound, kerb, none, {0, 0, 0}, {3, 1.08f, 2}, {0, 0, 1}, Expect::Decided},
      {"meet an offset box's edge", Kind::Compound, kerb, none, {0, 0, 0}, {-1.5f, 1.08f, 2}, {0.6f, 0, 0}, Expect::Either},
  };
}

// Runs the same sweep through Bullet and through the closed form. First it checks whether the
// closed form was willing to answer, then, where it answered, that hit or miss, distance, normal
// and contact point agree.
TEST(AnalyticCast, AgreesWithBulletsGeneralCast) {
  // Bullet takes the cylinder's full length without the caps, so the capsule is 1.0 + 2 * 0.58 =
  // 2.16 tall.
  btCapsuleShape capsule(0.58f, 1.0f);
  int decided = 0;
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.name);
    // A compound stores a bare pointer to its child and does not own it, so `child` must keep the
    // box alive for the whole iteration.
    std::unique_ptr<btCollisionShape> shape, child;
    switch (k.kind) {
      case Kind::Box:
        shape = std::make_unique<btBoxShape>(k.half);
        break;
      case Kind::Plane:
        // The plane passes through its own origin facing up; the object's transform supplies slope
        // and height.
        shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        break;
      case Kind::Capsule:
        // `half.y` is half the cylinder while Bullet wants the full length: 0.5 becomes 1.0.
        shape = std::make_unique<btCapsuleShape>(k.half.x(), 2 * k.half.y());
        break;
      case Kind::Compound: {
        // A kerb 2 m north of its object, as a collider with a centre makes it.
        child = std::make_unique<btBoxShape>(k.half);
        auto c = std::make_unique<btCompoundShape>();
        // The child covers z from 1 to 3 and y from 0 to 0.3 in the object's space, away from the
        // object's origin.
        c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.15f, 2)), child.get());
        shape = std::move(c);
        break;
      }
    }
    btCollisionObject obj;
    obj.setCollisionShape(shape.get());
    obj.setWorldTransform(btTransform(k.turn, k.at));
    // Both ends have the same rotation, so the capsule slides without turning, which is the motion
    // the closed form describes.
    btTransform from(btQuaternion::getIdentity(), k.from), to(btQuaternion::getIdentity(), k.from + k.delta);
    Nearest bullet;
    btCollisionWorld::objectQuerySingle(&capsule, from, to, &obj, shape.get(), obj.getWorldTransform(), bullet, 0);

    AnalyticHit a;
    // The return value says whether the closed form could answer, not whether something was
    // struck; a clean miss returns true with `a.hit` false.
    bool ours = AnalyticCapsuleCast(capsule, btMatrix3x3::getIdentity(), k.from, k.delta, obj, a);
    if (k.expect == Expect::Decided) {
      EXPECT_TRUE(ours);
    }
    if (k.expect == Expect::Bullet) {
      EXPECT_FALSE(ours);
    }
    // A declined sweep leaves no result to compare, and for Bullet and Either cases that is a
    // valid outcome.
    if (!ours) continue;
    ++decided;
    // Stops the test on a mismatch, since fractions and normals mean nothing when one side missed.
    ASSERT_EQ(a.hit, bullet.hit);
    if (!a.hit) continue;
    // Fractions are multiplied by the sweep's length so that the tolerance is 2 mm of travel for
    // long and short sweeps alike.
    float len = k.delta.length();
    // Bullet stops within a millimetre of the contact.
    EXPECT_NEAR(a.fraction * len, bullet.m_closestHitFraction * len, 2e-3f);
    // For unit vectors this allows about 2.5 degrees between the two normals.
    EXPECT_GT(a.normal.dot(bullet.normal), 0.999f);
    // The contact lies on the shape's surface, touching the capsule where it stopped.
    btVector3 centre = k.from + k.delta * a.fraction;
    btVector3 rel = a.point - centre;
    // Picks the point of the capsule's inner segment at the contact's height; the contact must be
    // one radius from it. Standing on the ground, the contact is 1.08 below the centre, which
    // clamps to -0.5 and leaves 0.58.
    float along = std::clamp(float(rel.y()), -0.5f, 0.5f);
    EXPECT_NEAR((rel - btVector3(0, along, 0)).length(), 0.58f, 2e-3f);
  }
  // Declined cases skip the comparisons, so without this floor a cast that declined far too often
  // could leave little compared.
  EXPECT_GE(decided, 27);
}

// A capsule lying on its side lands along a box's top, line for line.
TEST(AnalyticCast, SidewaysCapsule) {
  btCapsuleShape capsule(0.3f, 2.0f);
  btBoxShape box(btVector3(2, 0.5f, 2));
  btCollisionObject obj;
  obj.setCollisionShape(&box);
  obj.setWorldTransform(btTransform::getIdentity());
  // A quarter turn about z lays the capsule's long axis along x, so its underside is one radius,
  // 0.3, below the centre.
  btMatrix3x3 lying(btQuaternion(btVector3(0, 0, 1), btRadians(90)));
  // The underside starts at 1.5 - 0.3 = 1.2 and the box's top is at 0.5. The gap of 0.7 over a
  // sweep of 1.0 gives the expected fraction.
  btVector3 from(0, 1.5f, 0), delta(0, -1.0f, 0);
  AnalyticHit a;
  ASSERT_TRUE(AnalyticCapsuleCast(capsule, lying, from, delta, obj, a));
  ASSERT_TRUE(a.hit);
  EXPECT_NEAR(a.fraction, 0.7f, 1e-5f);  // its side touches the top, 0.3 below its axis
  // Only the height is checked, because the side touches along a whole line and there is no single
  // right x.
  EXPECT_NEAR(a.point.y(), 0.5f, 1e-5f);

  Nearest bullet;
  btTransform f(lying, from), t(lying, from + delta);
  btCollisionWorld::objectQuerySingle(&capsule, f, t, &obj, &box, obj.getWorldTransform(), bullet, 0);
  ASSERT_TRUE(bullet.hit);
  // The sweep is 1 m long, so the fraction's tolerance is again 2 mm.
  EXPECT_NEAR(bullet.m_closestHitFraction, a.fraction, 2e-3f);
}

// The closed-form bound on how deep a standing capsule reaches into a shape never says less than Bullet's
// contact test finds, so a controller getting out of overlaps may skip the shapes it bounds below its
// tolerance; resting a skin apart, the bound says (next to) nothing.
TEST(AnalyticCast, DepthBoundIsNeverBelowBulletsContactDepth) {
  // The world exists just to run Bullet's pair test. It keeps pointers to the three objects before
  // it, so it is declared last and destroyed first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  // Reduces Bullet's contact points to the deepest overlap. Distances are negative when shapes
  // overlap, hence the sign change, and starting from 0 makes separated shapes count as no depth.
  struct DeepestPoint final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
      depth = std::max(depth, float(-cp.getDistance()));
      return 0;
    }
    float depth = 0.0f;
  };
  btCapsuleShape capsule(0.58f, 1.0f);
  btBoxShape ground(btVector3(60, 0.5f, 60)), wall(btVector3(5, 10, 5)), kerb(btVector3(1, 0.15f, 1));
  btStaticPlaneShape plane(btVector3(0, 1, 0), 0);
  btCapsuleShape walker(0.5f, 1.0f);
  btCompoundShape kerbAside;
  kerbAside.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.15f, 2)), &kerb);
  // One placement of a standing capsule, given by its centre, against a shape at `at`.
  struct Pose {
    const char* name;
    btCollisionShape* shape;
    btTransform at;
    btVector3 centre;
    bool resting;  // a skin apart or closer than the tolerance: the bound lets it be skipped
  };
  const btQuaternion none = btQuaternion::getIdentity();
  const btTransform groundAt(none, btVector3(0, -0.5f, 0)), wallAt(none, btVector3(0, 10, 0));
  const btTransform turnedWall(btQuaternion(btVector3(0, 1, 0), btRadians(30)), btVector3(0, 10, 0));
  const btTransform origin = btTransform::getIdentity();
  // Against the ground, a centre at 1.0795 is 0.5 mm deep and one at 1.07 is 10 mm deep. At the
  // wall's corner the centre is 0.45 out from both faces, about 0.64 from the edge and so beyond
  // the radius of 0.58: the bound may overstate the depth there, which costs a needless exact test
  // but misses no overlap.
  const Pose cases[] = {
      {"standing on the ground", &ground, groundAt, {3, 1.08f, 2}, true},
      {"a hair into the ground", &ground, groundAt, {3, 1.0795f, 2}, true},
      {"a centimetre into the ground", &ground, groundAt, {3, 1.07f, 2}, false},
      {"sunk into the ground", &ground, groundAt, {3, 0.9f, 2}, false},
      {"against a wall", &wall, wallAt, {-5.58f, 1.08f, 0}, true},
      {"into a wall", &wall, wallAt, {-5.5f, 1.08f, 1}, false},
      {"into a wall's corner", &wall, wallAt, {-5.45f, 1.08f, -5.45f}, false},
      {"into a turned wall", &wall, turnedWall, {-5.2f, 1.08f, -3.0f}, false},
      {"on a plane", &plane, origin, {0, 1.08f, 0}, true},
      {"into a plane", &plane, origin, {0, 1.0f, 0}, false},
      {"beside a walker", &walker, origin, {1.08f, 0, 0}, true},
      {"a hair into a walker", &walker, origin, {0.6f, 0, 0.8974f}, true},
      {"into a walker", &walker, origin, {0.9f, 0.2f, 0.3f}, false},
      {"on a walker's head", &walker, origin, {0.2f, 2.0f, 0}, false},
      {"into a kerb beside", &kerbAside, groundAt, {0, 0.5f, 2.9f}, false},
      {"above a kerb beside", &kerbAside, groundAt, {0, 1.5f, 2.0f}, true},
  };
  // One probe serves every pose; only its transform changes.
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  for (const Pose& k : cases) {
    SCOPED_TRACE(k.name);
    btCollisionObject obj;
    obj.setCollisionShape(k.shape);
    obj.setWorldTransform(k.at);
    probe.setWorldTransform(btTransform(none, k.centre));
    DeepestPoint bullet;
    // Tests the two objects directly, so neither has to be added to the world.
    world.contactPairTest(&probe, &obj, bullet);
    float bound = CapsuleDepthBound(capsule, btMatrix3x3::getIdentity(), k.centre, obj);
    // Understating is the dangerous direction, since a skipped shape would leave the capsule stuck
    // in it. The 0.1 mm covers rounding.
    EXPECT_GE(bound + 1e-4f, bullet.depth);
    // The two limits leave a gap between 1.5 and 2 mm, so a pose must fall clearly on one side:
    // skippable, or worth an exact test.
    if (k.resting) {
      EXPECT_LT(bound, 0.0015f);
    } else {
      EXPECT_GT(bound, 0.002f);
    }
  }
  // A sphere is not bounded in closed form: Bullet decides.
  btSphereShape ball(0.5f);
  btCollisionObject obj;
  obj.setCollisionShape(&ball);
  // Infinity cannot fall below a tolerance, so a caller that skips shapes by their bound will not
  // skip this one.
  EXPECT_TRUE(std::isinf(CapsuleDepthBound(capsule, btMatrix3x3::getIdentity(), btVector3(0, 0, 0), obj)));
}

}  // namespace
}  // namespace vz::phys
