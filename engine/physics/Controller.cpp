// Character controller: a kinematic capsule moved by convex sweeps (lift, slide, settle).
//
// A move is made of sweeps of a capsule one skin width fatter than the real one, so the real capsule
// always stops a skin away from what it meets:
//   up    the upward part of the move (plus the step height in a lifted pass);
//   side  the horizontal part, sliding along what it hits (walls slide level, walkable slopes are climbed);
//   down  the downward part plus what a step lifted, plus a snap distance that keeps a walker on the
//         ground when it walks down a small step.
// Most frames need only side and down. When the side pass meets something no higher than a step,
// the move is made again lifted by the step height; anything taller is a wall. Landing higher than
// the start on ground steeper than the slope limit makes it again with no step at all, so steep
// slopes cannot be climbed a step at a time.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/SceneImpl.h"
#include "engine/physics/AnalyticCast.h"

namespace vz::phys {

namespace {

constexpr int kSlideIterations = 4;
// Extra lift over the step height, so a step exactly as high as the limit is climbed.
constexpr float kStepClearance = 0.01f;
// Distance backed off after a hit, over the skin, so the next sweep does not start touching.
constexpr float kBackoff = 0.002f;
// A move that does not go up always looks this far below, so standing still on the ground with a
// tiny gravity step still counts as grounded.
constexpr float kGroundProbe = 0.02f;
// Overlap deeper than this gets pushed out before a move.
constexpr float kRecoverTolerance = 0.002f;
// Below the tolerance by this much, a closed-form bound on the depth skips Bullet's contact test: its
// answer, to well within this, would be passed by.
constexpr float kDepthMargin = 2e-4f;

const btVector3 kUp(0, 1, 0);

struct SweepHit {
  bool hit = false;
  float fraction = 1.0f;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
  const btCollisionObject* obj = nullptr;
  int shape = 0;
};

// Skips the controller's own body here, before the narrow phase: otherwise every sweep would pay for a
// test against itself.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btCollisionObject* s, uint32_t m, const btVector3& d) : self(s), mask(m), dir(d) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    int bits = o->getUserIndex2();
    if (bits & (kBitTrigger | kBitGhost)) return false;
    return (mask >> ((bits >> kLayerShift) & 31)) & 1u;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Sliding along a surface or moving away from it is not blocked by it.
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      best.hit = true;
      best.fraction = r.m_hitFraction;
      best.normal = n.normalized();
      best.point = r.m_hitPointLocal;  // Bullet fills this in world space for sweeps
      best.obj = r.m_hitCollisionObject;
      // A compound's child comes in the triangle index of the local shape info.
      bool compound = best.obj->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
      best.shape = compound && r.m_localShapeInfo ? std::max(0, r.m_localShapeInfo->m_triangleIndex) : 0;
    }
    return r.m_hitFraction;
  }
  const btCollisionObject* self;
  uint32_t mask;
  btVector3 dir;
  SweepHit best;
};

struct RecoverCallback final : btCollisionWorld::ContactResultCallback {
  RecoverCallback(const btCollisionObject* s, const btCollisionObject* p, uint32_t m, const btCapsuleShape* c)
      : self(s), probe(p), mask(m), capsule(c) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || o == probe) return false;
    int bits = o->getUserIndex2();
    if (bits & (kBitTrigger | kBitGhost)) return false;
    if (!((mask >> ((bits >> kLayerShift) & 31)) & 1u)) return false;
    // A neighbour or the ground it cannot reach into past the tolerance would be passed by anyway:
    // in a crowd pressed together most are, and Bullet's contact test costs a GJK run each.
    return !capsule || CapsuleDepthBound(*capsule, probe->getWorldTransform().getBasis(), probe->getWorldTransform().getOrigin(),
                                         *o) >= kRecoverTolerance - kDepthMargin;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                           int, int) override {
    float depth = -cp.getDistance();
    if (depth <= kRecoverTolerance || depth <= deepest) return 0;
    // The normal points from the second object towards the first.
    btVector3 n = cp.m_normalWorldOnB;
    if (w0->getCollisionObject() != probe) n = -n;
    (void)w1;
    deepest = depth;
    push = n;
    return 0;
  }
  const btCollisionObject* self;
  const btCollisionObject* probe;
  uint32_t mask;
  const btCapsuleShape* capsule;  // the probe's, when the closed forms are on
  float deepest = 0.0f;
  btVector3 push{0, 0, 0};
};

// The controller's own capsule reports a box with room to move in, and keeps it until the capsule
// leaves it: the broadphase then updates the controller's leaf (and looks for new pairs) every few
// moves instead of on every one.
class ControllerCapsule final : public btCapsuleShape {
 public:
  static constexpr float kSlack = 0.5f;
  ControllerCapsule(float radius, float cylinder) : btCapsuleShape(radius, cylinder) {}
  void getAabb(const btTransform& t, btVector3& mn, btVector3& mx) const override {
    btVector3 a, b;
    btCapsuleShape::getAabb(t, a, b);
    if (!valid_ || a.x() < min_.x() || a.y() < min_.y() || a.z() < min_.z() || b.x() > max_.x() || b.y() > max_.y() ||
        b.z() > max_.z()) {
      btVector3 slack(kSlack, kSlack, kSlack);
      min_ = a - slack;
      max_ = b + slack;
      valid_ = true;
    }
    mn = min_;
    mx = max_;
  }

 private:
  mutable btVector3 min_{0, 0, 0}, max_{0, 0, 0};
  mutable bool valid_ = false;
};

}  // namespace

// --- Creation ---------------------------------------------------------------------------------------

void PhysicsScene::Impl::BuildControllerShapes(Body& b) {
  Controller& c = *b.controller;
  float cylinder = std::max(0.0f, c.height - 2 * c.radius);
  b.shapes = ShapeSet{};
  b.shapes.root = std::make_unique<ControllerCapsule>(c.radius, cylinder);
  c.sweepShape = std::make_unique<btCapsuleShape>(c.radius + c.skinWidth, cylinder);
  c.probe = std::make_unique<btCollisionObject>();
  c.probe->setCollisionShape(c.sweepShape.get());
  b.com = ToBt(c.center);
  b.hasCom = true;
}

namespace {

// Sensible values for whatever the content asked for; logs what it changed.
void SanitiseController(ControllerDesc& d) {
  auto fix = [](float& v, float lo, float hi, float fallback, const char* name) {
    if (!std::isfinite(v)) {
      LogWarning("physics: controller ", name, " is not finite; using ", fallback);
      v = fallback;
    } else if (v < lo || v > hi) {
      float c = std::clamp(v, lo, hi);
      LogWarning("physics: controller ", name, " ", v, " is out of range; using ", c);
      v = c;
    }
  };
  fix(d.radius, 0.001f, 1e4f, 0.5f, "radius");
  fix(d.height, 0.0f, 1e4f, 2.0f, "height");
  fix(d.skinWidth, 0.0f, d.radius, 0.08f, "skinWidth");
  fix(d.stepOffset, 0.0f, std::max(d.height, 2 * d.radius), 0.3f, "stepOffset");
  fix(d.slopeLimit, 0.0f, 180.0f, 45.0f, "slopeLimit");
  fix(d.minMoveDistance, 0.0f, 1e4f, 0.0f, "minMoveDistance");
  if (!Finite(d.center)) {
    LogWarning("physics: controller center is not finite; using (0, 0, 0)");
    d.center = Vec3(0);
  }
}

void CopyLimits(Controller& c, const ControllerDesc& d) {
  c.radius = d.radius;
  c.height = d.height;
  c.center = d.center;
  c.stepOffset = d.stepOffset;
  c.slopeLimit = d.slopeLimit;
  c.cosSlope = std::cos(d.slopeLimit * 0.017453292519943295f);
  c.skinWidth = d.skinWidth;
  c.minMoveDistance = d.minMoveDistance;
}

}  // namespace

BodyId PhysicsScene::CreateController(const ControllerDesc& desc) {
  Impl& I = *impl_;
  ControllerDesc d = desc;
  Quat rot = d.rotation;
  float len = std::sqrt(rot.x * rot.x + rot.y * rot.y + rot.z * rot.z + rot.w * rot.w);
  if (!Finite(d.position) || !std::isfinite(len) || len < 1e-6f) {
    LogError("physics: controller refused: non-finite position or rotation");
    return {};
  }
  rot = Quat(rot.w / len, rot.x / len, rot.y / len, rot.z / len);
  SanitiseController(d);
  if (d.layer < 0 || d.layer >= kLayerCount) {
    LogWarning("physics: layer ", d.layer, " is out of 0..31; using 0");
    d.layer = 0;
  }

  uint32_t slot = I.AllocBody();
  Body& b = I.bodies[slot];
  b.type = BodyType::Kinematic;
  b.layer = d.layer;
  b.userId = d.userId;
  b.enabled = d.enabled;
  b.useGravity = false;
  b.angularDrag = 0.0f;
  b.controller = std::make_unique<Controller>();
  CopyLimits(*b.controller, d);
  b.controller->rotation = rot;
  I.BuildControllerShapes(b);

  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b.shapes.root.get(), btVector3(0, 0, 0));
  ci.m_friction = 0.0f;
  b.rb = std::make_unique<btRigidBody>(ci);
  b.rb->setUserIndex(int(slot));
  btTransform t = I.SolverFromPose(b, d.position, rot);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  I.UpdateObjectBits(b);
  I.ApplyMassProps(b);
  if (b.enabled) I.AddToWorld(slot);
  return I.IdOf(slot);
}

bool PhysicsScene::IsController(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->controller;
}

void PhysicsScene::SetControllerShape(BodyId id, float radius, float height, const Vec3& center) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || !b->controller) return;
  ControllerDesc d = GetControllerDesc(id);
  d.radius = radius;
  d.height = height;
  d.center = center;
  SanitiseController(d);
  Pose pose = GetPose(id);
  bool was = b->inWorld;
  if (was) I.Detach(id.index);
  CopyLimits(*b->controller, d);
  I.BuildControllerShapes(*b);
  b->rb->setCollisionShape(b->shapes.root.get());
  btTransform t = I.SolverFromPose(*b, pose.position, pose.rotation);
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  b->controller->recover = true;
  if (was) I.Reattach(id.index);
}

void PhysicsScene::SetControllerLimits(BodyId id, float stepOffset, float slopeLimitDegrees, float skinWidth,
                                       float minMoveDistance) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || !b->controller) return;
  ControllerDesc d = GetControllerDesc(id);
  d.stepOffset = stepOffset;
  d.slopeLimit = slopeLimitDegrees;
  d.skinWidth = skinWidth;
  d.minMoveDistance = minMoveDistance;
  SanitiseController(d);
  bool reshape = d.skinWidth != b->controller->skinWidth;
  CopyLimits(*b->controller, d);
  if (reshape) {
    float cylinder = std::max(0.0f, d.height - 2 * d.radius);
    b->controller->sweepShape = std::make_unique<btCapsuleShape>(d.radius + d.skinWidth, cylinder);
    b->controller->probe->setCollisionShape(b->controller->sweepShape.get());
  }
}

ControllerDesc PhysicsScene::GetControllerDesc(BodyId id) const {
  const Body* b = impl_->Get(id);
  ControllerDesc d;
  if (!b || !b->controller) return d;
  const Controller& c = *b->controller;
  Pose pose = GetPose(id);
  d.position = pose.position;
  d.rotation = pose.rotation;
  d.radius = c.radius;
  d.height = c.height;
  d.center = c.center;
  d.stepOffset = c.stepOffset;
  d.slopeLimit = c.slopeLimit;
  d.skinWidth = c.skinWidth;
  d.minMoveDistance = c.minMoveDistance;
  d.layer = b->layer;
  d.userId = b->userId;
  d.enabled = b->enabled;
  return d;
}

uint32_t PhysicsScene::Move(BodyId id, const Vec3& displacement) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || !b->controller) return kCollisionNone;
  if (!Finite(displacement)) {
    LogOnce("physics-move-nonfinite", "physics: Move refused a non-finite displacement for body ", id.index);
    b->controller->hits.clear();
    b->controller->lastDelta = Vec3(0);
    return kCollisionNone;
  }
  if (!b->inWorld) {
    LogOnce("physics-move-disabled", "physics: Move called on a disabled character controller (body ", id.index, ")");
    return kCollisionNone;
  }
  return I.Move(id.index, displacement);
}

bool PhysicsScene::IsGrounded(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->controller && b->controller->grounded;
}

uint32_t PhysicsScene::LastCollisionFlags(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->controller ? b->controller->flags : 0;
}

const std::vector<ControllerHit>& PhysicsScene::ControllerHits(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->controller ? b->controller->hits : Impl::kNoHits;
}

Vec3 PhysicsScene::LastMoveDelta(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->controller ? b->controller->lastDelta : Vec3(0);
}

// --- Moving -----------------------------------------------------------------------------------------

namespace {

enum class Pass {
  Flat,    // no lift: the usual frame; meeting a step-high obstacle asks for the lifted pass
  Lifted,  // lifted by the step height first
  Walls,   // no lift, everything in the way a wall: after a lifted pass went somewhere it must not
};

struct Outcome {
  bool needLift = false;
  bool landedSteep = false;
};

}  // namespace

uint32_t PhysicsScene::Impl::Move(uint32_t slot, const Vec3& displacement) {
  Body& b = bodies[slot];
  Controller& c = *b.controller;
  WakeController(slot);
  ++counts.moves;
  const btCollisionObject* self = b.rb.get();
  const uint32_t mask = layerMatrix[b.layer];
  c.hits.clear();
  if (c.minMoveDistance > 0.0f && glm::length(displacement) < c.minMoveDistance) {
    c.lastDelta = Vec3(0);
    return c.flags;
  }

  btVector3 p = b.rb->getWorldTransform().getOrigin();
  const btVector3 origin = p;
  bool stuck = false;

  auto sweep = [&](const btVector3& from, const btVector3& delta) {
    SweepHit h;
    float len = delta.length();
    if (len < 1e-7f) return h;
    SweepCallback cb(self, mask, delta / len);
    Sweep(c.sweepShape.get(), btTransform(btQuaternion::getIdentity(), from),
          btTransform(btQuaternion::getIdentity(), from + delta), mask, cb);
    if (cb.best.hit && cb.best.fraction <= 0.0f) stuck = true;
    return cb.best;
  };
  auto record = [&](const SweepHit& h, const btVector3& dir, float travelled) {
    ControllerHit hit;
    uint32_t other = SlotOf(h.obj);
    hit.body = IdOf(other);
    hit.userId = bodies[other].userId;
    hit.shape = h.shape;
    hit.point = ToVz(h.point);
    hit.normal = ToVz(h.normal);
    hit.moveDirection = ToVz(dir);
    hit.moveLength = travelled;
    c.hits.push_back(hit);
  };
  // Moves at along delta up to the first hit; returns the distance travelled.
  auto advance = [&](btVector3& at, const btVector3& delta, SweepHit& h) {
    float len = delta.length();
    h = sweep(at, delta);
    if (!h.hit) {
      at += delta;
      return len;
    }
    float travelled = len * h.fraction;
    // Back the way it came, and never further: backing off along a slanted edge's normal would lift
    // a walker pressed against it a little every frame.
    at += delta * (h.fraction - std::min(kBackoff, travelled) / len);
    record(h, delta / len, travelled);
    return travelled;
  };
  auto walkable = [&](const btVector3& n) { return n.y() >= c.cosSlope - 1e-4f; };
  // The contact normal at an edge is the edge's, slanted; the surface just beside the contact, on
  // the capsule's side, decides: the top of a step the capsule is over, or nothing in front of one.
  // The probe stays within 2 cm of the contact's height, so the ground in front of a low lip is not
  // taken for the lip's top.
  auto surfaceWalkable = [&](const SweepHit& h, const btVector3& centre) {
    btVector3 toAxis = centre - h.point;
    toAxis.setY(0);
    if (toAxis.length2() > 1e-8f) toAxis = toAxis.normalized() * 0.01f;
    QueryFilter f;
    f.layerMask = mask;
    f.ignore = IdOf(slot);
    RaycastHit rh;
    if (!RayClosest(h.point + toAxis + kUp * 0.02f, -kUp, 0.04f, f, &rh)) return false;
    return walkable(ToBt(rh.normal));
  };
  // Landing from the lifted pass on the rounded edge of a step no higher than the step offset: the
  // step's top just beyond the contact, away from the capsule, decides (a steep slope is steep there
  // too). Without it a step is only climbed when one frame carries the capsule far over its edge.
  auto stepTopWalkable = [&](const SweepHit& h, const btVector3& centre) {
    btVector3 away = h.point - centre;
    away.setY(0);
    if (away.length2() < 1e-8f) return false;
    away = away.normalized() * 0.01f;
    QueryFilter f;
    f.layerMask = mask;
    f.ignore = IdOf(slot);
    RaycastHit rh;
    if (!RayClosest(h.point + away + kUp * 0.02f, -kUp, 0.04f, f, &rh)) return false;
    return walkable(ToBt(rh.normal));
  };

  // Out of any overlap first (after a teleport, or when the last move was blocked at once).
  if (c.recover) {
    for (int it = 0; it < 4; ++it) {
      c.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
      RecoverCallback cb(self, c.probe.get(), mask, closedFormSweeps ? c.sweepShape.get() : nullptr);
      ContactTest(c.probe.get(), mask, cb);
      if (cb.deepest <= 0.0f) break;
      p += cb.push * (cb.deepest + kBackoff);
    }
    c.recover = false;
  }
  const btVector3 start = p;

  const float vert = displacement.y;
  const btVector3 side(displacement.x, 0, displacement.z);
  const float sideLen = side.length();
  const bool wasGrounded = c.grounded;
  const bool walking = sideLen > 1e-6f && vert <= 1e-6f;
  const bool canStep = walking && wasGrounded && c.stepOffset > 0.0f;
  // From the centre of the swept capsule to its lowest point: steps are measured from the feet.
  const float footOffset = c.sweepShape->getHalfHeight() + c.sweepShape->getRadius();
  const float footStart = start.y() - footOffset;
  const float stepReach = c.stepOffset + kStepClearance;

  // Slides along delta. In the side pass walkable slopes (and edges low enough to roll over) are
  // climbed along their surface; anything else is a wall and is slid along level.
  // Returns the normal of the last surface met (zero when none).
  auto slide = [&](btVector3& at, btVector3 delta, bool sidePass, Pass pass, uint32_t& flags, Outcome& out) {
    const btVector3 wanted = delta;
    btVector3 last(0, 0, 0);
    for (int it = 0; it < kSlideIterations; ++it) {
      float len = delta.length();
      if (len < 1e-6f) break;
      SweepHit h;
      float travelled = advance(at, delta, h);
      if (!h.hit) break;
      const btVector3& n = h.normal;
      last = n;
      float above = h.point.y() - (at.y() - footOffset);
      bool climb = sidePass && pass != Pass::Walls && walkable(n) && (above <= stepReach || surfaceWalkable(h, at));
      if (sidePass) {
        flags |= climb ? kCollisionBelow : (n.y() < -0.7f ? kCollisionAbove : kCollisionSides);
        if (pass == Pass::Flat && !climb && canStep && h.point.y() - footStart <= stepReach) {
          out.needLift = true;  // something step-high in the way: this frame needs the lifted pass
          return last;
        }
      } else {
        flags |= n.y() > 0.0f ? kCollisionBelow : kCollisionAbove;
      }
      btVector3 rest = delta * (1.0f - travelled / len);
      if (climb && n.y() > 0.1f) {
        // Up the slope at the same pace over the ground: keep the level part, rise along the surface.
        rest.setY(0);
        rest.setY(-rest.dot(n) / n.y());
      } else {
        btVector3 plane = n;
        if (sidePass && !climb) {
          plane.setY(0);
          if (plane.length2() < 1e-8f) break;
          plane.normalize();
        }
        rest -= plane * rest.dot(plane);
      }
      if (rest.dot(wanted) <= 0.0f) break;  // a corner: going on would turn back
      delta = rest;
    }
    return last;
  };

  auto run = [&](Pass pass, uint32_t& flags, Outcome& out) {
    btVector3 at = start;
    out = Outcome{};
    // Up.
    const float rise = std::max(vert, 0.0f);
    const float stepUp = pass == Pass::Lifted ? stepReach : 0.0f;
    float stepLift = 0.0f;
    if (rise + stepUp > 0.0f) {
      SweepHit h;
      float lifted = advance(at, kUp * (rise + stepUp), h);
      if (h.hit && rise > 0.0f && lifted < rise + 1e-5f) flags |= kCollisionAbove;
      stepLift = std::max(0.0f, lifted - rise);
    }
    // Side.
    if (sideLen > 1e-6f) {
      slide(at, side, true, pass, flags, out);
      if (out.needLift) return at;
    }
    // Down: the fall, what the step lifted, and a reach that keeps a walker on the ground.
    const float fall = std::max(-vert, 0.0f) + stepLift;
    float snap = 0.0f;
    if (vert <= 1e-6f) snap = canStep ? stepReach + c.skinWidth : kGroundProbe;
    if (fall + snap > 0.0f) {
      btVector3 down = -kUp * (fall + snap);
      SweepHit h = sweep(at, down);
      if (!h.hit) {
        at -= kUp * fall;
      } else {
        float dist = (fall + snap) * h.fraction;
        bool onWalkable = walkable(h.normal) || surfaceWalkable(h, at) ||
                          (pass == Pass::Lifted && h.point.y() - footStart <= stepReach && stepTopWalkable(h, at));
        if (dist <= fall + 1e-5f || onWalkable) {
          at += down * (h.fraction - std::min(kBackoff, dist) / (fall + snap));
          record(h, -kUp, dist);
          if (h.normal.y() > 0.0f) flags |= kCollisionBelow;
          if (!onWalkable) {
            out.landedSteep = true;
            // Too steep to stand on: slide down along it for the rest of the fall.
            float rest = fall - dist;
            if (rest > 1e-6f) {
              btVector3 along = -kUp * rest;
              along -= h.normal * along.dot(h.normal);
              slide(at, along, false, pass, flags, out);
            }
          }
        } else {
          // Steep within the snap reach: the edge of a step being walked off, or a steep slope. Slide
          // off it; keep that only if it ends on walkable ground, else just fall.
          btVector3 trial = at + down * h.fraction;
          size_t hitsBefore = c.hits.size();
          uint32_t trialFlags = 0;
          btVector3 along = -kUp * (fall + snap - dist);
          along -= h.normal * along.dot(h.normal);
          btVector3 last = slide(trial, along, false, pass, trialFlags, out);
          if (walkable(last)) {
            at = trial;
            flags |= trialFlags;
          } else {
            c.hits.resize(hitsBefore);
            at -= kUp * fall;
          }
        }
      }
    }
    return at;
  };

  uint32_t flags = kCollisionNone;
  Outcome out;
  btVector3 end = run(Pass::Flat, flags, out);
  if (out.needLift) {
    c.hits.clear();
    flags = kCollisionNone;
    end = run(Pass::Lifted, flags, out);
  }
  if (out.landedSteep && end.y() > start.y() + 1e-4f) {
    // Carried up a slope too steep to walk: move again without stepping, treating everything in
    // the way as a wall.
    c.hits.clear();
    flags = kCollisionNone;
    end = run(Pass::Walls, flags, out);
  }

  b.rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), end));
  world->updateSingleAabb(b.rb.get());
  TreeMoved(slot);
  c.lastDelta = ToVz(end - origin);
  c.flags = flags;
  c.grounded = (flags & kCollisionBelow) != 0;
  if (stuck) c.recover = true;

  for (const ControllerHit& h : c.hits) {
    PhysicsEvent e;
    e.type = EventType::ControllerHit;
    e.a = IdOf(slot);
    e.b = h.body;
    e.userA = b.userId;
    e.userB = h.userId;
    e.shapeB = h.shape;
    e.point = h.point;
    e.normal = h.normal;
    e.moveDirection = h.moveDirection;
    e.moveLength = h.moveLength;
    PushEvent(e);
  }
  return flags;
}

}  // namespace vz::phys
