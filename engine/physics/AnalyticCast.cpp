// Exact capsule sweeps against boxes and planes: the capsule cannot touch a box while it lies wholly
// outside one of its face planes, so the last face plane it reaches is where it first can; when the
// capsule meets that plane inside the face's flat part, that is the contact.
#include "engine/physics/AnalyticCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vz::phys {

namespace {

// Bullet's cast stops this close (its conservative advancement's tolerance) and calls a start closer
// than this a hit at once; such starts are left to it, so both ways agree there.
constexpr float kStartGap = 1e-3f;
// A start this far inside still counts as touching (the rest a resting walker is left at, rounded).
constexpr float kTouchDepth = 1e-5f;
// Bullet's cast sees no hit when closing in slower than this (per sweep).
constexpr float kClosing = 1.1920929e-7f;
// Below this the capsule's axis counts as parallel to a face: it meets it along a line, not a point.
constexpr float kParallel = 1e-6f;

struct Face {
  btVector3 n;   // outward normal, box space
  float offset;  // plane: n . x = offset
};

// Where on the plane the capsule (centre c, unit axis a, half segment h, radius r) touches it, given
// the plane's outward normal n; the contact must lie inside `lo..hi` (box space, the face's flat
// part) on the two axes other than `axis`. False when it does not.
bool ContactOnFace(const btVector3& c, const btVector3& a, float h, float r, const btVector3& n, int axis, const btVector3& lo,
                   const btVector3& hi, btVector3& point) {
  float na = n.dot(a);
  if (std::abs(na) > kParallel) {
    point = c - a * (na > 0 ? h : -h) - n * r;
    for (int j = 0; j < 3; ++j)
      if (j != axis && (point[j] < lo[j] || point[j] > hi[j])) return false;
    return true;
  }
  // Along the line c + u a - r n, u in [-h, h]: the part inside the face, lowest end first.
  float u0 = -h, u1 = h;
  btVector3 base = c - n * r;
  for (int j = 0; j < 3; ++j) {
    if (j == axis) continue;
    if (std::abs(a[j]) < 1e-9f) {
      if (base[j] < lo[j] || base[j] > hi[j]) return false;
      continue;
    }
    float ta = (lo[j] - base[j]) / a[j], tb = (hi[j] - base[j]) / a[j];
    u0 = std::max(u0, std::min(ta, tb));
    u1 = std::min(u1, std::max(ta, tb));
  }
  if (u0 > u1) return false;
  point = base + a * u0;
  return true;
}

// Another capsule whose axis is parallel to the moving one's, for a move straight across the axes or
// straight along them (a walker's side and down passes against another walker): the distance of the
// two axes then changes in one direction only, and the contact time has a closed form.
bool CastCapsule(float hA, float rA, const btVector3& u, const btVector3& from, const btVector3& delta,
                 const btCapsuleShape& other, const btTransform& t, AnalyticHit& out) {
  const btVector3 axisB = t.getBasis().getColumn(other.getUpAxis());
  if (std::abs(axisB.dot(u)) < 1.0f - 1e-6f) return false;
  const float hB = other.getHalfHeight(), R = rA + other.getRadius();
  const btVector3 p = from - t.getOrigin();
  const float y = p.dot(u), dy = delta.dot(u);
  const btVector3 q = p - u * y, dq = delta - u * dy;
  const float side = y >= 0 ? 1.0f : -1.0f;
  // The contact once the time is known: the nearest points of the two axes, the normal between them.
  auto contact = [&](float when) {
    float yt = y + dy * when;
    btVector3 qt = q + dq * when;
    float lo = std::max(yt - hA, -hB), hi = std::min(yt + hA, hB);
    btVector3 axisPoint, diff;
    if (lo <= hi) {  // the straight parts face each other
      axisPoint = u * (0.5f * (lo + hi));
      diff = qt;
    } else {  // end caps
      axisPoint = u * (side * hB);
      diff = qt + u * ((yt - side * hA) - side * hB);
    }
    float len = diff.length();
    if (len < 1e-6f) return false;
    out.hit = true;
    out.fraction = when;
    out.normal = diff / len;
    out.point = t.getOrigin() + axisPoint + out.normal * other.getRadius();
    return true;
  };
  const float gap0 = std::max(0.0f, std::abs(y) - hA - hB);
  if (std::sqrt(q.length2() + gap0 * gap0) - R <= kStartGap) return false;  // touching or inside: Bullet decides
  if (std::abs(dy) <= 1e-7f) {
    // Across the axes: a point against a circle in the plane across them.
    if (gap0 >= R) return true;
    float rr = R * R - gap0 * gap0;
    float a = dq.length2(), b = 2.0f * q.dot(dq), c = q.length2() - rr;
    float disc = b * b - 4.0f * a * c;
    if (a < 1e-14f || b >= 0.0f || disc < 0.0f) return true;  // not closing in, or passing by
    float when = (-b - std::sqrt(disc)) / (2.0f * a);
    if (when > 1.0f) return true;
    return contact(std::max(0.0f, when));
  }
  if (dq.length2() <= 1e-14f) {
    // Along the axes: the distance across stays, the gap between the ends closes or opens.
    float across = q.length();
    if (across >= R + kStartGap) return true;
    if (across >= R) return false;       // grazing: left to Bullet's tolerance
    if (side * dy >= 0.0f) return true;  // moving apart
    float reach = std::sqrt(R * R - across * across);
    float when = (std::abs(y) - hA - hB - reach) / std::abs(dy);
    if (when > 1.0f) return true;
    return contact(std::max(0.0f, when));
  }
  return false;
}

}  // namespace

namespace {

bool CastOne(const btCapsuleShape& capsule, const btVector3& axisWorld, const btVector3& from, const btVector3& delta,
             const btCollisionShape* shape, const btTransform& t, AnalyticHit& out) {
  out = AnalyticHit{};
  const float h = capsule.getHalfHeight(), r = capsule.getRadius();

  if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
    const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
    btVector3 n = t.getBasis() * plane->getPlaneNormal();
    float offset = plane->getPlaneConstant() + n.dot(t.getOrigin());
    float d0 = n.dot(from) - h * std::abs(n.dot(axisWorld)) - r - offset;
    float speed = n.dot(delta);
    if (d0 < -kTouchDepth) return false;
    if (d0 <= kStartGap) {  // touching at the start: a hit at once when moving into it, as Bullet says
      if (speed >= -kClosing) return true;
      out.hit = true;
      out.fraction = 0.0f;
      out.normal = n;
      out.point = from - axisWorld * (n.dot(axisWorld) > 0 ? h : -h) - n * r;
      return true;
    }
    if (d0 + speed > 0.0f) return true;  // never reaches the plane
    out.hit = true;
    out.fraction = d0 / -speed;
    btVector3 c = from + delta * out.fraction;
    float na = n.dot(axisWorld);
    out.point = c - axisWorld * (na > 0 ? h : -h) - n * r;
    if (std::abs(na) <= kParallel) out.point = c - n * r;
    out.normal = n;
    return true;
  }

  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
    return CastCapsule(h, r, axisWorld, from, delta, *static_cast<const btCapsuleShape*>(shape), t, out);
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const auto* box = static_cast<const btBoxShape*>(shape);
  const btVector3 half = box->getHalfExtentsWithMargin();
  const float margin = box->getMargin();
  // Into box space.
  const btMatrix3x3 toBox = t.getBasis().transpose();
  const btVector3 c0 = toBox * (from - t.getOrigin());
  const btVector3 d = toBox * delta;
  const btVector3 a = toBox * axisWorld;
  // The flat part of each face: Bullet rounds a box's edges by its margin.
  const btVector3 flat = half - btVector3(margin, margin, margin);
  if (flat.x() < 0 || flat.y() < 0 || flat.z() < 0) return false;

  float start[6], speed[6];
  int nearest = 0;
  for (int i = 0; i < 6; ++i) {
    int axis = i >> 1;
    float s = (i & 1) ? -1.0f : 1.0f;
    start[i] = s * c0[axis] - h * std::abs(a[axis]) - r - half[axis];
    speed[i] = s * d[axis];
    if (start[i] > start[nearest]) nearest = i;
  }
  // Touching at the start (or a hair inside): Bullet's cast answers from the contact there, at once.
  if (start[nearest] <= kStartGap) {
    if (start[nearest] < -kTouchDepth) return false;  // overlapping
    int axis = nearest >> 1;
    btVector3 n(0, 0, 0), point;
    n[axis] = (nearest & 1) ? -1.0f : 1.0f;
    if (!ContactOnFace(c0, a, h, r, n, axis, -flat, flat, point)) return false;
    if (speed[nearest] >= -kClosing) return true;  // along the face or away from it
    point[axis] = n[axis] * half[axis];
    out.hit = true;
    out.fraction = 0.0f;
    out.normal = t.getBasis() * n;
    out.point = t * point;
    return true;
  }

  float latest = -1.0f;
  int face = -1;
  for (int i = 0; i < 6; ++i) {
    if (start[i] <= 0.0f) continue;               // not outside this plane: it says nothing
    if (start[i] + speed[i] > 0.0f) return true;  // stays outside a face plane all the way: no contact
    float when = start[i] / -speed[i];
    if (when > latest) {
      latest = when;
      face = i;
    }
  }
  out.earliest = latest;  // outside that face's plane until then
  int axis = face >> 1;
  btVector3 n(0, 0, 0);
  n[axis] = (face & 1) ? -1.0f : 1.0f;
  btVector3 c = c0 + d * latest, point;
  if (!ContactOnFace(c, a, h, r, n, axis, -flat, flat, point)) return false;  // an edge or a corner first
  point[axis] = n[axis] * half[axis];
  out.hit = true;
  out.fraction = latest;
  out.normal = t.getBasis() * n;
  out.point = t * point;
  return true;
}

}  // namespace

namespace {

float DepthBoundOne(float h, float r, const btVector3& axis, const btVector3& at, const btCollisionShape* shape,
                    const btTransform& t) {
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  switch (shape->getShapeType()) {
    case STATIC_PLANE_PROXYTYPE: {
      const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
      btVector3 n = t.getBasis() * plane->getPlaneNormal();
      float offset = plane->getPlaneConstant() + n.dot(t.getOrigin());
      return std::max(0.0f, -(n.dot(at) - h * std::abs(n.dot(axis)) - r - offset));
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* other = static_cast<const btCapsuleShape*>(shape);
      const btVector3 axisB = t.getBasis().getColumn(other->getUpAxis());
      if (std::abs(axisB.dot(axis)) < 1.0f - 1e-6f) return kUnknown;
      const btVector3 p = at - t.getOrigin();
      const float y = p.dot(axis);
      const btVector3 q = p - axis * y;
      const float gap = std::max(0.0f, std::abs(y) - h - other->getHalfHeight());
      return std::max(0.0f, r + other->getRadius() - std::sqrt(q.length2() + gap * gap));
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btMatrix3x3 toBox = t.getBasis().transpose();
      const btVector3 c = toBox * (at - t.getOrigin());
      const btVector3 a = toBox * axis;
      // Outside one face plane it does not reach in at all; otherwise moving out through the face it
      // crosses least parts them.
      float least = kUnknown;
      for (int i = 0; i < 6; ++i) {
        int k = i >> 1;
        float s = (i & 1) ? -1.0f : 1.0f;
        float outside = s * c[k] - h * std::abs(a[k]) - r - half[k];
        least = std::min(least, std::max(0.0f, -outside));
      }
      return least;
    }
    default:
      return kUnknown;
  }
}

}  // namespace

float CapsuleDepthBound(const btCapsuleShape& capsule, const btMatrix3x3& basis, const btVector3& at,
                        const btCollisionObject& obj) {
  const btVector3 axis = basis.getColumn(capsule.getUpAxis());
  const float h = capsule.getHalfHeight(), r = capsule.getRadius();
  const btCollisionShape* shape = obj.getCollisionShape();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return DepthBoundOne(h, r, axis, at, shape, obj.getWorldTransform());
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  float deepest = 0.0f;
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    deepest = std::max(deepest, DepthBoundOne(h, r, axis, at, compound->getChildShape(i),
                                              obj.getWorldTransform() * compound->getChildTransform(i)));
  return deepest;
}

bool AnalyticCapsuleCast(const btCapsuleShape& capsule, const btMatrix3x3& basis, const btVector3& from, const btVector3& delta,
                         const btCollisionObject& obj, AnalyticHit& out) {
  const btVector3 axis = basis.getColumn(capsule.getUpAxis());
  const btCollisionShape* shape = obj.getCollisionShape();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
    return CastOne(capsule, axis, from, delta, shape, obj.getWorldTransform(), out);
  // A compound is decided only when every child is: the nearest child hit, or none.
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  out = AnalyticHit{};
  bool decided = true;
  float earliest = 1.0f;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    AnalyticHit child;
    if (!CastOne(capsule, axis, from, delta, compound->getChildShape(i), obj.getWorldTransform() * compound->getChildTransform(i),
                 child)) {
      decided = false;
      earliest = std::min(earliest, child.earliest);
      continue;
    }
    if (child.hit) earliest = std::min(earliest, child.fraction);
    if (child.hit && (!out.hit || child.fraction < out.fraction)) {
      out = child;
      out.child = i;
    }
  }
  if (!decided) {
    out = AnalyticHit{};
    out.earliest = earliest;
  }
  return decided;
}

}  // namespace vz::phys
