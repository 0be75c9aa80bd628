// Physics queries: rays, sphere overlaps, nearest points, and sphere and capsule sweeps.
//
// Queries walk two flat trees of our own (static bodies, and the rest) rather than Bullet's
// broadphase, whose nodes are scattered in memory. Rays and sweeps visit the nearer branch first and
// stop at their best hit, which a city of boxes needs to stay cheap; rays and overlaps test our few
// shape kinds exactly, sweeps hand each candidate to Bullet's convex cast.
#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"
#include "engine/physics/AnalyticCast.h"
#include "engine/physics/SceneImpl.h"

namespace vz::phys {

namespace {

// The start value for "nothing found yet" in the searches below, so that the first candidate beats
// it. As DistanceToShape's result it means that no surface was found, and as its reach it means
// that the whole mesh is to be searched.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Longest sweep Bullet is asked for: an unlimited cast still needs an end point.
constexpr float kMaxSweep = 1e5f;

// --- Rays -------------------------------------------------------------------------------------------

// Entry distance of a ray into an axis-aligned box, if it enters before tMax. A ray parallel to a face
// and lying exactly on it yields NaN for that axis, which the comparisons below let pass.
inline bool RayAabb(const btVector3& o, const btVector3& inv, const btVector3& mn, const btVector3& mx, float tMax,
                    float& tEnter) {
  // t0 starts at zero, so a ray that begins inside the box enters at 0, and a box wholly behind
  // the ray fails. With a box from 1 to 3 on an axis, the origin at 0 and direction -1, the
  // swapped slab is -3 to -1: t1 drops to -1, below t0, and the box is missed.
  float t0 = 0.0f, t1 = tMax;
  for (int a = 0; a < 3; ++a) {
    float lo = (mn[a] - o[a]) * inv[a];
    float hi = (mx[a] - o[a]) * inv[a];
    if (lo > hi) std::swap(lo, hi);
    t0 = lo > t0 ? lo : t0;
    t1 = hi < t1 ? hi : t1;
  }
  tEnter = t0;
  return t0 <= t1;
}

// Slab test in the box's own space that also remembers which face was entered. With half extents
// of 1, origin (-3,0,0) and direction (1,0,0), the x slab gives 2 and 4, so t is 2 and the normal
// is (-1,0,0). The entry must not be negative, so a ray that starts inside hits nothing, as with
// the sphere and the capsule.
bool RayBox(const btVector3& h, const btVector3& o, const btVector3& d, float tMax, float& t, btVector3& n) {
  float tEnter = -kInf, tExit = kInf;
  int axis = -1;
  float sign = 0.0f;
  for (int a = 0; a < 3; ++a) {
    // A ray with almost no motion on this axis can't cross the slab: it is either between the two
    // faces all the way or misses the box. Deciding it here also keeps the division below away
    // from zero.
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < -h[a] || o[a] > h[a]) return false;
      continue;
    }
    float inv = 1.0f / d[a];
    float tn = (-h[a] - o[a]) * inv, tf = (h[a] - o[a]) * inv;
    float s = -1.0f;
    if (tn > tf) {
      std::swap(tn, tf);
      s = 1.0f;
    }
    // The box is entered only once the last of its slabs is entered, so the largest entry distance
    // wins and its axis carries the normal. The smallest exit distance bounds it from the other
    // side.
    if (tn > tEnter) {
      tEnter = tn;
      axis = a;
      sign = s;
    }
    tExit = std::min(tExit, tf);
  }
  if (axis < 0 || tEnter < 0.0f || tEnter > tExit || tEnter > tMax) return false;
  t = tEnter;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Solves the quadratic with its leading coefficient taken as 1, so d must have unit length;
// ValidRay sees to that and the rotations into shape space keep it. With radius 1 at the origin, o
// = (-3,0,0) and d = (1,0,0): cc is 8, b is -3, disc is 1, so t is 2 and the normal is (-1,0,0).
bool RaySphere(const btVector3& c, float r, const btVector3& o, const btVector3& d, float tMax, float& t, btVector3& n) {
  btVector3 oc = o - c;
  float cc = oc.length2() - r * r;
  if (cc < 0.0f) return false;  // starts inside
  float b = oc.dot(d);
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  float tt = -b - std::sqrt(disc);
  if (tt < 0.0f || tt > tMax) return false;
  t = tt;
  n = (oc + d * tt) / r;
  return true;
}

// The capsule stands along Y around its origin, and hh is half the distance between its cap
// centres, without the caps. The side is solved as a circle in the XZ plane, then both end spheres
// are tried and the nearest entry wins.
bool RayCapsule(float r, float hh, const btVector3& o, const btVector3& d, float tMax, float& t, btVector3& n) {
  // The nearest point of the core segment to the origin of the ray; closer to it than the radius
  // means the ray starts inside.
  float y = std::clamp(float(o.y()), -hh, hh);
  if ((o - btVector3(0, y, 0)).length2() < r * r) return false;  // starts inside
  float best = kInf;
  btVector3 bn;
  float a = d.x() * d.x() + d.z() * d.z();
  // A vertical ray has no motion in XZ, so this would divide by zero. Such a ray can only enter
  // through a cap.
  if (a > 1e-12f) {
    float b = o.x() * d.x() + o.z() * d.z();
    float c = o.x() * o.x() + o.z() * o.z() - r * r;
    float disc = b * b - a * c;
    if (disc >= 0.0f) {
      float tc = (-b - std::sqrt(disc)) / a;
      float yc = o.y() + tc * d.y();
      // The circle stands for an endless cylinder, so a hit counts only between the cap centres.
      // Above or below them the end spheres decide.
      if (tc >= 0.0f && std::fabs(yc) <= hh) {
        best = tc;
        bn = btVector3(o.x() + tc * d.x(), 0, o.z() + tc * d.z()) / r;
      }
    }
  }
  // Testing whole spheres instead of half ones does no harm: a ray coming from outside has to
  // cross the side before it can reach the half of a sphere that lies within the cylinder, and
  // that earlier hit is the one kept.
  for (float s : {hh, -hh}) {
    float ts;
    btVector3 ns;
    if (RaySphere(btVector3(0, s, 0), r, o, d, kInf, ts, ns) && ts < best) {
      best = ts;
      bn = ns;
    }
  }
  if (best > tMax) return false;
  t = best;
  n = bn;
  return true;
}

// Keeps the nearest front-facing triangle. Back faces are filtered, so a ray that reaches a
// surface from behind goes through it. The returned fraction becomes Bullet's new limit, which
// lets it drop farther triangles.
struct MeshRayCallback final : btTriangleRaycastCallback {
  MeshRayCallback(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    if (fraction < best) {
      best = fraction;
      n = normal;
    }
    return fraction;
  }
  float best = 1.0f;
  btVector3 n{0, 1, 0};
};

// `child` receives the index of a compound's child that was hit (untouched otherwise).
bool RayShape(const btCollisionShape* s, const btVector3& o, const btVector3& d, float tMax, float& t, btVector3& n, int& child) {
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(), o, d, tMax, t, n);
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape*>(s)->getRadius(), o, d, tMax, t, n);
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      return RayCapsule(c->getRadius(), c->getHalfHeight(), o, d, tMax, t, n);
    }
    case STATIC_PLANE_PROXYTYPE: {
      auto* p = static_cast<const btStaticPlaneShape*>(s);
      const btVector3& pn = p->getPlaneNormal();
      float side = pn.dot(o) - p->getPlaneConstant();
      float dn = pn.dot(d);
      // The plane is solid below its surface. A ray that starts under it, runs parallel to it or
      // moves away from it does not hit. Otherwise, with the origin 2 above the plane and dn =
      // -0.5, the distance is 2 / 0.5 = 4.
      if (side < 0.0f || dn >= 0.0f) return false;
      float tt = -side / dn;
      if (tt > tMax) return false;
      t = tt;
      n = pn;
      return true;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      auto* m = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(s));
      // Bullet casts between two points, so an unlimited ray is cut to a finite end. Its fraction
      // is of this shortened length: with tMax at 50, a fraction of 0.2 is a distance of 10. The
      // fraction starts at 1, which therefore reads as a miss.
      float len = std::min(tMax, kMaxSweep);
      btVector3 to = o + d * len;
      MeshRayCallback cb(o, to);
      m->performRaycast(&cb, o, to);
      if (cb.best >= 1.0f) return false;
      t = cb.best * len;
      n = cb.n.length2() > 0 ? cb.n.normalized() : btVector3(0, 1, 0);
      return true;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCompoundShape*>(s);
      bool any = false;
      for (int i = 0; i < c->getNumChildShapes(); ++i) {
        const btTransform& ct = c->getChildTransform(i);
        btVector3 lo = ct.invXform(o);
        // Multiplying the vector from the left applies the transposed matrix, which for a rotation
        // is its inverse. This turns the direction into the child's space without changing its
        // length, so distances of different children can be compared.
        btVector3 ld = d * ct.getBasis();
        float tc;
        btVector3 nc;
        int inner = 0;
        if (RayShape(c->getChildShape(i), lo, ld, tMax, tc, nc, inner)) {
          // Lowering the limit to each hit makes later children count only if they are no farther,
          // so the last one accepted is the nearest.
          tMax = tc;
          t = tc;
          n = ct.getBasis() * nc;
          child = i;
          any = true;
        }
      }
      return any;
    }
    default:
      return false;
  }
}

// Takes the ray into the body's space and the normal back out. The distance needs no conversion,
// because a pose only turns and moves. shape stays 0 for a body that is not a compound.
bool RayObject(const btCollisionObject* obj, const btVector3& o, const btVector3& d, float tMax, float& t, btVector3& n,
               int& shape) {
  const btTransform& tr = obj->getWorldTransform();
  btVector3 lo = tr.invXform(o);
  btVector3 ld = d * tr.getBasis();
  btVector3 ln;
  shape = 0;
  if (!RayShape(obj->getCollisionShape(), lo, ld, tMax, t, ln, shape)) return false;
  n = tr.getBasis() * ln;
  return true;
}

// Walks a query tree along a ray, nearer child first; leaf(slot) may lower best to prune the rest.
// Node boxes are widened by a swept shape's own box (lo, hi relative to its origin); zero for rays.
template <class LeafFn>
void WalkRay(const QueryTree& tree, int root, const btVector3& o, const btVector3& inv, const btVector3& lo, const btVector3& hi,
             uint32_t layerMask, const float& best, LeafFn&& leaf) {
  // best is a reference to the caller's own variable: when leaf lowers it, the box tests and the
  // check on popped entries use the new limit at once. A callback that never lowers it, as in
  // RayAll, visits every leaf the ray meets.
  if (tree.nodes.empty()) return;
  auto enter = [&](int i, float& t) {
    const QueryTree::Node& nd = tree.nodes[size_t(i)];
    if (!QueryTree::Wanted(nd, layerMask)) return false;
    // Growing the box by the swept shape's extents reduces the sweep to a ray of its origin. For a
    // shape reaching from -0.5 to 0.5, a node from 2 to 3 becomes 1.5 to 3.5, since the origin is
    // at 1.5 when the surfaces can first meet.
    btVector3 mn(nd.mn[0] - hi.x(), nd.mn[1] - hi.y(), nd.mn[2] - hi.z());
    btVector3 mx(nd.mx[0] - lo.x(), nd.mx[1] - lo.y(), nd.mx[2] - lo.z());
    return RayAabb(o, inv, mn, mx, best, t);
  };
  struct Entry {
    int node;
    float t;
  };
  constexpr int kStack = 64;
  Entry stack[kStack];
  int n = 0;
  float t;
  if (!enter(root, t)) return;
  stack[n++] = {root, t};
  while (n > 0) {
    Entry e = stack[--n];
    // The entry was pushed under an older limit; a leaf visited since may have found a hit nearer
    // than this whole box.
    if (e.t > best) continue;
    const QueryTree::Node& nd = tree.nodes[size_t(e.node)];
    if (QueryTree::IsLeaf(nd)) {
      leaf(QueryTree::SlotOf(nd));
      continue;
    }
    // The left child directly follows its parent in the array, as Build lays the nodes out, so
    // only the right one is stored.
    int l = e.node + 1, r = nd.right;
    if (n + 2 > kStack) {  // deeper than a balanced tree ever gets: carry on recursively
      WalkRay(tree, l, o, inv, lo, hi, layerMask, best, leaf);
      WalkRay(tree, r, o, inv, lo, hi, layerMask, best, leaf);
      continue;
    }
    float tl = 0.0f, tr = 0.0f;
    bool hl = enter(l, tl), hr = enter(r, tr);
    if (hl && hr) {
      // The farther child goes on the stack first, so the nearer one is popped first and its hits
      // can rule out the farther one.
      if (tl <= tr) {
        stack[n++] = {r, tr};
        stack[n++] = {l, tl};
      } else {
        stack[n++] = {l, tl};
        stack[n++] = {r, tr};
      }
    } else if (hl) {
      stack[n++] = {l, tl};
    } else if (hr) {
      stack[n++] = {r, tr};
    }
  }
}

// The whole tree and its loose bodies along a ray.
template <class LeafFn>
void WalkRayAll(const QueryTree& tree, const btVector3& o, const btVector3& inv, const btVector3& lo, const btVector3& hi,
                uint32_t layerMask, const float& best, LeafFn&& leaf) {
  // Loose bodies are in no branch of the tree and have to be tested one by one. A query that
  // walked only the tree would miss the large grounds that Build sets apart. Going first, they may
  // also shorten the walk that follows.
  for (const QueryTree::Node& nd : tree.loose) {
    if (!QueryTree::Wanted(nd, layerMask)) continue;
    btVector3 mn(nd.mn[0] - hi.x(), nd.mn[1] - hi.y(), nd.mn[2] - hi.z());
    btVector3 mx(nd.mx[0] - lo.x(), nd.mx[1] - lo.y(), nd.mx[2] - lo.z());
    float t;
    if (RayAabb(o, inv, mn, mx, best, t)) leaf(QueryTree::SlotOf(nd));
  }
  WalkRay(tree, 0, o, inv, lo, hi, layerMask, best, leaf);
}

// Visits the leaves of a query tree on the layers of layerMask whose boxes pass test(min, max).
template <class TestFn, class LeafFn>
void WalkBoxes(const QueryTree& tree, int root, uint32_t layerMask, TestFn&& test, LeafFn&& leaf) {
  if (tree.nodes.empty()) return;
  constexpr int kStack = 64;
  int stack[kStack];
  int n = 0;
  stack[n++] = root;
  while (n > 0) {
    int i = stack[--n];
    const QueryTree::Node& nd = tree.nodes[size_t(i)];
    // A parent's box and layer bits cover both of its children, so failing either test drops the
    // whole branch. The test is asked again at every node, so a caller can end the walk early by
    // starting to refuse, as Overlap does.
    if (!QueryTree::Wanted(nd, layerMask) || !test(nd.mn, nd.mx)) continue;
    if (QueryTree::IsLeaf(nd)) {
      leaf(QueryTree::SlotOf(nd));
    } else if (n + 2 <= kStack) {
      stack[n++] = nd.right;
      stack[n++] = i + 1;
    } else {
      WalkBoxes(tree, i + 1, layerMask, test, leaf);
      WalkBoxes(tree, nd.right, layerMask, test, leaf);
    }
  }
}

// As WalkRayAll does for rays, adds the loose bodies, which WalkBoxes alone does not see.
template <class TestFn, class LeafFn>
void WalkBoxesAll(const QueryTree& tree, uint32_t layerMask, TestFn&& test, LeafFn&& leaf) {
  for (const QueryTree::Node& nd : tree.loose) {
    if (QueryTree::Wanted(nd, layerMask) && test(nd.mn, nd.mx)) leaf(QueryTree::SlotOf(nd));
  }
  WalkBoxes(tree, 0, layerMask, test, leaf);
}

btVector3 InverseDir(const btVector3& d) {
  // 1/0 gives a signed infinity, which the slab test relies on.
  return btVector3(1.0f / d.x(), 1.0f / d.y(), 1.0f / d.z());
}

// --- Nearest points ---------------------------------------------------------------------------------

// Nearest point on triangle abc to p.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // Finds which region of the triangle p lies over: a corner, an edge or the inside. The dot
  // products d1 to d6 place p along ab and ac as seen from each corner. The order matters, because
  // each edge test relies on the corners before it having been ruled out.
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // The projection falls outside edge ab but between its ends. d1 and d3 measure p along ab from a
  // and from b, so the share is d1 / (d1 - d3): with d1 = 3 and d3 = -1 the point is three
  // quarters of the way to b.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // p lies over the inside: va, vb and vc are the unscaled weights of the three corners, and
  // dividing by their sum makes them add up to 1.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Compares squared distances so that only the final winner needs a square root. best2 stays
// infinite when no triangle is offered, which DistanceToShape uses to tell an empty search.
struct MeshNearestCallback final : btTriangleCallback {
  explicit MeshNearestCallback(const btVector3& point) : p(point) {}
  void processTriangle(btVector3* tri, int, int) override {
    btVector3 q = ClosestOnTriangle(p, tri[0], tri[1], tri[2]);
    float d2 = (q - p).length2();
    if (d2 < best2) {
      best2 = d2;
      nearest = q;
    }
  }
  btVector3 p;
  btVector3 nearest{0, 0, 0};
  float best2 = kInf;
};

// Distance from p (shape space) to the shape, 0 inside a solid one; kInf when a mesh has nothing
// within reach.
float DistanceToShape(const btCollisionShape* s, const btVector3& p, float reach, btVector3& closest) {
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3& h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      // Clamping each coordinate to the box gives its nearest point. A point inside is left as it
      // is, which makes the distance 0.
      closest = btVector3(std::clamp(float(p.x()), -h.x(), h.x()), std::clamp(float(p.y()), -h.y(), h.y()),
                          std::clamp(float(p.z()), -h.z(), h.z()));
      return (p - closest).length();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(s)->getRadius();
      float len = p.length();
      // The distance test comes before the division, so a point at the very centre, where len is
      // 0, takes this exit.
      if (len <= r) {
        closest = p;
        return 0.0f;
      }
      closest = p * (r / len);
      return len - r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      float r = c->getRadius(), hh = c->getHalfHeight();
      // The nearest point on the core segment turns the rest into the sphere case around that
      // point.
      btVector3 seg(0, std::clamp(float(p.y()), -hh, hh), 0);
      btVector3 v = p - seg;
      float len = v.length();
      if (len <= r) {
        closest = p;
        return 0.0f;
      }
      closest = seg + v * (r / len);
      return len - r;
    }
    case STATIC_PLANE_PROXYTYPE: {
      auto* pl = static_cast<const btStaticPlaneShape*>(s);
      float side = pl->getPlaneNormal().dot(p) - pl->getPlaneConstant();
      // All of the space behind the plane counts as inside, in keeping with the ray test.
      if (side <= 0.0f) {
        closest = p;
        return 0.0f;
      }
      closest = p - pl->getPlaneNormal() * side;
      return side;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      auto* m = static_cast<const btConcaveShape*>(s);
      btVector3 mn, mx;
      // With a finite reach only triangles near a cube around p are asked for. An infinite one
      // would give a useless box, so the mesh's own bounds are used and every triangle is
      // considered. A mesh has no inside here: the result is the distance to its surface, even for
      // a point enclosed by it.
      if (std::isfinite(reach)) {
        mn = p - btVector3(reach, reach, reach);
        mx = p + btVector3(reach, reach, reach);
      } else {
        s->getAabb(btTransform::getIdentity(), mn, mx);
      }
      MeshNearestCallback cb(p);
      m->processAllTriangles(&cb, mn, mx);
      if (!std::isfinite(cb.best2)) return kInf;
      closest = cb.nearest;
      return std::sqrt(cb.best2);
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCompoundShape*>(s);
      float best = kInf;
      for (int i = 0; i < c->getNumChildShapes(); ++i) {
        const btTransform& ct = c->getChildTransform(i);
        btVector3 cl;
        // The best distance so far becomes the reach of the next child, so a mesh child searches a
        // smaller box as the result improves.
        float d = DistanceToShape(c->getChildShape(i), ct.invXform(p), std::min(reach, best), cl);
        if (d < best) {
          best = d;
          closest = ct * cl;
          // No child can be nearer than touching, so the rest are skipped.
          if (d == 0.0f) break;
        }
      }
      return best;
    }
    default:
      return kInf;
  }
}

// --- Sweeps -----------------------------------------------------------------------------------------

struct CastCallback final : btCollisionWorld::ClosestConvexResultCallback {
  // Bullet tells a compound's child in the triangle index of the local shape info.
  static int ShapeIndex(const btCollisionWorld::LocalConvexResult& r) {
    // The index is meaningful as a shape only when the body is a compound. On a plain mesh it
    // numbers a triangle, so other bodies report shape 0.
    const btCollisionObject* o = r.m_hitCollisionObject;
    if (!o || o->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || !r.m_localShapeInfo) return 0;
    return std::max(0, r.m_localShapeInfo->m_triangleIndex);
  }
  CastCallback(const PhysicsScene::Impl* i, const QueryFilter& f, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), impl(i), filter(f), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return impl->Passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Touching or overlapping at the start does not count, as for rays that start inside.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The surface faces along the motion, so the shape is leaving it or sliding on it rather than
    // running into it.
    if (n.dot(dir) >= 0.0f) return m_closestHitFraction;
    // This has to come before the base class takes the result, because that call lowers
    // m_closestHitFraction to the new fraction and the comparison needs the old one.
    if (r.m_hitFraction < m_closestHitFraction) shape = ShapeIndex(r);
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsScene::Impl* impl;
  int shape = 0;
  QueryFilter filter;
  btVector3 dir;
};

// The shared gate of rays and sweeps: on true, dir has unit length, which the distances in this
// file depend on. An infinite maxDistance is allowed. A zero direction or a negative distance
// finds nothing quietly, while non-finite input is also logged, once for each query name.
bool ValidRay(const char* what, const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& dir) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    LogOnce(std::string("physics-query-") + what, "physics: ", what, " refused a non-finite argument");
    return false;
  }
  float len = glm::length(direction);
  // Written as a negated comparison, so a length that is not a number fails as well.
  if (!(len > 1e-12f) || maxDistance < 0.0f) return false;
  dir = ToBt(direction / len);
  return true;
}

}  // namespace

// --- Query trees ----------------------------------------------------------------------------------

void QueryTree::Build(std::vector<int>& leafOf) {
  // Uses up items, reordering them and dropping the loose ones, so the caller has to fill the list
  // again before each build. leafOf must already have an entry for every slot in it.
  nodes.clear();
  parents.clear();
  loose.clear();
  dirty = false;
  // What spans a good part of the world (a ground under the whole city) sorts with nothing.
  btVector3 worldMin(kInf, kInf, kInf), worldMax(-kInf, -kInf, -kInf);
  for (const Item& it : items) {
    btVector3 e = it.mx - it.mn;
    // Giants are left out of the measured span because they would raise the limit below: a 100 km
    // ground alone would make it 25 km, and hardly anything else would be set apart.
    if (e.x() > 1e4f || e.y() > 1e4f || e.z() > 1e4f) continue;  // the ground plane's 100 km
    worldMin.setMin(it.mn);
    worldMax.setMax(it.mx);
  }
  btVector3 span = worldMax - worldMin;
  // For a world 2000 m across, bodies of 500 m or more on any axis become loose. In a small world
  // the floor of 50 m keeps ordinary bodies in the tree. With only giants the span is negative
  // infinity, and the floor applies again.
  float looseExtent = std::max(50.0f, 0.25f * std::max({float(span.x()), float(span.y()), float(span.z())}));
  auto keep = std::partition(items.begin(), items.end(), [&](const Item& it) {
    btVector3 e = it.mx - it.mn;
    return e.x() < looseExtent && e.y() < looseExtent && e.z() < looseExtent;
  });
  for (auto it = keep; it != items.end(); ++it) {
    Node n;
    for (int a = 0; a < 3; ++a) {
      n.mn[a] = it->mn[a];
      n.mx[a] = it->mx[a];
    }
    // A leaf keeps its slot as a negative number, so that it can't be taken for the index of a
    // right child, which is above zero. The extra 1 is for slot 0, which becomes -1; slot 7
    // becomes -8.
    n.right = -1 - int(it->slot);
    n.layers = it->layers;
    loose.push_back(n);
    leafOf[it->slot] = -1;  // never refitted; a moving giant makes the tree rebuild
  }
  items.erase(keep, items.end());
  if (items.empty()) return;
  // A binary tree with one item in each leaf has 2n - 1 nodes, so this holds them all without
  // growing.
  nodes.reserve(items.size() * 2);
  parents.reserve(items.size() * 2);
  // Top-down, halving at the median centre along the widest spread: balanced, so shallow.
  auto build = [&](auto& self, size_t lo, size_t hi, int parent) -> int {
    // The node takes its place before its children are built. This puts the left child at index +
    // 1, which the walks and Refit rely on instead of a stored index.
    int index = int(nodes.size());
    nodes.emplace_back();
    parents.push_back(parent);
    btVector3 mn = items[lo].mn, mx = items[lo].mx;
    uint32_t layers = items[lo].layers;
    btVector3 cmin = (items[lo].mn + items[lo].mx) * 0.5f, cmax = cmin;
    for (size_t i = lo + 1; i < hi; ++i) {
      mn.setMin(items[i].mn);
      mx.setMax(items[i].mx);
      layers |= items[i].layers;
      btVector3 c = (items[i].mn + items[i].mx) * 0.5f;
      cmin.setMin(c);
      cmax.setMax(c);
    }
    int right = 0;
    if (hi - lo == 1) {
      right = -1 - int(items[lo].slot);
      leafOf[items[lo].slot] = index;
    } else {
      int axis = (cmax - cmin).maxAxis();
      // Five items split into two and three. Each half has at least one item as long as there are
      // two or more, so the recursion ends at single items even when all centres coincide.
      size_t mid = (lo + hi) / 2;
      std::nth_element(items.begin() + long(lo), items.begin() + long(mid), items.begin() + long(hi),
                       [axis](const Item& a, const Item& b) { return a.mn[axis] + a.mx[axis] < b.mn[axis] + b.mx[axis]; });
      self(self, lo, mid, index);
      right = self(self, mid, hi, index);
    }
    // Looked up by index only after the children exist, because adding nodes to the vector could
    // invalidate a reference taken earlier.
    Node& node = nodes[size_t(index)];
    for (int a = 0; a < 3; ++a) {
      node.mn[a] = mn[a];
      node.mx[a] = mx[a];
    }
    node.right = right;
    node.layers = layers;
    return index;
  };
  build(build, 0, items.size(), -1);
}

void QueryTree::Refit(int leaf, const btVector3& mn, const btVector3& mx) {
  // Sets the leaf's box, then recomputes each ancestor from its two children up to the root, whose
  // parent is -1. Boxes can shrink as well as grow this way. Layer bits and the shape of the tree
  // stay as built, so a body that changes layer needs a rebuild.
  Node* node = &nodes[size_t(leaf)];
  for (int a = 0; a < 3; ++a) {
    node->mn[a] = mn[a];
    node->mx[a] = mx[a];
  }
  for (int p = parents[size_t(leaf)]; p >= 0; p = parents[size_t(p)]) {
    Node& parent = nodes[size_t(p)];
    const Node& l = nodes[size_t(p + 1)];
    const Node& r = nodes[size_t(parent.right)];
    for (int a = 0; a < 3; ++a) {
      parent.mn[a] = std::min(l.mn[a], r.mn[a]);
      parent.mx[a] = std::max(l.mx[a], r.mx[a]);
    }
  }
}

// Brings both trees up to date and must run before any walk. Although const, it writes the trees,
// treeLeaf and the refit counter, which are caches shared by all queries. Changes only set flags,
// so many of them between two queries cost one rebuild.
void PhysicsScene::Impl::EnsureTrees() const {
  if (moverTreeStale && !moverTree.dirty) {
    // After a step the movers are where they were, give or take a step's motion: widen the boxes in
    // place and rebuild only now and then, when the tree has had time to go out of shape.
    moverTreeStale = false;
    // Thirty-one stale rounds are refitted and the thirty-second rebuilds, which sets the counter
    // back to 0. A rebuild for another reason also starts the count again.
    if (++moverRefits >= 32) {
      moverTree.dirty = true;
    } else {
      moverTree.RefitAll([&](uint32_t slot, btVector3& mn, btVector3& mx) { QueryBounds(bodies[slot], mn, mx); });
    }
  }
  if (!staticTree.dirty && !moverTree.dirty) return;
  // Slots can have been added since the last build, and both add and Build write treeLeaf by slot.
  if (treeLeaf.size() < bodies.size()) treeLeaf.resize(bodies.size(), -1);
  auto add = [&](QueryTree& tree, uint32_t slot) {
    const Body& b = bodies[slot];
    QueryTree::Item item;
    item.slot = slot;
    // A ghost gets no layer bit of its own, so it adds nothing to the layers of the nodes above
    // it. Passes refuses ghosts as well.
    item.layers = b.shapes.ghost ? 0u : 1u << (b.layer & 31);
    QueryBounds(b, item.mn, item.mx);
    tree.items.push_back(item);
    // Clears the position from an earlier build; Build then enters the new one, or leaves -1 for a
    // loose body.
    treeLeaf[slot] = -1;
  };
  if (staticTree.dirty) {
    staticTree.items.clear();
    for (uint32_t slot = 0; slot < bodies.size(); ++slot) {
      const Body& b = bodies[slot];
      if (b.alive && b.inWorld && b.type == BodyType::Static) add(staticTree, slot);
    }
    staticTree.Build(treeLeaf);
  }
  if (moverTree.dirty) {
    moverTree.items.clear();
    for (uint32_t slot : movers) add(moverTree, slot);
    moverTree.Build(treeLeaf);
    moverRefits = 0;
    moverTreeStale = false;
  }
}

void PhysicsScene::Impl::TreeChanged(const Body& b) { (b.type == BodyType::Static ? staticTree : moverTree).dirty = true; }

void PhysicsScene::Impl::TreeMoved(uint32_t slot) {
  const Body& b = bodies[slot];
  // A static body that moves costs a full rebuild of the static tree at the next query, however
  // small the move, whereas a mover usually needs only its own branch refitted.
  if (b.type == BodyType::Static) {
    staticTree.dirty = true;
    return;
  }
  EnsureTrees();  // a pending refit first, so this leaf's new box is not overwritten by it
  if (moverTree.dirty) return;
  int leaf = slot < treeLeaf.size() ? treeLeaf[slot] : -1;
  // The body has no leaf to refit, being loose or not yet in the tree, so only a rebuild can place
  // it.
  if (leaf < 0) {
    moverTree.dirty = true;
    return;
  }
  btVector3 mn, mx;
  QueryBounds(b, mn, mx);
  const QueryTree::Node& node = moverTree.nodes[size_t(leaf)];
  if (node.mn[0] == mn.x() && node.mn[1] == mn.y() && node.mn[2] == mn.z() && node.mx[0] == mx.x() && node.mx[1] == mx.y() &&
      node.mx[2] == mx.z()) {
    return;  // a controller still inside the room its box leaves it
  }
  moverTree.Refit(leaf, mn, mx);
}

// --- Impl -------------------------------------------------------------------------------------------

void PhysicsScene::Impl::QueryBounds(const Body& b, btVector3& mn, btVector3& mx) const {
  b.shapes.root->getAabb(b.rb->getWorldTransform(), mn, mx);
}

// The final say on a body, made from the bits stored on the Bullet object, so it needs no look at
// the Body record. The walks have already tested layers, but for whole branches.
bool PhysicsScene::Impl::Passes(const btCollisionObject* o, const QueryFilter& f) const {
  int bits = o->getUserIndex2();
  if (bits & kBitGhost) return false;
  int layer = (bits >> kLayerShift) & 31;
  if (!((f.layerMask >> layer) & 1u)) return false;
  if ((bits & kBitTrigger) && !f.hitTriggers) return false;
  // Generation 0 means that no body is to be left out. Without that check, the default filter
  // would hide whichever body is in slot 0.
  if (f.ignore.generation != 0 && uint32_t(o->getUserIndex()) == f.ignore.index) return false;
  return true;
}

bool PhysicsScene::Impl::RayClosest(const btVector3& o, const btVector3& d, float maxT, const QueryFilter& f,
                                    RaycastHit* hit) const {
  // One limit, best, is shared by both trees: a wall found among the static bodies at 5 m means
  // that movers whose boxes begin beyond 5 m are never tested.
  EnsureTrees();
  btVector3 inv = InverseDir(d);
  const btVector3 zero(0, 0, 0);
  float best = maxT;
  const btCollisionObject* bestObj = nullptr;
  btVector3 bestN(0, 0, 0);
  int bestShape = 0;
  // The tree only offers candidates by their boxes. Passes is asked first because it is far
  // cheaper than the shape test.
  auto leaf = [&](uint32_t slot) {
    const btCollisionObject* obj = bodies[slot].rb.get();
    if (!Passes(obj, f)) return;
    float t;
    btVector3 n;
    int shape;
    if (RayObject(obj, o, d, best, t, n, shape)) {
      best = t;
      bestObj = obj;
      bestN = n;
      bestShape = shape;
    }
  };
  WalkRayAll(staticTree, o, inv, zero, zero, f.layerMask, best, leaf);
  WalkRayAll(moverTree, o, inv, zero, zero, f.layerMask, best, leaf);
  if (!bestObj) return false;
  if (hit) {
    hit->distance = best;
    hit->point = ToVz(o + d * best);
    hit->normal = ToVz(bestN.normalized());
    uint32_t slot = SlotOf(bestObj);
    hit->body = IdOf(slot);
    hit->userId = bodies[slot].userId;
    hit->shape = bestShape;
  }
  return true;
}

void PhysicsScene::Impl::RayAll(const btVector3& o, const btVector3& d, float maxT, const QueryFilter& f,
                                std::vector<RaycastHit>& out) const {
  EnsureTrees();
  btVector3 inv = InverseDir(d);
  const btVector3 zero(0, 0, 0);
  // Fixed on purpose: lowering it as RayClosest does would lose the farther hits. A body adds one
  // hit at most, its nearest entry, even if the ray crosses several of its shapes. The hits come
  // in tree order, and RaycastAll sorts them.
  const float limit = maxT;
  auto leaf = [&](uint32_t slot) {
    const btCollisionObject* obj = bodies[slot].rb.get();
    if (!Passes(obj, f)) return;
    float t;
    btVector3 n;
    int shape;
    if (RayObject(obj, o, d, limit, t, n, shape)) {
      RaycastHit h;
      h.distance = t;
      h.point = ToVz(o + d * t);
      h.normal = ToVz(n.normalized());
      h.body = IdOf(slot);
      h.userId = bodies[slot].userId;
      h.shape = shape;
      out.push_back(h);
    }
  };
  WalkRayAll(staticTree, o, inv, zero, zero, f.layerMask, limit, leaf);
  WalkRayAll(moverTree, o, inv, zero, zero, f.layerMask, limit, leaf);
}

float PhysicsScene::Impl::DistanceToBody(const btCollisionObject& o, const btVector3& p, btVector3* closest) const {
  const btTransform& t = o.getWorldTransform();
  btVector3 cl = p;
  // The search is unlimited, so a mesh has all its triangles examined. Overlap avoids that cost by
  // passing its radius as the reach.
  float d = DistanceToShape(o.getCollisionShape(), t.invXform(p), kInf, cl);
  if (closest) *closest = t * cl;
  return d;
}

int PhysicsScene::Impl::Overlap(const btVector3& c, float r, const QueryFilter& f, std::vector<OverlapHit>* out) const {
  EnsureTrees();
  // A surface exactly at the radius counts; allow for rounding in the pose.
  const float limit = r + 1e-4f * std::max(1.0f, r);
  const float limit2 = limit * limit;
  int count = 0;
  size_t first = out ? out->size() : 0;
  auto test = [&](const float* mn, const float* mx) {
    // Squared distance from the centre to the box, adding up only the axes on which the centre
    // lies outside; 0 when it is inside.
    float d2 = 0.0f;
    for (int a = 0; a < 3; ++a) {
      float v = c[a];
      float e = v < mn[a] ? mn[a] - v : (v > mx[a] ? v - mx[a] : 0.0f);
      d2 += e * e;
    }
    // Without a list the caller only wants to know whether anything touches, so after the first
    // match every further box is refused and the walk runs out. The count is then good only for a
    // comparison with zero.
    return d2 <= limit2 && !(count > 0 && !out);
  };
  auto leaf = [&](uint32_t slot) {
    const btCollisionObject* obj = bodies[slot].rb.get();
    if (!Passes(obj, f)) return;
    const btTransform& t = obj->getWorldTransform();
    const btCollisionShape* shape = obj->getCollisionShape();
    btVector3 local = t.invXform(c), cl;
    // Each touching child gives its own entry, with its index in the compound. Without eachShape
    // the compound is measured as a whole and counts once, as shape 0.
    if (f.eachShape && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btTransform& ct = compound->getChildTransform(i);
        if (DistanceToShape(compound->getChildShape(i), ct.invXform(local), limit, cl) > limit) continue;
        ++count;
        if (out) out->push_back(OverlapHit{IdOf(slot), bodies[slot].userId, i});
      }
      return;
    }
    if (DistanceToShape(shape, local, limit, cl) > limit) return;
    ++count;
    if (out) out->push_back(OverlapHit{IdOf(slot), bodies[slot].userId, 0});
  };
  WalkBoxesAll(staticTree, f.layerMask, test, leaf);
  WalkBoxesAll(moverTree, f.layerMask, test, leaf);
  // Tree order depends on history; callers get a stable order.
  if (out) {
    // Starts at first, so that what the caller already had in the list keeps its order.
    std::sort(out->begin() + long(first), out->end(), [](const OverlapHit& a, const OverlapHit& b) {
      return a.body.index != b.body.index ? a.body.index < b.body.index : a.shape < b.shape;
    });
  }
  return count;
}

void PhysicsScene::Impl::Sweep(const btConvexShape* shape, const btTransform& from, const btTransform& to, uint32_t layerMask,
                               btCollisionWorld::ConvexResultCallback& cb) const {
  EnsureTrees();
  btVector3 o = from.getOrigin();
  btVector3 delta = to.getOrigin() - o;
  float len = delta.length();
  if (len < 1e-7f) return;  // Bullet's cast needs motion
  btVector3 d = delta / len;
  btVector3 inv = InverseDir(d);
  btVector3 lo, hi;
  // The box is taken at the origin, so lo and hi are extents around the moving point, as WalkRay
  // expects. Only the start rotation is used; ConvexCast gives both ends the same one.
  shape->getAabb(btTransform(from.getBasis(), btVector3(0, 0, 0)), lo, hi);
  // The trees measure distance while Bullet measures a fraction of the sweep. A callback holding
  // 0.25 on a sweep of 8 m limits the walk to 2 m. The leaf below converts again after each body,
  // so that new hits prune the rest.
  float best = cb.m_closestHitFraction * len;
  ++counts.sweeps;
  const btCapsuleShape* capsule =
      closedFormSweeps && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && from.getBasis() == to.getBasis()
          ? static_cast<const btCapsuleShape*>(shape)
          : nullptr;
  auto leaf = [&](uint32_t slot) {
    btCollisionObject* obj = bodies[slot].rb.get();
    if (!cb.needsCollision(obj->getBroadphaseHandle())) return;
    AnalyticHit a;
    // Three ways lead on from here. The closed form may settle the body, hit or miss; it may fail
    // to settle it but show that nothing can come before the hit already held; or Bullet's general
    // cast has to do the work.
    if (capsule && AnalyticCapsuleCast(*capsule, from.getBasis(), o, delta, *obj, a)) {
      ++counts.analytic;
      // As Bullet's own cast reports one: only nearer than what the callback holds.
      if (a.hit && a.fraction < cb.m_closestHitFraction) {
        // A compound's child goes in the triangle index, as Bullet's own cast tells it.
        btCollisionWorld::LocalShapeInfo child{-1, a.child};
        bool compound = obj->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
        // The result points at the local child, which lives until the end of this block. That is
        // long enough, as the callback is called right away. The normal is already in world space,
        // hence the true that follows.
        btCollisionWorld::LocalConvexResult r(obj, compound ? &child : nullptr, a.normal, a.point, a.fraction);
        cb.addSingleResult(r, true);
      }
    } else if (capsule && a.earliest >= cb.m_closestHitFraction) {
      ++counts.analytic;  // nothing of it comes before the hit already held
    } else {
      ++counts.general;
      btCollisionWorld::objectQuerySingle(shape, from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(), cb, 0.0f);
    }
    best = cb.m_closestHitFraction * len;
  };
  WalkRayAll(staticTree, o, inv, lo, hi, layerMask, best, leaf);
  WalkRayAll(moverTree, o, inv, lo, hi, layerMask, best, leaf);
}

void PhysicsScene::Impl::ContactTest(btCollisionObject* probe, uint32_t layerMask,
                                     btCollisionWorld::ContactResultCallback& cb) const {
  EnsureTrees();
  btVector3 lo, hi;
  probe->getCollisionShape()->getAabb(probe->getWorldTransform(), lo, hi);
  auto test = [&](const float* mn, const float* mx) {
    return mn[0] <= hi.x() && mx[0] >= lo.x() && mn[1] <= hi.y() && mx[1] >= lo.y() && mn[2] <= hi.z() && mx[2] >= lo.z();
  };
  auto leaf = [&](uint32_t slot) {
    btCollisionObject* obj = bodies[slot].rb.get();
    // The probe may itself be in the trees and must not meet itself. needsCollision is handed the
    // broadphase proxy, so a body without one has to be skipped before that call.
    if (obj == probe || !obj->getBroadphaseHandle() || !cb.needsCollision(obj->getBroadphaseHandle())) return;
    world->contactPairTest(probe, obj, cb);
  };
  WalkBoxesAll(staticTree, layerMask, test, leaf);
  WalkBoxesAll(moverTree, layerMask, test, leaf);
}

bool PhysicsScene::Impl::ConvexCast(const btConvexShape& shape, const btTransform& from, const btVector3& dir, float maxDistance,
                                    const QueryFilter& f, RaycastHit* hit) const {
  // The cap is needed for more than Bullet's sake: an infinite length times a zero component of
  // dir would put NaN into the end point.
  float len = std::min(maxDistance, kMaxSweep);
  btTransform to(from.getBasis(), from.getOrigin() + dir * len);
  CastCallback cb(this, f, from.getOrigin(), to.getOrigin());
  Sweep(&shape, from, to, f.layerMask, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    // This is how far the shape's centre travels until it touches, not the distance to the point
    // of contact. The fraction is of the capped length, so it has to be multiplied by len and not
    // by maxDistance.
    hit->distance = cb.m_closestHitFraction * len;
    hit->point = ToVz(cb.m_hitPointWorld);
    hit->normal = ToVz(cb.m_hitNormalWorld.normalized());
    uint32_t slot = SlotOf(cb.m_hitCollisionObject);
    hit->body = IdOf(slot);
    hit->userId = bodies[slot].userId;
    hit->shape = cb.shape;
  }
  return true;
}

// --- Public queries ---------------------------------------------------------------------------------

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           const QueryFilter& filter) const {
  btVector3 d;
  if (!ValidRay("Raycast", origin, direction, maxDistance, d)) return false;
  return impl_->RayClosest(ToBt(origin), d, maxDistance, filter, hit);
}

int PhysicsScene::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
                             const QueryFilter& filter) const {
  btVector3 d;
  if (!ValidRay("RaycastAll", origin, direction, maxDistance, d)) return 0;
  // Hits are appended to what the list already holds; only the new ones are sorted and counted.
  // Equal distances are ordered by body index, so that ties don't depend on the layout of the
  // tree.
  size_t first = out.size();
  impl_->RayAll(ToBt(origin), d, maxDistance, filter, out);
  std::sort(out.begin() + long(first), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.body.index < b.body.index;
  });
  return int(out.size() - first);
}

int PhysicsScene::SphereOverlap(const Vec3& centre, float radius, std::vector<OverlapHit>& out, const QueryFilter& filter) const {
  if (!Finite(centre) || !Finite(radius)) {
    LogOnce("physics-query-SphereOverlap", "physics: SphereOverlap refused a non-finite argument");
    return 0;
  }
  // A radius of 0 is allowed and asks what is at the point, give or take the small allowance in
  // Overlap. The sweeps, in contrast, need a radius above zero.
  if (radius < 0) return 0;
  return impl_->Overlap(ToBt(centre), radius, filter, &out);
}

bool PhysicsScene::CheckSphere(const Vec3& centre, float radius, const QueryFilter& filter) const {
  if (!Finite(centre) || !Finite(radius) || radius < 0) return false;
  // Passing no list makes Overlap stop at its first match.
  return impl_->Overlap(ToBt(centre), radius, filter, nullptr) > 0;
}

bool PhysicsScene::SphereCast(const Vec3& centre, float radius, const Vec3& direction, float maxDistance, RaycastHit* hit,
                              const QueryFilter& filter) const {
  btVector3 d;
  if (!ValidRay("SphereCast", centre, direction, maxDistance, d)) return false;
  if (!Finite(radius) || radius <= 0) return false;
  btSphereShape sphere(radius);
  return impl_->ConvexCast(sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)), d, maxDistance, filter, hit);
}

bool PhysicsScene::CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction, float maxDistance,
                               RaycastHit* hit, const QueryFilter& filter) const {
  btVector3 d;
  if (!ValidRay("CapsuleCast", p1, direction, maxDistance, d)) return false;
  // ValidRay saw only p1, so the other end is checked here, before it goes into the axis.
  if (!Finite(p2) || !Finite(radius) || radius <= 0) return false;
  Vec3 axis = p2 - p1;
  float len = glm::length(axis);
  // The ends coincide, so there is no axis to normalise and the capsule is a sphere.
  if (len < 1e-6f) return SphereCast(p1, radius, direction, maxDistance, hit, filter);
  // Bullet's capsule lies along its Y axis; turn Y onto the given axis.
  btVector3 a = ToBt(axis / len);
  btVector3 y(0, 1, 0);
  btQuaternion rot = btQuaternion::getIdentity();
  btVector3 cross = y.cross(a);
  float dot = y.dot(a);
  if (cross.length2() > 1e-12f) {
    // The cross product is the axis of the turn and the dot product the cosine of its angle. For
    // an axis along X the cross product is (0,0,-1) and the angle 90 degrees, which takes Y to X.
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
    rot = btQuaternion(cross.normalized(), std::acos(std::clamp(dot, -1.0f, 1.0f)));
  } else if (dot < 0) {
    // Straight down: the cross product vanishes and names no axis, so half a turn about X, which
    // is at right angles to Y, does it. Straight up needs no turn.
    rot = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
  }
  // Bullet's capsule height runs between the cap centres, which is what p1 and p2 are. Ends 1 m
  // apart with a radius of 0.5 make a capsule 2 m tall. It is centred on its origin, so it starts
  // at the midpoint.
  btCapsuleShape capsule(radius, len);
  return impl_->ConvexCast(capsule, btTransform(rot, ToBt((p1 + p2) * 0.5f)), d, maxDistance, filter, hit);
}

bool PhysicsScene::ClosestPoint(BodyId id, const Vec3& p, Vec3* closest, float* distance) const {
  const Body* b = impl_->Get(id);
  if (!b || !Finite(p)) return false;
  btVector3 cl;
  float d = impl_->DistanceToBody(*b->rb, ToBt(p), &cl);
  // No surface was found, so there is no point to give; both outputs are left untouched. For a
  // point inside a solid shape the call succeeds, with distance 0 and the point itself.
  if (!std::isfinite(d)) return false;
  if (closest) *closest = ToVz(cl);
  if (distance) *distance = d;
  return true;
}

}  // namespace vz::phys
