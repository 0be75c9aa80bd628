// Exact capsule sweeps against boxes and planes: the capsule cannot touch a box while it lies wholly
// outside one of its face planes, so the last face plane it reaches is where it first can; when the
// capsule meets that plane inside the face's flat part, that is the contact.
#include "engine/physics/AnalyticCast.h"

#include <algorithm>
#include <cmath>

namespace vz::phys {

namespace {

// Bullet's cast stops this close (its conservative advancement's tolerance) and calls a start closer
// than this a hit at once; such starts are left to it, so both ways agree there.
constexpr float kStartGap = 1e-3f;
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

}  // namespace

bool AnalyticCapsuleCast(const btCapsuleShape& capsule, const btMatrix3x3& basis, const btVector3& from, const btVector3& delta,
                         const btCollisionObject& obj, AnalyticHit& out) {
  out = AnalyticHit{};
  const btCollisionShape* shape = obj.getCollisionShape();
  const btTransform& t = obj.getWorldTransform();
  const float h = capsule.getHalfHeight(), r = capsule.getRadius();
  const btVector3 axisWorld = basis.getColumn(capsule.getUpAxis());

  if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
    const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
    btVector3 n = t.getBasis() * plane->getPlaneNormal();
    float offset = plane->getPlaneConstant() + n.dot(t.getOrigin());
    float d0 = n.dot(from) - h * std::abs(n.dot(axisWorld)) - r - offset;
    float speed = n.dot(delta);
    if (d0 <= kStartGap) return false;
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

  float latest = -1.0f;
  int face = -1;
  float faceStart = 0.0f;
  for (int i = 0; i < 6; ++i) {
    int axis = i >> 1;
    float s = (i & 1) ? -1.0f : 1.0f;
    btVector3 n(0, 0, 0);
    n[axis] = s;
    float d0 = s * c0[axis] - h * std::abs(a[axis]) - r - half[axis];
    if (d0 <= 0.0f) continue;  // not outside this plane: it says nothing
    float speed = s * d[axis];
    if (d0 + speed > 0.0f) return true;  // stays outside a face plane all the way: no contact
    float when = d0 / -speed;
    if (when > latest) {
      latest = when;
      face = i;
      faceStart = d0;
    }
  }
  // Inside every plane at the start (overlapping), or too close to one to tell: Bullet decides.
  if (face < 0 || faceStart <= kStartGap) return false;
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

}  // namespace vz::phys
