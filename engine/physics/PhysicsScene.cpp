// Physics scene: the Bullet world, body records, stepping and contact events.
//
// Sections: shape descriptions; world set-up; lookup; shapes; bodies; world membership; poses;
// motion and forces; step and events; layers; stats.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/SceneImpl.h"

namespace vz::phys {

// A pair starts when its shapes are this close (metres); it then lasts while Bullet keeps any point,
// so a resting contact does not flicker between enter and exit.
static constexpr float kEnterDistance = 0.005f;
// Passed to Bullet as sleeping thresholds, in m/s and rad/s: a body may fall asleep once it has
// stayed below both for Bullet's deactivation time.
static constexpr float kSleepLinear = 0.05f;
static constexpr float kSleepAngular = 0.05f;
// Drag is defined per second the way fixed-step game engines apply it: v /= 1 + drag * 0.02 per step.
static constexpr float kDragReferenceStep = 0.02f;

const std::vector<ControllerHit> PhysicsScene::Impl::kNoHits;

// --- Shape descriptions -----------------------------------------------------------------------------

ShapeDesc ShapeDesc::Box(const Vec3& halfExtents, const Vec3& offset, const Quat& rotation) {
  // The factories check nothing. BuildShapes does, when a body is created or given new shapes, so
  // a bad description can be made but is refused with a logged reason there.
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  s.offset = offset;
  s.rotation = rotation;
  return s;
}
ShapeDesc ShapeDesc::Sphere(float radius, const Vec3& offset) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.offset = offset;
  return s;
}
ShapeDesc ShapeDesc::Capsule(float radius, float height, const Vec3& offset, const Quat& rotation) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  // The full height, both caps included. BuildShapes takes two radii off it, so radius 0.5 and
  // height 2 give Bullet a straight part of 1.
  s.height = height;
  s.offset = offset;
  s.rotation = rotation;
  return s;
}
// The plane is the set of points p with unit normal . p = planeOffset. BuildShapes scales the
// normal to length 1 but leaves the offset alone, so normal (0,2,0) with offset 3 is the plane y =
// 3, not y = 1.5.
ShapeDesc ShapeDesc::Plane(const Vec3& normal, float planeOffset) {
  ShapeDesc s;
  s.type = ShapeType::Plane;
  s.normal = normal;
  s.planeOffset = planeOffset;
  return s;
}
ShapeDesc ShapeDesc::Mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  // Both lists are taken by value, so a caller that moves its vectors in pays for no copy. Three
  // indices in a row make a triangle.
  s.vertices = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

// --- World set-up -----------------------------------------------------------------------------------

namespace {

// Bullet asks this when two broadphase boxes begin to overlap, and a refused pair gets no contact
// work at all. With this callback installed, Bullet's own group and mask test is skipped. The
// answer comes from the bits UpdateObjectBits packed, so these must be current before a body
// enters the world or is refreshed.
struct LayerFilter final : btOverlapFilterCallback {
  explicit LayerFilter(const PhysicsScene::Impl* i) : impl(i) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return impl->PairAllowed(a->getUserIndex2(), b->getUserIndex2());
  }
  const PhysicsScene::Impl* impl;
};

// A ground plane whose broadphase box is the playable world, not endless: Bullet's own bounds of
// 1e18 break its tree rebuild and spread over every node near the plane. The box ends just above an
// axis-aligned plane, since nothing above it can touch it.
class BoundedPlaneShape final : public btStaticPlaneShape {
 public:
  static constexpr float kExtent = 1e5f;  // 100 km from the world's origin
  BoundedPlaneShape(const btVector3& normal, float constant) : btStaticPlaneShape(normal, constant) {}
  void getAabb(const btTransform& t, btVector3& mn, btVector3& mx) const override {
    mn = btVector3(-kExtent, -kExtent, -kExtent);
    mx = btVector3(kExtent, kExtent, kExtent);
    btVector3 n = t.getBasis() * m_planeNormal;
    // The plane constant in world space. For a level floor at y = 2, n is (0,1,0) and c is 2, so
    // the box ends at y = 2.1. For a ceiling with normal (0,-1,0) at the same height c is -2, and
    // the box starts at y = 1.9. A tilted plane matches neither test and keeps the whole cube.
    float c = m_planeConstant + n.dot(t.getOrigin());
    for (int a = 0; a < 3; ++a) {
      if (n[a] > 0.9999f) mx[a] = c / n[a] + 0.1f;
      if (n[a] < -0.9999f) mn[a] = c / n[a] - 0.1f;
    }
  }
};

// Returns false and leaves q untouched when it cannot be scaled to length 1. The comparison is
// written negated so that a NaN length fails it too; an infinite length is caught by the second
// test. Note that the Quat constructor takes w first.
bool NormalizeRotation(Quat& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(len > 1e-6f) || !std::isfinite(len)) return false;
  q = Quat(q.w / len, q.x / len, q.y / len, q.z / len);
  return true;
}

std::string Name(uint32_t slot) { return "body " + std::to_string(slot); }

// A trigger is looked at every step even when both sides sleep: a zone or hit box must still find a
// character that stands still in it.
struct Dispatcher final : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // Bullet's own version refuses a pair when neither side is active. Here just the explicit
    // exclusions between the two objects are asked, so sleeping does not matter.
    if ((a->getUserIndex2() | b->getUserIndex2()) & kBitTrigger) return a->checkCollideWith(b) && b->checkCollideWith(a);
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

}  // namespace

PhysicsScene::Impl::Impl() {
  // At the start every layer meets every other. Row a, bit b must equal row b, bit a, since
  // PairAllowed reads just one of the two; SetLayerCollision writes both.
  for (auto& row : layerMatrix) row = kAllLayers;
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world keeps plain pointers to the four parts made above and frees none of them, so they
  // must outlive it.
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(gravity);
  // Sleeping and static bodies keep their broadphase leaves; otherwise every static box would be
  // re-inserted every step.
  world->setForceUpdateAllAabbs(false);
  // We rebuild the static tree ourselves when it grows; Bullet's reinsertion of a few static leaves
  // every step would only stir it.
  broadphase->m_fupdates = 0;
  // The pair cache also keeps a plain pointer, so the filter is held in the Impl and not as a
  // local.
  filter = std::make_unique<LayerFilter>(this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsScene::Impl::~Impl() {
  // The world holds plain pointers to the rigid bodies. Each one still inside is taken out first,
  // then the world goes, and the records that own the bodies go last. No exit events are pushed on
  // this path.
  for (auto& b : bodies) {
    if (b.alive && b.inWorld) world->removeRigidBody(b.rb.get());
  }
  world.reset();
  bodies.clear();
}

PhysicsScene::PhysicsScene() : impl_(std::make_unique<Impl>()) {}
PhysicsScene::~PhysicsScene() = default;

// --- Lookup -----------------------------------------------------------------------------------------

Body* PhysicsScene::Impl::Get(BodyId id) {
  // Generation 0 marks an id that names nothing. A slot's generation goes up when its body is
  // removed: after slot 7 is freed at generation 3, an old id (7, 3) finds generation 4 and gets
  // null. The pointer returned reaches into an array that can grow, so do not keep it across
  // CreateBody.
  if (id.generation == 0 || id.index >= bodies.size()) return nullptr;
  Body& b = bodies[id.index];
  return b.alive && b.generation == id.generation ? &b : nullptr;
}
const Body* PhysicsScene::Impl::Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }

Wheel* PhysicsScene::Impl::GetWheel(WheelId id) {
  // Wheels use the same slot and generation scheme as bodies; RemoveBody frees the wheels of its
  // body and makes their ids stale.
  if (id.generation == 0 || id.index >= wheels.size()) return nullptr;
  Wheel& w = wheels[id.index];
  return w.alive && w.generation == id.generation ? &w : nullptr;
}
const Wheel* PhysicsScene::Impl::GetWheel(WheelId id) const { return const_cast<Impl*>(this)->GetWheel(id); }

bool PhysicsScene::IsValid(BodyId id) const { return impl_->Get(id) != nullptr; }

// --- Shapes -----------------------------------------------------------------------------------------

namespace {
// The limit itself is allowed. A NaN component fails its comparison, so the answer is then false.
bool Within(const Vec3& v, double limit) { return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit; }
}  // namespace

// Checks the descriptions and builds Bullet shapes from them, as one plain shape where possible
// and otherwise as a compound. On false, error holds the reason and out may already hold mesh data
// from earlier shapes, so callers pass a fresh ShapeSet and throw it away.
bool PhysicsScene::Impl::BuildShapes(const std::vector<ShapeDesc>& descs, const Vec3& com, BodyType type, ShapeSet& out,
                                     std::string& error) {
  if (descs.empty()) {
    if (type == BodyType::Static) {
      error = "no shapes";
      return false;
    }
    // A moving body without shapes (a rigidbody with no colliders) still falls; it touches nothing.
    out.root = std::make_unique<btSphereShape>(0.05f);
    // The small sphere just gives Bullet a shape to work out inertia from. The ghost mark becomes
    // kBitGhost in UpdateObjectBits, and PairAllowed then refuses every pair of this body.
    out.ghost = true;
    return true;
  }
  if (!Finite(com)) {
    error = "non-finite centre of mass";
    return false;
  }
  std::vector<std::unique_ptr<btCollisionShape>> made;
  std::vector<btTransform> poses;
  for (const ShapeDesc& d : descs) {
    Quat rot = d.rotation;
    if (!Finite(d.offset) || !NormalizeRotation(rot) || !Within(d.offset, kMaxOffset)) {
      error = "a shape has a non-finite, zero or far-off pose";
      return false;
    }
    std::unique_ptr<btCollisionShape> s;
    switch (d.type) {
      case ShapeType::Box: {
        if (!Finite(d.halfExtents) || d.halfExtents.x < 0 || d.halfExtents.y < 0 || d.halfExtents.z < 0 ||
            !Within(d.halfExtents, kMaxSize)) {
          error = "box half extents must be finite, not negative and at most " + std::to_string(int(kMaxSize));
          return false;
        }
        // A flat box (a floor tile) still needs some thickness for the solver.
        btVector3 h(std::max(d.halfExtents.x, 5e-4f), std::max(d.halfExtents.y, 5e-4f), std::max(d.halfExtents.z, 5e-4f));
        s = std::make_unique<btBoxShape>(h);
        break;
      }
      case ShapeType::Sphere:
        if (!Finite(d.radius) || d.radius <= 0 || d.radius > kMaxSize) {
          error = "sphere radius must be positive and at most " + std::to_string(int(kMaxSize));
          return false;
        }
        s = std::make_unique<btSphereShape>(d.radius);
        break;
      case ShapeType::Capsule:
        if (!Finite(d.radius) || !Finite(d.height) || d.radius <= 0 || d.height < 0 || d.radius > kMaxSize ||
            d.height > kMaxSize) {
          error = "capsule radius must be positive, height not negative, both at most " + std::to_string(int(kMaxSize));
          return false;
        }
        // Shorter than its two caps, a capsule is a sphere.
        s = std::make_unique<btCapsuleShape>(d.radius, std::max(0.0f, d.height - 2 * d.radius));
        break;
      case ShapeType::Plane: {
        if (type != BodyType::Static) {
          error = "a plane can only be static";
          return false;
        }
        float len = Finite(d.normal) ? glm::length(d.normal) : 0.0f;
        if (!(len > 1e-6f) || !Finite(d.planeOffset)) {
          error = "plane normal must be finite and non-zero";
          return false;
        }
        // The normal is divided by its length and the offset is not, so the offset is a distance
        // along the unit normal.
        s = std::make_unique<BoundedPlaneShape>(ToBt(d.normal / len), d.planeOffset);
        break;
      }
      case ShapeType::Mesh: {
        // Static and kinematic bodies may carry a mesh. SetType repeats this rule when a body is
        // to turn dynamic later.
        if (type == BodyType::Dynamic) {
          error = "a triangle mesh cannot be on a dynamic body (use boxes, spheres or capsules)";
          return false;
        }
        if (d.indices.size() < 3 || d.indices.size() % 3 != 0) {
          error = "a mesh needs whole triangles (indices in threes)";
          return false;
        }
        for (const Vec3& v : d.vertices) {
          if (!Finite(v) || !Within(v, kMaxOffset)) {
            error = "a mesh vertex is not finite or lies too far out";
            return false;
          }
        }
        // All indices are checked before anything is built, because Bullet reads the vertices
        // through them without a range check.
        for (uint32_t i : d.indices) {
          if (i >= d.vertices.size()) {
            error = "a mesh index is out of range";
            return false;
          }
        }
        // Bullet's index array points into these buffers and does not copy them. They must
        // therefore live as long as the shape, which is why MeshData goes into out.meshes. It is
        // held by pointer, so moving the ShapeSet around leaves the buffers where they are.
        auto mesh = std::make_unique<MeshData>();
        mesh->vertices.reserve(d.vertices.size() * 3);
        for (const Vec3& v : d.vertices) {
          mesh->vertices.push_back(v.x);
          mesh->vertices.push_back(v.y);
          mesh->vertices.push_back(v.z);
        }
        mesh->indices.assign(d.indices.begin(), d.indices.end());
        mesh->array = std::make_unique<btTriangleIndexVertexArray>(int(mesh->indices.size() / 3), mesh->indices.data(),
                                                                   int(3 * sizeof(int)), int(d.vertices.size()),
                                                                   mesh->vertices.data(), int(3 * sizeof(btScalar)));
        // The two flags ask for compressed tree boxes and for the tree to be built at once. The
        // arrays must be complete by now; later changes to the vertices would not reach the tree.
        auto tri = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true, true);
        // Triangles have no thickness of their own; a small margin keeps fast bodies from slipping through.
        tri->setMargin(0.01f);
        s = std::move(tri);
        out.meshes.push_back(std::move(mesh));
        break;
      }
    }
    made.push_back(std::move(s));
    poses.emplace_back(ToBt(rot), ToBt(d.offset));
  }

  // Bullet puts a body's origin at its centre of mass and gives a plain shape no offset. One
  // unmoved, unturned shape with its centre of mass at the origin can be used as it is; anything
  // else needs a compound to hold the child poses.
  bool needCompound = made.size() > 1 || com != Vec3(0);
  for (const btTransform& t : poses) {
    if (!(t.getOrigin().fuzzyZero() && t.getRotation() == btQuaternion::getIdentity())) needCompound = true;
  }
  if (!needCompound) {
    out.root = std::move(made.front());
    return true;
  }
  auto compound = std::make_unique<btCompoundShape>(true, int(made.size()));
  // The compound's origin is the centre of mass, so each child moves back by it. With com (0,1,0),
  // a box described at (0,1.5,0) becomes a child at (0,0.5,0). SolverFromPose adds com to the
  // body's position, which puts the box back where it was asked for.
  btTransform shift(btQuaternion::getIdentity(), -ToBt(com));
  // Children are added in the order of the descriptions, so the child index that GatherContacts
  // reports for a compound is the index in the caller's list.
  for (size_t i = 0; i < made.size(); ++i) {
    compound->addChildShape(shift * poses[i], made[i].get());
    // A compound does not own its children; the ShapeSet keeps them next to the root.
    out.children.push_back(std::move(made[i]));
  }
  out.root = std::move(compound);
  return true;
}

// --- Bodies -----------------------------------------------------------------------------------------

void PhysicsScene::Impl::UpdateObjectBits(Body& b) {
  // Packs type, trigger, ghost and layer into one integer on the Bullet object, so that the filter
  // and the dispatcher can decide about a pair without looking up the records. Must run after a
  // change to any of these four and before the body is added or refreshed in the broadphase, where
  // the bits are read.
  int bits = b.type == BodyType::Static ? kBitStatic : (b.type == BodyType::Kinematic ? kBitKinematic : kBitDynamic);
  if (b.trigger) bits |= kBitTrigger;
  if (b.shapes.ghost) bits |= kBitGhost;
  bits |= (b.layer & 31) << kLayerShift;
  b.rb->setUserIndex2(bits);
  // The three flags owned here are cleared and set again, and other flags stay. No contact
  // response means that Bullet still finds a trigger's contacts but does not push anything because
  // of them.
  int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_STATIC_OBJECT);
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  b.rb->setCollisionFlags(flags);
}

// Brings mass, inertia and activation in line with the type and shape of the body. The body's
// transform must be set first, since the last call turns the local inertia into world space with
// the current rotation.
void PhysicsScene::Impl::ApplyMassProps(Body& b) {
  btRigidBody& rb = *b.rb;
  if (b.type == BodyType::Dynamic) {
    btVector3 inertia(0, 0, 0);
    b.shapes.root->calculateLocalInertia(b.mass, inertia);
    rb.setMassProps(b.mass, inertia);
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  } else {
    // Mass 0 is Bullet's mark for a body that forces do not move. The velocities go as well, so a
    // body that was dynamic does not keep pushing others with its old motion.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // A controller may sleep, and its awake list decides when. Other kinematic bodies are kept
    // from sleeping, since they can be given a new target before any step.
    if (b.controller) WakeController(uint32_t(&b - bodies.data()));
    else if (b.type == BodyType::Kinematic) rb.forceActivationState(DISABLE_DEACTIVATION);
  }
  rb.updateInertiaTensor();
}

void PhysicsScene::Impl::ApplyDamping(Body& b) {
  auto toBullet = [](float drag) {
    // Zero, negative and NaN drag all mean no damping.
    if (!(drag > 0)) return 0.0f;
    // Per second, the velocity keeps (1 + drag * step)^(-1/step) of itself.
    double keep = std::pow(1.0 + double(drag) * kDragReferenceStep, -1.0 / kDragReferenceStep);
    // Bullet scales the velocity by (1 - damping)^dt. Drag 1 gives keep = 1.02^-50, about 0.372,
    // and so damping of about 0.628. Over a step of 0.02 s that divides the speed by 1.02 again,
    // and other step lengths lose the same share per second.
    return float(std::clamp(1.0 - keep, 0.0, 1.0));
  };
  b.rb->setDamping(toBullet(b.drag), toBullet(b.angularDrag));
}

void PhysicsScene::Impl::ApplyConstraints(Body& b) {
  // A frozen axis gets factor 0, a free one 1; freezing X alone gives (0,1,1). The axes are those
  // of the world, not of the body. Unfreezing lets new motion in but does not bring back what was
  // removed.
  uint32_t c = b.constraints;
  btVector3 lin((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1);
  btVector3 ang((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1);
  b.rb->setLinearFactor(lin);
  b.rb->setAngularFactor(ang);
  // The factors only mask what the solver adds; the frozen part of the current motion goes too.
  b.rb->setLinearVelocity(b.rb->getLinearVelocity() * lin);
  b.rb->setAngularVelocity(b.rb->getAngularVelocity() * ang);
}

// Turns the pose the game sees into the transform Bullet works with, whose origin is the centre of
// mass. An unturned body at (5,0,0) with com (0,1,0) becomes (5,1,0). The rotation must already
// have length 1. PoseFromSolver is the exact inverse, so change the two together.
btTransform PhysicsScene::Impl::SolverFromPose(const Body& b, const Vec3& p, const Quat& q) const {
  btQuaternion rot = ToBt(q);
  if (b.controller) {
    // The capsule stays upright; the rotation only turns the centre offset.
    return btTransform(btQuaternion::getIdentity(), ToBt(p + q * b.controller->center));
  }
  btTransform t(rot, ToBt(p));
  if (b.hasCom) t.setOrigin(t.getOrigin() + t.getBasis() * b.com);
  return t;
}

Pose PhysicsScene::Impl::PoseFromSolver(const Body& b, const btTransform& t) const {
  Pose pose;
  if (b.controller) {
    // Bullet's transform of a controller has no rotation, so the record's own rotation is the
    // source here. It must also be used to turn the centre offset back.
    pose.rotation = b.controller->rotation;
    pose.position = ToVz(t.getOrigin()) - pose.rotation * b.controller->center;
    return pose;
  }
  pose.rotation = ToVz(t.getRotation());
  btVector3 origin = t.getOrigin();
  if (b.hasCom) origin -= t.getBasis() * b.com;
  pose.position = ToVz(origin);
  return pose;
}

// Position, rotation, mass and shapes are checked before a slot is taken, so a refused body leaves
// nothing behind and the caller gets a default id. A layer out of range or a bad drag, friction or
// restitution is replaced by a usable value and does not refuse the body.
BodyId PhysicsScene::CreateBody(const BodyDesc& d) {
  Impl& I = *impl_;
  Quat rot = d.rotation;
  if (!Finite(d.position) || !NormalizeRotation(rot)) {
    LogError("physics: body refused: non-finite position or rotation");
    return {};
  }
  if (d.type == BodyType::Dynamic && (!Finite(d.mass) || d.mass <= 0)) {
    LogError("physics: body refused: a dynamic body needs a positive mass (got ", d.mass, ")");
    return {};
  }
  ShapeSet shapes;
  std::string error;
  if (!I.BuildShapes(d.shapes, d.centerOfMass, d.type, shapes, error)) {
    LogError("physics: body refused: ", error);
    return {};
  }
  int layer = d.layer;
  if (layer < 0 || layer >= kLayerCount) {
    LogWarning("physics: layer ", layer, " is out of 0..31; using 0");
    layer = 0;
  }

  // Taking a slot can grow the array, so references to other records may be invalid after this
  // call.
  uint32_t slot = I.AllocBody();
  Body& b = I.bodies[slot];
  b.type = d.type;
  // A body that is not dynamic starts with mass 0. If it turns dynamic before SetMass gave it one,
  // SetType uses 1.
  b.mass = d.type == BodyType::Dynamic ? d.mass : 0.0f;
  b.shapes = std::move(shapes);
  b.com = ToBt(d.centerOfMass);
  b.hasCom = d.centerOfMass != Vec3(0);
  b.layer = layer;
  b.userId = d.userId;
  b.trigger = d.trigger;
  b.enabled = d.enabled;
  b.useGravity = d.useGravity;
  b.continuous = d.continuous;
  b.constraints = d.constraints & kFreezeAll;
  b.drag = Finite(d.drag) ? std::max(0.0f, d.drag) : 0.0f;
  b.angularDrag = Finite(d.angularDrag) ? std::max(0.0f, d.angularDrag) : 0.0f;

  // Built with mass 0 for now; ApplyMassProps below sets the real mass and inertia once the
  // transform is in place.
  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b.shapes.root.get(), btVector3(0, 0, 0));
  ci.m_friction = Finite(d.friction) ? std::max(0.0f, d.friction) : 0.6f;
  ci.m_restitution = Finite(d.restitution) ? std::clamp(d.restitution, 0.0f, 1.0f) : 0.0f;
  b.rb = std::make_unique<btRigidBody>(ci);
  // The slot is stored on the Bullet object, so a contact or query result can be traced back to
  // its record.
  b.rb->setUserIndex(int(slot));
  btTransform t = I.SolverFromPose(b, d.position, rot);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  b.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  I.UpdateObjectBits(b);
  I.ApplyMassProps(b);
  I.ApplyDamping(b);
  I.ApplyConstraints(b);
  // The flag keeps Bullet from giving this body the world's gravity when it is added. The body's
  // own gravity is set after ApplyMassProps, because Bullet turns the acceleration into a force
  // with the mass the body has at that moment.
  if (!b.useGravity) b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.rb->setGravity(b.useGravity && d.type == BodyType::Dynamic ? I.gravity : btVector3(0, 0, 0));
  // Bullet sweeps a sphere along the path when a step moves the body further than the threshold.
  // Both numbers come from the thinnest side of the shape's box: a 1 x 0.2 x 1 box gives a
  // threshold of 0.1 and a radius of 0.08. The lower bound of 0.01 keeps a flat shape from
  // switching the sweep off, as a threshold of 0 would.
  if (b.continuous) {
    btVector3 mn, mx;
    b.shapes.root->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = mx - mn;
    float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
    b.rb->setCcdMotionThreshold(smallest * 0.5f);
    b.rb->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  // A disabled body has an id, a pose and a shape, but Bullet does not know it until SetEnabled
  // adds it.
  if (b.enabled) I.AddToWorld(slot);
  return I.IdOf(slot);
}

void PhysicsScene::RemoveBody(BodyId id) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b) return;
  // Must come first: it pushes the exit events, which carry the id while its generation still
  // matches the slot. By the time a reader takes those events, the id is stale and lookups with it
  // give null.
  if (b->inWorld) I.RemoveFromWorld(id.index);
  for (uint32_t w : b->wheels) {
    Wheel& wh = I.wheels[w];
    wh.alive = false;
    // On wrap-around 0 is skipped, because it stands for an id that names nothing.
    if (++wh.generation == 0) wh.generation = 1;
    I.freeWheels.push_back(w);
  }
  if (!b->wheels.empty()) {
    I.chassisList.erase(std::remove(I.chassisList.begin(), I.chassisList.end(), id.index), I.chassisList.end());
  }
  b->wheels.clear();
  // The rigid body points at the shapes, so it is freed before they are.
  b->rb.reset();
  b->shapes = ShapeSet{};
  b->controller.reset();
  b->alive = false;
  if (++b->generation == 0) b->generation = 1;
  I.freeBodies.push_back(id.index);
}

BodyType PhysicsScene::Type(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->type : BodyType::Static;
}

void PhysicsScene::SetType(BodyId id, BodyType want) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || b->controller || b->type == want) return;
  if (want == BodyType::Dynamic) {
    // Finds shapes that cannot move under forces. The same rule is applied in BuildShapes, but a
    // static or kinematic body may have been given such a shape since. A compound hides its parts,
    // so its children are checked as well as the root.
    auto fixedOnly = [](const btCollisionShape* s) {
      return s->getShapeType() == STATIC_PLANE_PROXYTYPE || s->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
    };
    bool refuse = fixedOnly(b->shapes.root.get());
    for (const auto& c : b->shapes.children) refuse = refuse || fixedOnly(c.get());
    if (refuse) {
      LogError("physics: ", Name(id.index), " has a mesh or plane shape and cannot become dynamic");
      return;
    }
  }
  bool was = b->inWorld;
  // Bullet and the movers list sort bodies by type on entry, so the body has to go out and in
  // again. Detach is used and not RemoveFromWorld, so that touching pairs stay on record and the
  // next GatherContacts decides whether they last; otherwise each change would send an exit and a
  // new enter.
  if (was) I.Detach(id.index);
  b->type = want;
  if (want == BodyType::Dynamic && !(b->mass > 0)) b->mass = 1.0f;
  b->hasTarget = false;
  I.UpdateObjectBits(*b);
  I.ApplyMassProps(*b);
  b->rb->setGravity(b->useGravity && want == BodyType::Dynamic ? I.gravity : btVector3(0, 0, 0));
  if (was) I.Reattach(id.index);
}

bool PhysicsScene::SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes, const Vec3& centerOfMass) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || b->controller) return false;
  // Built aside first, so that a refusal leaves the body as it was.
  ShapeSet made;
  std::string error;
  if (!I.BuildShapes(shapes, centerOfMass, b->type, made, error)) {
    LogError("physics: shapes of ", Name(id.index), " refused: ", error);
    return false;
  }
  // The pose is read with the old centre of mass and turned back below with the new one. Moving
  // com from (0,0,0) to (0,1,0) lifts Bullet's origin by 1 while the pose the game sees stays put.
  // Reading it after com has changed would make the body jump.
  Pose pose = I.PoseFromSolver(*b, b->rb->getWorldTransform());
  bool was = b->inWorld;
  if (was) I.Detach(id.index);
  // The rigid body is switched to the new shape before the next line frees the old one.
  b->rb->setCollisionShape(made.root.get());
  b->shapes = std::move(made);
  I.UpdateObjectBits(*b);
  b->com = ToBt(centerOfMass);
  b->hasCom = centerOfMass != Vec3(0);
  btTransform t = I.SolverFromPose(*b, pose.position, pose.rotation);
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  I.ApplyMassProps(*b);
  if (was) I.Reattach(id.index);
  return true;
}

// --- World membership --------------------------------------------------------------------------------

void PhysicsScene::Impl::AddToWorld(uint32_t slot) {
  Body& b = bodies[slot];
  if (b.inWorld) return;
  // A position that is not finite would give a box the broadphase tree cannot sort, so such a body
  // stays out of the world.
  if (!Finite(b.rb->getWorldTransform().getOrigin())) return;
  // Group and mask are left wide open, since LayerFilter makes the decision.
  world->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  TreeChanged(b);
  if (b.type != BodyType::Static) {
    // The record remembers its place in the movers list, so that Detach can take it out without a
    // search.
    b.moverIndex = int(movers.size());
    movers.push_back(slot);
  }
  if (b.type == BodyType::Dynamic) b.rb->activate(true);
  // While it was outside, other bodies may have moved into its place, so it looks for overlaps as
  // it does after a teleport.
  if (b.controller) b.controller->recover = true;
}

uint32_t PhysicsScene::Impl::AllocBody() {
  uint32_t slot;
  if (!freeBodies.empty()) {
    slot = freeBodies.back();
    freeBodies.pop_back();
  } else {
    slot = uint32_t(bodies.size());
    bodies.emplace_back();
  }
  Body& b = bodies[slot];
  // The whole record is reset for the new body, but the generation is carried over. Starting it
  // again would let an old id match the new body in the same slot.
  uint32_t generation = b.generation;
  b = Body{};
  b.generation = generation;
  b.alive = true;
  return slot;
}

void PhysicsScene::Impl::Detach(uint32_t slot) {
  Body& b = bodies[slot];
  if (!b.inWorld) return;
  world->removeRigidBody(b.rb.get());
  b.inWorld = false;
  TreeChanged(b);
  if (b.moverIndex >= 0) {
    // The last mover fills the gap: taking slot 4 out of {4, 7, 9} leaves {9, 7}, and slot 9 now
    // has index 0. The body's own index is cleared last, so it also works when the body is itself
    // the last one. This reorders the list, so do not call it while walking over movers.
    uint32_t last = movers.back();
    movers[b.moverIndex] = last;
    bodies[last].moverIndex = b.moverIndex;
    movers.pop_back();
    b.moverIndex = -1;
  }
}

void PhysicsScene::Impl::Reattach(uint32_t slot) { AddToWorld(slot); }

void PhysicsScene::Impl::RemoveFromWorld(uint32_t slot) {
  if (!bodies[slot].inWorld) return;
  // Ends the pairs before the body leaves. Left on record, they would end at the next step, when
  // the slot might already belong to another body.
  EndPairsOf(slot);
  Detach(slot);
}

void PhysicsScene::Impl::EndPairsOf(uint32_t slot) {
  if (bodies[slot].contactCount == 0) return;
  // Kept pairs are moved forward in place and stay sorted by key, which the merge in
  // GatherContacts relies on. Their manifold pointers were cleared after the last step, so these
  // exit events carry ids, user ids and shapes but no contact point.
  auto keep = pairs.begin();
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    if (it->a == slot || it->b == slot) {
      PushPairEvent(it->trigger ? EventType::TriggerExit : EventType::CollisionExit, *it);
      bodies[it->a].contactCount--;
      bodies[it->b].contactCount--;
    } else {
      *keep++ = *it;
    }
  }
  pairs.erase(keep, pairs.end());
}

void PhysicsScene::SetEnabled(BodyId id, bool enabled) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  if (enabled) {
    I.AddToWorld(id.index);
  } else {
    I.RemoveFromWorld(id.index);
  }
}

bool PhysicsScene::IsEnabled(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->enabled;
}

void PhysicsScene::SetTrigger(BodyId id, bool trigger) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || b->trigger == trigger || b->controller) return;
  b->trigger = trigger;
  // The bits must be new before the refresh, which asks the filter again. If the body is touching
  // something, GatherContacts sees the changed kind of the pair, ends the old one and may begin a
  // new one.
  I.UpdateObjectBits(*b);
  // The filter decides anew which pairs this body makes.
  if (b->inWorld) I.world->refreshBroadphaseProxy(b->rb.get());
}

bool PhysicsScene::IsTrigger(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->trigger;
}

void PhysicsScene::SetLayer(BodyId id, int layer) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b) return;
  if (layer < 0 || layer >= kLayerCount) {
    LogWarning("physics: layer ", layer, " is out of 0..31; ", Name(id.index), " keeps layer ", b->layer);
    return;
  }
  if (b->layer == layer) return;
  b->layer = layer;
  I.UpdateObjectBits(*b);
  if (b->inWorld) {
    I.world->refreshBroadphaseProxy(b->rb.get());
    I.TreeChanged(*b);  // its leaf's layer, and its branch's
  }
}

int PhysicsScene::Layer(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->layer : 0;
}

void PhysicsScene::SetUserId(BodyId id, uint64_t userId) {
  if (Body* b = impl_->Get(id)) b->userId = userId;
}

uint64_t PhysicsScene::UserId(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->userId : 0;
}

// --- Poses ------------------------------------------------------------------------------------------

void PhysicsScene::Impl::WakeController(uint32_t slot) {
  // Marks a controller as just moved: it wakes it, starts the count of still steps again and puts
  // it on the awake list once. The generation goes along in the entry, so that a slot freed and
  // reused in the meantime is noticed.
  Body& b = bodies[slot];
  Controller& c = *b.controller;
  c.stillSteps = 0;
  if (b.rb->getActivationState() != ACTIVE_TAG) b.rb->forceActivationState(ACTIVE_TAG);
  if (!c.listedAwake) {
    c.listedAwake = true;
    awakeControllers.push_back({slot, b.generation});
  }
}

void PhysicsScene::Impl::SettleControllers() {
  // Two still steps first: Bullet has then worked its velocity out as zero.
  size_t keep = 0;
  for (const AwakeController& e : awakeControllers) {
    Body& b = bodies[e.slot];
    // An entry whose body is gone, or whose slot has a new owner, is dropped without touching the
    // record.
    if (!b.alive || b.generation != e.generation || !b.controller) continue;
    Controller& c = *b.controller;
    // After the last wake, the first and second step keep the controller in the list, and the
    // third puts it to sleep. A wake in between sets the count back to 0.
    if (++c.stillSteps <= 2) {
      awakeControllers[keep++] = e;
      continue;
    }
    c.listedAwake = false;
    b.rb->forceActivationState(ISLAND_SLEEPING);
  }
  awakeControllers.resize(keep);
}

void PhysicsScene::Impl::RefreshAabb(Body& b) {
  // Outside the world a body has no box in the broadphase to update. Inside, this has to be done
  // by hand, because the world is told to skip the boxes of inactive bodies and a query between
  // steps would look in the old place.
  if (!b.inWorld) return;
  world->updateSingleAabb(b.rb.get());
  TreeMoved(uint32_t(&b - bodies.data()));
}

Pose PhysicsScene::GetPose(BodyId id) const {
  const Body* b = impl_->Get(id);
  if (!b) return {};
  return impl_->PoseFromSolver(*b, b->rb->getWorldTransform());
}

// A teleport: the body is at the new pose at once, without sweeping the way there. The velocity of
// a dynamic body is kept.
void PhysicsScene::SetPose(BodyId id, const Vec3& position, const Quat& rotation) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b) return;
  Quat rot = rotation;
  if (!Finite(position) || !NormalizeRotation(rot)) {
    LogOnce("physics-setpose-nonfinite", "physics: SetPose refused a non-finite pose for ", Name(id.index));
    return;
  }
  btTransform t = I.SolverFromPose(*b, position, rot);
  if (b->controller) {
    b->controller->rotation = rot;
    // Turning in place is no teleport: only a moved controller looks for overlaps first.
    if (!(t.getOrigin() - b->rb->getWorldTransform().getOrigin()).fuzzyZero()) b->controller->recover = true;
  }
  if (b->controller) I.WakeController(id.index);
  // This follows the check above, which needs the old position to tell a move from a turn.
  b->rb->setWorldTransform(t);
  // Bullet takes a kinematic body's velocity from the change since the interpolation pose. With
  // both set, a teleport does not count as a fast push.
  b->rb->setInterpolationWorldTransform(t);
  // A waiting MovePosition or MoveRotation target is dropped, or the next step would take the body
  // away again.
  b->hasTarget = false;
  if (b->type == BodyType::Dynamic) b->rb->activate(true);
  I.RefreshAabb(*b);
}

void PhysicsScene::MovePosition(BodyId id, const Vec3& position) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b) return;
  if (!Finite(position)) {
    LogOnce("physics-moveposition-nonfinite", "physics: MovePosition refused a non-finite position for ", Name(id.index));
    return;
  }
  // A kinematic body gets a target that Step applies, so it pushes what it meets on the way.
  // Dynamic bodies, static bodies and controllers are teleported.
  if (b->type != BodyType::Kinematic || b->controller) {
    SetPose(id, position, GetPose(id).rotation);
    return;
  }
  // Starts from the rotation already waiting, if there is one. MoveRotation to 90 degrees followed
  // by MovePosition to (5,0,0) before the same step thus gives a target with both.
  Quat rot = b->hasTarget ? ToVz(b->target.getRotation()) : ToVz(b->rb->getWorldTransform().getRotation());
  b->target = I.SolverFromPose(*b, position, rot);
  b->hasTarget = true;
}

void PhysicsScene::MoveRotation(BodyId id, const Quat& rotation) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b) return;
  Quat rot = rotation;
  if (!NormalizeRotation(rot)) {
    LogOnce("physics-moverotation-nonfinite", "physics: MoveRotation refused a non-finite rotation for ", Name(id.index));
    return;
  }
  if (b->type != BodyType::Kinematic || b->controller) {
    SetPose(id, GetPose(id).position, rot);
    return;
  }
  // The position goes through PoseFromSolver, so the body turns about its pose origin. Keeping
  // Bullet's origin instead would turn it about its centre of mass and shift the pose.
  Vec3 pos = I.PoseFromSolver(*b, b->hasTarget ? b->target : b->rb->getWorldTransform()).position;
  b->target = I.SolverFromPose(*b, pos, rot);
  b->hasTarget = true;
}

// --- Motion and forces ------------------------------------------------------------------------------

Vec3 PhysicsScene::LinearVelocity(BodyId id) const {
  const Body* b = impl_->Get(id);
  if (!b) return Vec3(0);
  if (b->controller) return Vec3(0);
  return ToVz(b->rb->getLinearVelocity());
}

Vec3 PhysicsScene::AngularVelocity(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? ToVz(b->rb->getAngularVelocity()) : Vec3(0);
}

void PhysicsScene::SetLinearVelocity(BodyId id, const Vec3& v) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  if (!Finite(v)) {
    LogOnce("physics-velocity-nonfinite", "physics: SetLinearVelocity refused a non-finite velocity for ", Name(id.index));
    return;
  }
  // Bullet does not apply the freeze factors to a velocity set directly. With Y frozen, (3,2,0)
  // becomes (3,0,0).
  b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
  b->rb->activate(true);
}

void PhysicsScene::SetAngularVelocity(BodyId id, const Vec3& w) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  if (!Finite(w)) {
    LogOnce("physics-angular-nonfinite", "physics: SetAngularVelocity refused a non-finite velocity for ", Name(id.index));
    return;
  }
  b->rb->setAngularVelocity(ToBt(w) * b->rb->getAngularFactor());
  b->rb->activate(true);
}

Vec3 PhysicsScene::PointVelocity(BodyId id, const Vec3& worldPoint) const {
  const Body* b = impl_->Get(id);
  if (!b || !Finite(worldPoint)) return Vec3(0);
  // Velocity of the centre of mass plus the spin crossed with the arm from there to the point. For
  // controllers this reads Bullet's velocity, unlike LinearVelocity, which reports zero.
  return ToVz(b->rb->getVelocityInLocalPoint(ToBt(worldPoint) - b->rb->getCenterOfMassPosition()));
}

void PhysicsScene::AddForce(BodyId id, const Vec3& force, ForceMode mode) {
  Body* b = impl_->Get(id);
  // Bullet clears collected forces as it steps the bodies of the world. On a body outside they
  // would pile up and all act at once on its return, so they are refused.
  if (!b || b->type != BodyType::Dynamic || !b->inWorld) return;
  if (!Finite(force)) {
    LogOnce("physics-force-nonfinite", "physics: AddForce refused a non-finite force for ", Name(id.index));
    return;
  }
  btRigidBody& rb = *b->rb;
  btVector3 f = ToBt(force);
  // The two force modes act during the next Step; the two impulse modes change the velocity now.
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplied by the mass that Bullet will divide by: 3 m/s² on a mass of 4 is a force of 12,
      // and the mass cancels out.
      rb.applyCentralForce(f * b->mass);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddForceAtPosition(BodyId id, const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic || !b->inWorld) return;
  if (!Finite(force) || !Finite(worldPoint)) {
    LogOnce("physics-forceat-nonfinite", "physics: AddForceAtPosition refused a non-finite value for ", Name(id.index));
    return;
  }
  btRigidBody& rb = *b->rb;
  btVector3 f = ToBt(force);
  // The arm from the centre of mass to the point. A force whose line does not pass through the
  // centre also spins the body.
  btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(f * b->mass, rel);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      // The impulse of mass times f changes the velocity of the centre by exactly f on the free
      // axes, and unlike setting the velocity directly it gives the matching spin as well.
      rb.applyImpulse(f * b->mass, rel);
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddTorque(BodyId id, const Vec3& torque, ForceMode mode) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic || !b->inWorld) return;
  if (!Finite(torque)) {
    LogOnce("physics-torque-nonfinite", "physics: AddTorque refused a non-finite torque for ", Name(id.index));
    return;
  }
  btRigidBody& rb = *b->rb;
  btVector3 t = ToBt(torque);
  // Mass-free modes act on angular velocity directly, so they need the inertia in world space.
  auto inertiaTimes = [&](const btVector3& v) {
    const btMatrix3x3& R = rb.getWorldTransform().getBasis();
    btVector3 inv = rb.getInvInertiaDiagLocal();
    // The vector times the matrix turns it into body space. There it is scaled by the inertia of
    // each axis, and R turns it back. For an unturned body with inertia (2,1,2), an asked (3,0,0)
    // gives a torque of (6,0,0), which Bullet divides by 2 again. An inverse of 0 means the axis
    // cannot turn, and yields 0 instead of a division by zero.
    btVector3 local = v * R;
    btVector3 I(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    return R * (local * I);
  };
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      rb.applyTorque(inertiaTimes(t));
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

bool PhysicsScene::AddExplosionForce(BodyId id, float power, const Vec3& centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || b->type != BodyType::Dynamic || !b->inWorld) return false;
  if (!Finite(power) || !Finite(centre) || !Finite(radius) || !Finite(upwardsModifier)) {
    LogOnce("physics-explosion-nonfinite", "physics: AddExplosionForce refused a non-finite value");
    return false;
  }
  btVector3 closest;
  float dist = I.DistanceToBody(*b->rb, ToBt(centre), &closest);
  // Returns false for a body out of reach. A radius of 0 or less means no limit and full power at
  // any distance. Otherwise the power falls in a straight line: 2.5 m away with radius 10 leaves
  // 0.75 of it.
  if (radius > 0 && dist > radius) return false;
  float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  // The push is aimed as if the blast sat lower, which lifts bodies. With the closest point 3 m to
  // the side and a modifier of 2, the direction is (3,2,0) scaled to length 1. Distance and
  // falloff still use the real centre.
  btVector3 apparent = ToBt(centre) - btVector3(0, upwardsModifier, 0);
  btVector3 dir = closest - apparent;
  // When the blast sits on the closest point there is no direction to normalise. It then pushes
  // towards the centre of mass, and straight up if that coincides too.
  if (dir.length2() < 1e-10f) dir = b->rb->getCenterOfMassPosition() - apparent;
  if (dir.length2() < 1e-10f) dir = btVector3(0, 1, 0);
  dir.normalize();
  AddForceAtPosition(id, ToVz(dir * (power * falloff)), ToVz(closest), mode);
  return true;
}

void PhysicsScene::SetMass(BodyId id, float mass) {
  Body* b = impl_->Get(id);
  if (!b) return;
  if (!Finite(mass) || mass <= 0) {
    LogWarning("physics: mass must be positive (got ", mass, ") for ", Name(id.index));
    return;
  }
  if (b->type != BodyType::Dynamic) {
    b->mass = mass;  // used if it turns dynamic
    return;
  }
  // Done here without ApplyMassProps, which would wake the body; a new mass leaves a sleeping body
  // asleep.
  b->mass = mass;
  btVector3 inertia(0, 0, 0);
  b->shapes.root->calculateLocalInertia(mass, inertia);
  b->rb->setMassProps(mass, inertia);
  b->rb->updateInertiaTensor();
}

float PhysicsScene::Mass(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->mass : 0.0f;
}

void PhysicsScene::SetUseGravity(BodyId id, bool on) {
  Impl& I = *impl_;
  Body* b = I.Get(id);
  if (!b || b->useGravity == on) return;
  b->useGravity = on;
  // Both parts are needed. The flag keeps Bullet from handing out the world's gravity again when
  // it changes or when the body is added anew, and setGravity replaces the value the body holds
  // now.
  int flags = b->rb->getFlags();
  b->rb->setFlags(on ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
  b->rb->setGravity(on && b->type == BodyType::Dynamic ? I.gravity : btVector3(0, 0, 0));
  if (b->type == BodyType::Dynamic) b->rb->activate(true);
}

bool PhysicsScene::UsesGravity(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->useGravity;
}

void PhysicsScene::SetConstraints(BodyId id, uint32_t constraints) {
  Body* b = impl_->Get(id);
  if (!b) return;
  b->constraints = constraints & kFreezeAll;
  impl_->ApplyConstraints(*b);
}

uint32_t PhysicsScene::GetConstraints(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->constraints : 0;
}

void PhysicsScene::SetFriction(BodyId id, float friction) {
  Body* b = impl_->Get(id);
  if (b && Finite(friction)) b->rb->setFriction(std::max(0.0f, friction));
}

void PhysicsScene::SetRestitution(BodyId id, float restitution) {
  Body* b = impl_->Get(id);
  if (b && Finite(restitution)) b->rb->setRestitution(std::clamp(restitution, 0.0f, 1.0f));
}

void PhysicsScene::SetDrag(BodyId id, float drag) {
  Body* b = impl_->Get(id);
  if (!b || !Finite(drag)) return;
  b->drag = std::max(0.0f, drag);
  impl_->ApplyDamping(*b);
}

void PhysicsScene::SetAngularDrag(BodyId id, float angularDrag) {
  Body* b = impl_->Get(id);
  if (!b || !Finite(angularDrag)) return;
  b->angularDrag = std::max(0.0f, angularDrag);
  impl_->ApplyDamping(*b);
}

float PhysicsScene::Drag(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->drag : 0.0f;
}

float PhysicsScene::AngularDrag(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->angularDrag : 0.0f;
}

bool PhysicsScene::IsSleeping(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->type == BodyType::Dynamic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::Sleep(BodyId id) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  // The velocities are cleared so that the body does not take up its old motion again when
  // something wakes it.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsScene::WakeUp(BodyId id) {
  Body* b = impl_->Get(id);
  if (b && b->type == BodyType::Dynamic) b->rb->activate(true);
}

// --- Step and events --------------------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
  Impl& I = *impl_;
  // Runs one step in a fixed order: targets and velocities before the solver, then the simulation,
  // then the checks and the events. A step of 0 does nothing at all, so no events come from it.
  if (!std::isfinite(dt) || dt < 0) {
    LogOnce("physics-step-dt", "physics: Step refused time step ", dt);
    return;
  }
  if (dt == 0) return;
  auto t0 = std::chrono::steady_clock::now();

  for (uint32_t slot : I.movers) {
    Body& b = I.bodies[slot];
    if (b.hasTarget) {
      // Bullet turns the difference from the last step's pose into the push velocity.
      b.rb->setWorldTransform(b.target);
      b.hasTarget = false;
    }
    // Kept from before the solver, which changes the velocities when it resolves a hit.
    // PushPairEvent needs them to report how fast the bodies met.
    b.preLinVel = b.rb->getLinearVelocity();
    b.preAngVel = b.rb->getAngularVelocity();
  }
  I.UpdateWheels(dt);
  // Trigger pairs keep no memory of contact: a body that passed right through a zone leaves Bullet's
  // old points looking ever deeper. Cleared here, only what the narrow phase finds this step counts
  // (it looks at every trigger pair, asleep or not).
  for (int i = 0, n = I.dispatcher->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = I.dispatcher->getManifoldByIndexInternal(i);
    if ((m->getBody0()->getUserIndex2() | m->getBody1()->getUserIndex2()) & kBitTrigger) m->clearManifold();
  }
  // With 0 substeps Bullet makes a single step of exactly dt and keeps no remainder, so the caller
  // decides on the step length.
  I.world->stepSimulation(dt, 0, dt);
  I.SettleControllers();
  if (!I.movers.empty()) I.moverTreeStale = true;
  // Runs before the contacts are gathered: a body with a broken state is taken out here along with
  // its manifolds, so its values do not reach new pair records.
  I.CheckMovers();
  I.GatherContacts();
  I.TuneStaticTree();

  I.lastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Fills in both ids, user ids and shapes. Point, normal and relative velocity need a manifold,
// which a pair has just in the step it enters; exit events leave them at their defaults.
void PhysicsScene::Impl::PushPairEvent(EventType type, const PairRecord& pr) {
  PhysicsEvent e;
  e.type = type;
  e.a = IdOf(pr.a);
  e.b = IdOf(pr.b);
  e.userA = bodies[pr.a].userId;
  e.userB = bodies[pr.b].userId;
  e.shapeA = pr.shapeA;
  e.shapeB = pr.shapeB;
  if (pr.manifold) {
    const btPersistentManifold* m = pr.manifold;
    // The deepest point stands for the whole contact. Distances are negative inside, so the
    // smallest is the deepest.
    int best = 0;
    for (int i = 1; i < m->getNumContacts(); ++i) {
      if (m->getContactPoint(i).getDistance() < m->getContactPoint(best).getDistance()) best = i;
    }
    const btManifoldPoint& cp = m->getContactPoint(best);
    btVector3 point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
    btVector3 normal = cp.m_normalWorldOnB;  // from body1 towards body0
    // Turned round if needed, so that the normal points from b towards a whichever body Bullet
    // listed first.
    if (SlotOf(m->getBody0()) != pr.a) normal = -normal;
    auto velocityAt = [&](const Body& body) {
      const btRigidBody& rb = *body.rb;
      btVector3 r = point - rb.getCenterOfMassPosition();
      // A dynamic body has already been changed by the solver, so its stored velocity counts.
      // Bullet works out a kinematic body's velocity during the step, so there the current one is
      // right and the stored one belongs to the step before. A body falling at 5 m/s as side a on
      // a static floor gives (0,-5,0).
      if (body.type == BodyType::Dynamic) return body.preLinVel + body.preAngVel.cross(r);
      if (body.type == BodyType::Kinematic) return rb.getLinearVelocity() + rb.getAngularVelocity().cross(r);
      return btVector3(0, 0, 0);
    };
    e.point = ToVz(point);
    e.normal = ToVz(normal);
    e.relativeVelocity = ToVz(velocityAt(bodies[pr.a]) - velocityAt(bodies[pr.b]));
  }
  PushEvent(e);
}

void PhysicsScene::Impl::GatherContacts() {
  // Reduces Bullet's manifolds to one record per touching pair, sorted by key, then compares them
  // with the sorted pairs of the last step to find what began, lasted and ended.
  scratchPairs.clear();
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int nc = m->getNumContacts();
    // The boxes overlap but the shapes have no contact point.
    if (nc == 0) continue;
    uint32_t s0 = SlotOf(m->getBody0()), s1 = SlotOf(m->getBody1());
    const Body& b0 = bodies[s0];
    const Body& b1 = bodies[s1];
    bool trig = b0.trigger || b1.trigger;
    if (!trig && b0.type != BodyType::Dynamic && b1.type != BodyType::Dynamic) continue;
    int deepest = 0;
    for (int k = 1; k < nc; ++k) {
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    }
    const btManifoldPoint& cp = m->getContactPoint(deepest);
    float minDist = cp.getDistance();
    // Bullet numbers a compound's children in the point; other shapes use the index for triangles.
    auto shapeOf = [](const Body& body, int index) {
      return body.shapes.root->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && index >= 0 ? index : 0;
    };
    int shape0 = shapeOf(b0, cp.m_index0), shape1 = shapeOf(b1, cp.m_index1);
    PairRecord pr;
    uint32_t lo = std::min(s0, s1), hi = std::max(s0, s1);
    // The smaller slot goes in the upper half, so slots 3 and 7 give the same key in either order.
    // This makes the key fit for sorting and for matching between steps.
    pr.key = (uint64_t(lo) << 32) | hi;
    pr.trigger = trig;
    if (trig) {
      // In a trigger pair the zone is side a. If both are triggers, it is the one with the smaller
      // slot.
      bool firstIsZone = bodies[lo].trigger;
      pr.a = firstIsZone ? lo : hi;
      pr.b = firstIsZone ? hi : lo;
    } else {
      pr.a = lo;
      pr.b = hi;
    }
    pr.minDistance = minDist;
    // The shape numbers were read in Bullet's body order and are swapped here to follow a and b.
    pr.shapeA = pr.a == s0 ? shape0 : shape1;
    pr.shapeB = pr.a == s0 ? shape1 : shape0;
    pr.manifold = m;
    scratchPairs.push_back(pr);
  }
  // Deepest manifold first among a pair's (compound and mesh bodies make several).
  std::sort(scratchPairs.begin(), scratchPairs.end(), [](const PairRecord& x, const PairRecord& y) {
    return x.key != y.key ? x.key < y.key : x.minDistance < y.minDistance;
  });
  // Of equal keys unique keeps the first, which after the sort is the deepest.
  scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end(),
                                 [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
                     scratchPairs.end());

  nextPairs.clear();
  enteredPairs.clear();
  std::vector<PairRecord>& entered = enteredPairs;
  size_t i = 0, j = 0;
  auto exitPair = [&](const PairRecord& p) {
    PushPairEvent(p.trigger ? EventType::TriggerExit : EventType::CollisionExit, p);
    bodies[p.a].contactCount--;
    bodies[p.b].contactCount--;
  };
  auto maybeEnter = [&](const PairRecord& p) {
    // A pair further apart is not recorded, so it is tried again at the next step. A point at
    // 0.008 m starts nothing, but a pair that already began lasts at that distance, since the
    // distance is not tested for known pairs.
    if (p.minDistance > kEnterDistance) return;
    entered.push_back(p);
    nextPairs.push_back(p);
  };
  // Both lists are sorted by key, so one walk over the two is enough. With old keys {2, 5} and new
  // keys {5, 8}, 2 ends, 5 lasts and 8 may begin. The result is sorted again, ready for the next
  // step.
  while (i < pairs.size() || j < scratchPairs.size()) {
    if (j == scratchPairs.size() || (i < pairs.size() && pairs[i].key < scratchPairs[j].key)) {
      exitPair(pairs[i++]);
    } else if (i == pairs.size() || scratchPairs[j].key < pairs[i].key) {
      maybeEnter(scratchPairs[j++]);
    } else {
      if (pairs[i].trigger != scratchPairs[j].trigger) {
        // A body turned trigger (or back) while touching: the old kind of contact ends.
        exitPair(pairs[i]);
        maybeEnter(scratchPairs[j]);
      } else {
        // The old record is kept, so the exit event names the same sides and shapes as the enter
        // event, even if another part of a compound touches by then.
        PairRecord kept = pairs[i];
        kept.manifold = nullptr;
        nextPairs.push_back(kept);
      }
      ++i;
      ++j;
    }
  }
  // Enter events follow the exits of this step. The counts go up just here, matching the
  // decrements in exitPair and EndPairsOf, where a count of 0 lets a body skip the search.
  for (const PairRecord& p : entered) {
    PushPairEvent(p.trigger ? EventType::TriggerEnter : EventType::CollisionEnter, p);
    bodies[p.a].contactCount++;
    bodies[p.b].contactCount++;
  }
  // The manifolds belong to Bullet, which may free them before the next step, so no pointer to one
  // is kept.
  for (PairRecord& p : nextPairs) p.manifold = nullptr;
  pairs.swap(nextPairs);
}

void PhysicsScene::Impl::CheckMovers() {
  // Broken bodies are collected first, because RemoveFromWorld reorders the movers list this loop
  // walks over.
  std::vector<uint32_t> broken;
  for (uint32_t slot : movers) {
    Body& b = bodies[slot];
    btRigidBody& rb = *b.rb;
    const btTransform& t = rb.getWorldTransform();
    if (!Finite(t.getOrigin()) || !Finite(rb.getLinearVelocity()) || !Finite(rb.getAngularVelocity())) {
      broken.push_back(slot);
      continue;
    }
    // The height of the pose the game sees is compared, not that of the centre of mass.
    float y = PoseFromSolver(b, t).position.y;
    if (y < killHeight) {
      // Reported once per fall: the mark stays set until the body is back at or above the kill
      // height.
      if (!b.killReported) {
        b.killReported = true;
        PhysicsEvent e;
        e.type = EventType::FellBelowKillHeight;
        e.a = IdOf(slot);
        e.userA = b.userId;
        e.point = ToVz(t.getOrigin());
        PushEvent(e);
      }
    } else {
      b.killReported = false;
    }
    // Queries between steps should see where moving bodies are now, not where the step began.
    if (b.type == BodyType::Dynamic && rb.isActive()) world->updateSingleAabb(&rb);
  }
  for (uint32_t slot : broken) {
    Body& b = bodies[slot];
    LogError("physics: ", Name(slot), " reached a non-finite state and was disabled");
    // Some finite position is needed, as AddToWorld turns down any other. If Bullet's
    // interpolation pose is broken as well, the body goes to the world's origin.
    btTransform back = b.rb->getInterpolationWorldTransform();
    if (!Finite(back.getOrigin())) back = btTransform::getIdentity();
    // Exit events of its pairs come before the event about the broken body. The record and its id
    // stay valid, so SetEnabled can bring the body back.
    RemoveFromWorld(slot);
    b.enabled = false;
    b.rb->setWorldTransform(back);
    b.rb->setInterpolationWorldTransform(back);
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
    PhysicsEvent e;
    e.type = EventType::BodyRemovedBroken;
    e.a = IdOf(slot);
    e.userA = b.userId;
    PushEvent(e);
  }
}

void PhysicsScene::Impl::TuneStaticTree() {
  // Bullet moves resting bodies into its static tree one insertion at a time, which leaves a city of
  // boxes (and the ground plane's endless bounds) in a tree that every query has to wade through.
  // Once it has grown by a good part, build it again from the top down.
  btDbvt& fixed = broadphase->m_sets[1];
  // Small trees are left alone. After a build at 800 leaves, the next one waits for more than 900,
  // so the cost of building is spread over the growth.
  if (fixed.m_leaves < 64 || fixed.m_leaves <= staticTreeBuiltAt + staticTreeBuiltAt / 8) return;
  fixed.optimizeTopDown();
  staticTreeBuiltAt = fixed.m_leaves;
}

void PhysicsScene::Impl::PushEvent(const PhysicsEvent& e) {
  constexpr size_t kMaxQueued = 1u << 16;
  // When the queue is full, new events are lost, exits included, and the older ones stay in order.
  if (events.size() >= kMaxQueued) {
    LogOnce("physics-events-full", "physics: ", kMaxQueued, " events waiting and nobody takes them; dropping new ones");
    return;
  }
  events.push_back(e);
}

std::vector<PhysicsEvent> PhysicsScene::TakeEvents() {
  std::vector<PhysicsEvent> out;
  // Hands over the buffer itself, so the queue starts again without storage.
  out.swap(impl_->events);
  return out;
}

void PhysicsScene::TakeEvents(std::vector<PhysicsEvent>& out) {
  // Adds to what the caller already has, and leaves the queue its storage for the next step.
  out.insert(out.end(), impl_->events.begin(), impl_->events.end());
  impl_->events.clear();
}

// --- Layers and settings ----------------------------------------------------------------------------

bool PhysicsScene::Impl::PairAllowed(int a, int b) const {
  // Takes the packed bits of UpdateObjectBits, not layer numbers. The tests run in order: layers,
  // ghosts, then any dynamic side is enough. What is left has no dynamic side and counts just for
  // a trigger with at least one side that is not static.
  int la = (a >> kLayerShift) & 31, lb = (b >> kLayerShift) & 31;
  if (!((layerMatrix[la] >> lb) & 1u)) return false;
  int both = a | b;
  if (both & kBitGhost) return false;
  if (both & kBitDynamic) return true;
  // Static and kinematic solids never push each other; a trigger needs one side that moves.
  if (!(both & kBitTrigger)) return false;
  return !((a & kBitStatic) && (b & kBitStatic));
}

void PhysicsScene::Impl::RemovePairsNotAllowed() {
  struct Sweep final : btOverlapCallback {
    explicit Sweep(const Impl* i) : impl(i) {}
    bool processOverlap(btBroadphasePair& pair) override {
      auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      // Returning true tells Bullet to drop the pair together with its manifold. If the two were
      // touching, the next GatherContacts finds nothing and sends the exit event.
      return !impl->PairAllowed(a->getUserIndex2(), b->getUserIndex2());
    }
    const Impl* impl;
  } sweep(this);
  broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&sweep, dispatcher.get());
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) {
  Impl& I = *impl_;
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogWarning("physics: SetLayerCollision: layers must be 0..31 (got ", a, ", ", b, ")");
    return;
  }
  if (LayersCollide(a, b) == collide) return;
  if (collide) {
    // Both rows are written to keep the matrix symmetric; if a equals b, both lines set the same
    // bit.
    I.layerMatrix[a] |= 1u << b;
    I.layerMatrix[b] |= 1u << a;
    // Pairs that were refused while they overlapped are not found again by moving; look once over all.
    I.broadphase->m_deferedcollide = true;
    I.broadphase->calculateOverlappingPairs(I.dispatcher.get());
    // Switched off again, or each later step would compare whole trees instead of just what moved.
    I.broadphase->m_deferedcollide = false;
  } else {
    I.layerMatrix[a] &= ~(1u << b);
    I.layerMatrix[b] &= ~(1u << a);
    // The matrix has to change first, since the sweep asks PairAllowed about each overlapping
    // pair.
    I.RemovePairsNotAllowed();
  }
}

bool PhysicsScene::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (impl_->layerMatrix[a] >> b) & 1u;
}

uint32_t PhysicsScene::LayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return impl_->layerMatrix[layer];
}

void PhysicsScene::SetGravity(const Vec3& g) {
  if (!Finite(g)) {
    LogWarning("physics: SetGravity refused a non-finite value");
    return;
  }
  impl_->gravity = ToBt(g);
  impl_->world->setGravity(impl_->gravity);
  for (uint32_t slot : impl_->movers) {
    Body& b = impl_->bodies[slot];
    if (b.type == BodyType::Dynamic) b.rb->activate(true);
  }
}

Vec3 PhysicsScene::Gravity() const { return ToVz(impl_->gravity); }

void PhysicsScene::SetKillHeight(float y) {
  if (!Finite(y)) {
    LogWarning("physics: SetKillHeight refused a non-finite value");
    return;
  }
  impl_->killHeight = y;
}

float PhysicsScene::KillHeight() const { return impl_->killHeight; }

// --- Stats ------------------------------------------------------------------------------------------

void PhysicsScene::SetClosedFormSweeps(bool on) { impl_->closedFormSweeps = on; }

DebugStats PhysicsScene::Stats() const {
  const Impl& I = *impl_;
  DebugStats s;
  // Walks over every slot, freed ones included, so the cost follows the largest number of bodies
  // so far. A controller is counted both as such and under its body type.
  for (const Body& b : I.bodies) {
    if (!b.alive) continue;
    s.bodies++;
    if (b.controller) s.controllers++;
    switch (b.type) {
      case BodyType::Static:
        s.staticBodies++;
        break;
      case BodyType::Dynamic:
        s.dynamicBodies++;
        break;
      case BodyType::Kinematic:
        s.kinematicBodies++;
        break;
    }
  }
  for (const Wheel& w : I.wheels) s.wheels += w.alive ? 1 : 0;
  s.controllerMoves = I.counts.moves;
  s.sweeps = I.counts.sweeps;
  s.analyticTests = I.counts.analytic;
  s.generalCasts = I.counts.general;
  // These are overlapping boxes; the contact pairs below are the ones that have entered and not
  // yet ended.
  s.broadphasePairs = I.broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
  s.contactPairs = int(I.pairs.size());
  s.lastStepMs = I.lastStepMs;
  return s;
}

}  // namespace vz::phys
