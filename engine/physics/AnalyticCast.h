// Exact capsule sweeps against boxes, planes and upright capsules, tried before Bullet's general convex cast (private:
// Bullet types). Most of a walker's sweeps either never reach a face's plane (sliding along a wall or
// the ground) or meet a face inside its flat part (landing on the ground, walking into a wall); both
// have a closed-form answer. Edges and corners, and a start that already touches, are left to Bullet.
#pragma once
#include <btBulletCollisionCommon.h>

namespace vz::phys {

struct AnalyticHit {
  bool hit = false;
  float fraction = 1.0f;
  btVector3 normal{0, 0, 0};  // world space, from the box or plane towards the capsule
  btVector3 point{0, 0, 0};   // world space, on the box or plane
  int child = 0;              // which child of a compound was hit
  // Left undecided: no contact comes before this fraction (0 when nothing is known), so a caller
  // already holding a nearer hit can skip the general cast.
  float earliest = 0.0f;
};

// The capsule `capsule` (its own Y axis along `basis` column 1) swept from `from` by `delta` against
// the object's box, plane or capsule (or a compound of those). True when the answer is decided here (then `out` holds it, hit or
// not); false when the general cast must decide (another shape, an edge or corner first, or touching at the start).
bool AnalyticCapsuleCast(const btCapsuleShape& capsule, const btMatrix3x3& basis, const btVector3& from, const btVector3& delta,
                         const btCollisionObject& obj, AnalyticHit& out);

// How deep at most the upright capsule `capsule` (axis along `basis` column 1) standing at `at` reaches
// into the object's box, plane or upright capsule (or a compound of those): moving it that far along
// one face's normal, or straight apart, parts them. Infinity for other shapes.
float CapsuleDepthBound(const btCapsuleShape& capsule, const btMatrix3x3& basis, const btVector3& at,
                        const btCollisionObject& obj);

}  // namespace vz::phys
