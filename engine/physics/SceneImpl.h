// Inside of the physics scene: the Bullet world and our own records of bodies, controllers and wheels.
// Only the physics sources include this; it is the one place Bullet headers appear.
#pragma once
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsScene.h"

namespace vz::phys {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVz(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToVz(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
inline bool Finite(const Quat& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }
inline bool Finite(const btVector3& v) { return Finite(v.x()) && Finite(v.y()) && Finite(v.z()); }

// Bits kept in each collision object's second user index so the broadphase filter needs no lookup.
enum ObjectBits : int {
  kBitStatic = 1 << 0,
  kBitKinematic = 1 << 1,
  kBitDynamic = 1 << 2,
  kBitTrigger = 1 << 3,
  kBitGhost = 1 << 4,  // a body with no shapes: it moves, and touches and is seen by nothing
  kLayerShift = 8,
};

struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// The shapes of one body; the root is a compound when there are several or they are offset.
struct ShapeSet {
  bool ghost = false;
  std::unique_ptr<btCollisionShape> root;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<std::unique_ptr<MeshData>> meshes;
};

struct Controller {
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{0.0f};
  Quat rotation = kIdentity;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float cosSlope = 0.7071f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.0f;
  std::unique_ptr<btCapsuleShape> sweepShape;  // radius + skin: the real capsule stays skin away
  std::unique_ptr<btCollisionObject> probe;    // the swept shape, for getting out of overlaps
  uint32_t flags = 0;
  bool grounded = false;
  bool recover = true;  // check for overlaps before the next move (after a teleport or a blocked move)
  Vec3 lastDelta{0.0f};
  std::vector<ControllerHit> hits;
  int stillSteps = 0;        // steps since it last moved
  bool listedAwake = false;  // in Impl::awakeControllers
};

struct Body {
  uint32_t generation = 1;
  bool alive = false;
  BodyType type = BodyType::Static;
  float mass = 0.0f;
  ShapeSet shapes;
  std::unique_ptr<btRigidBody> rb;
  btVector3 com{0, 0, 0};  // body-space offset of the solver frame (centre of mass)
  bool hasCom = false;
  int layer = 0;
  uint64_t userId = 0;
  bool trigger = false;
  bool enabled = true;
  bool inWorld = false;
  bool useGravity = true;
  bool continuous = false;
  uint32_t constraints = 0;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool hasTarget = false;
  btTransform target;  // kinematic pose to reach in the next step (solver frame)
  btVector3 preLinVel{0, 0, 0};
  btVector3 preAngVel{0, 0, 0};
  bool killReported = false;
  int contactCount = 0;
  int moverIndex = -1;  // place in Impl::movers while in the world and not static
  std::unique_ptr<Controller> controller;
  std::vector<uint32_t> wheels;
};

struct Wheel {
  uint32_t generation = 1;
  bool alive = false;
  uint32_t chassis = 0;  // body slot
  WheelDesc desc;
  float motor = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;  // degrees
  float omega = 0.0f;  // spin, rad/s
  float spin = 0.0f;   // accumulated spin angle, rad
  WheelState state;
};

// A flat bounding-volume tree over bodies for our queries, children next to their parent in memory;
// Bullet's own trees are node-per-allocation and cost a cache miss per step down. One leaf per body.
struct QueryTree {
  struct Node {
    float mn[3];
    int32_t right;  // internal: index of the right child (the left one follows the node); leaf: -1 - slot
    float mx[3];
    // The layers of the bodies below (none for a ghost): a query for none of them skips the branch,
    // as a search for the hero through a crowd of enemies does.
    uint32_t layers;
  };
  struct Item {
    uint32_t slot;
    uint32_t layers;
    btVector3 mn, mx;
  };
  std::vector<Node> nodes;
  std::vector<int32_t> parents;  // per node, for refits; -1 at the root
  // Bodies too big to sort (the ground plane spans the world): kept aside as lone leaves and tested
  // by every query, so they do not spoil the tree's splits.
  std::vector<Node> loose;
  std::vector<Item> items;  // build scratch
  bool dirty = true;

  // Builds from items (reordered); leafOf[slot] receives each body's leaf.
  void Build(std::vector<int>& leafOf);
  // New bounds for one leaf, widened up to the root.
  void Refit(int leaf, const btVector3& mn, const btVector3& mx);
  // New bounds for every leaf from boxOf(slot, mn, mx), then every parent; the shape stays.
  template <class BoxOf>
  void RefitAll(BoxOf&& boxOf);
  static bool IsLeaf(const Node& n) { return n.right < 0; }
  static uint32_t SlotOf(const Node& n) { return uint32_t(-1 - n.right); }
  static bool Wanted(const Node& n, uint32_t layerMask) { return (n.layers & layerMask) != 0; }
};

template <class BoxOf>
void QueryTree::RefitAll(BoxOf&& boxOf) {
  // Children follow their parent in the array, so walking it backwards meets children first.
  for (size_t i = nodes.size(); i-- > 0;) {
    Node& n = nodes[i];
    if (IsLeaf(n)) {
      btVector3 mn, mx;
      boxOf(SlotOf(n), mn, mx);
      for (int a = 0; a < 3; ++a) {
        n.mn[a] = mn[a];
        n.mx[a] = mx[a];
      }
    } else {
      const Node& l = nodes[i + 1];
      const Node& r = nodes[size_t(n.right)];
      for (int a = 0; a < 3; ++a) {
        n.mn[a] = std::min(l.mn[a], r.mn[a]);
        n.mx[a] = std::max(l.mx[a], r.mx[a]);
      }
    }
  }
  for (Node& n : loose) {
    btVector3 mn, mx;
    boxOf(SlotOf(n), mn, mx);
    for (int a = 0; a < 3; ++a) {
      n.mn[a] = mn[a];
      n.mx[a] = mx[a];
    }
  }
}

// A trigger or collision pair being tracked between steps; a and b in event orientation.
struct PairRecord {
  uint64_t key = 0;
  uint32_t a = 0, b = 0;
  bool trigger = false;
  float minDistance = 0.0f;
  int shapeA = 0, shapeB = 0;                      // the shapes that touched when the pair began
  const btPersistentManifold* manifold = nullptr;  // only valid while gathering
};

struct PhysicsScene::Impl {
  Impl();
  ~Impl();

  // Bullet.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  // Settings.
  uint32_t layerMatrix[kLayerCount];
  float killHeight = -200.0f;
  btVector3 gravity{0, -9.81f, 0};

  // Records.
  std::vector<Body> bodies;
  std::vector<uint32_t> freeBodies;
  std::vector<uint32_t> movers;  // dynamic, kinematic and controller bodies in the world
  // Controllers that moved in the last few steps. The others sleep: Bullet's per-step passes over
  // moving bodies (kinematic velocities, bounding boxes) then skip a crowd standing about.
  struct AwakeController {
    uint32_t slot, generation;
  };
  std::vector<AwakeController> awakeControllers;
  std::vector<Wheel> wheels;
  std::vector<uint32_t> freeWheels;
  std::vector<uint32_t> chassisList;  // bodies that carry wheels

  // Events.
  std::vector<PairRecord> pairs;  // sorted by key
  std::vector<PairRecord> scratchPairs;
  std::vector<PairRecord> nextPairs;
  std::vector<PairRecord> enteredPairs;
  std::vector<PhysicsEvent> events;
  double lastStepMs = 0.0;
  int staticTreeBuiltAt = 0;  // leaves in Bullet's static tree when we last rebuilt it

  // Query trees: static bodies, and everything else in the world. Built when first needed after a
  // change; queries are const to callers but may build them.
  mutable QueryTree staticTree;
  mutable QueryTree moverTree;
  mutable bool moverTreeStale = false;  // the movers moved: refit before the next query
  mutable int moverRefits = 0;          // refits since the last rebuild
  mutable std::vector<int> treeLeaf;    // per body slot: its leaf in whichever tree holds it, or -1
  static const std::vector<ControllerHit> kNoHits;

  // --- Lookup -------------------------------------------------------------------------------------
  Body* Get(BodyId id);
  const Body* Get(BodyId id) const;
  BodyId IdOf(uint32_t slot) const { return BodyId{slot, bodies[slot].generation}; }
  Wheel* GetWheel(WheelId id);
  const Wheel* GetWheel(WheelId id) const;
  static uint32_t SlotOf(const btCollisionObject* o) { return uint32_t(o->getUserIndex()); }

  // --- Bodies (PhysicsScene.cpp) -------------------------------------------------------------------
  // A fresh record in a free slot (generation kept), marked alive.
  uint32_t AllocBody();
  // Takes the body out of Bullet and back in around a change of type or shape; the tracked pairs
  // stay, so what still touches after the next step carries on without a new enter.
  void Detach(uint32_t slot);
  void Reattach(uint32_t slot);
  bool BuildShapes(const std::vector<ShapeDesc>& descs, const Vec3& com, BodyType type, ShapeSet& out, std::string& error);
  void AddToWorld(uint32_t slot);
  void RemoveFromWorld(uint32_t slot);  // ends the body's pairs with exit events
  void EndPairsOf(uint32_t slot);
  void UpdateObjectBits(Body& b);
  void ApplyMassProps(Body& b);
  void ApplyDamping(Body& b);
  void ApplyConstraints(Body& b);
  btTransform SolverFromPose(const Body& b, const Vec3& p, const Quat& q) const;
  Pose PoseFromSolver(const Body& b, const btTransform& t) const;
  void RefreshAabb(Body& b);
  void WakeController(uint32_t slot);
  void SettleControllers();
  bool PairAllowed(int bitsA, int bitsB) const;
  void RemovePairsNotAllowed();

  // --- Step (PhysicsScene.cpp) ----------------------------------------------------------------------
  void GatherContacts();
  void CheckMovers();
  void TuneStaticTree();
  void PushPairEvent(EventType type, const PairRecord& pr);
  // Queues an event; a scene nobody takes events from stops queueing at a limit instead of growing.
  void PushEvent(const PhysicsEvent& e);

  // --- Queries (Queries.cpp) ------------------------------------------------------------------------
  void EnsureTrees() const;
  // Marks the tree holding this body for a rebuild (it joined or left the world, or a static moved).
  void TreeChanged(const Body& b);
  // A moving body's new pose: its leaf is widened in place until the next rebuild.
  void TreeMoved(uint32_t slot);
  bool Passes(const btCollisionObject* o, const QueryFilter& f) const;
  // A body's box in the query trees: its shapes' (a controller's with the room its broadphase box
  // leaves; its own capsule's box instead makes fewer candidates in a crowd, but another tree order,
  // which ties between equally near shapes follow).
  void QueryBounds(const Body& b, btVector3& mn, btVector3& mx) const;
  // Sweeps shape from one pose to another through both trees, nearest candidates first, feeding
  // Bullet's convex cast for each body the callback accepts.
  // An upright capsule against a box or plane is answered in closed form when that is exact.
  // Only bodies on the layers of layerMask are looked at.
  void Sweep(const btConvexShape* shape, const btTransform& from, const btTransform& to, uint32_t layerMask,
             btCollisionWorld::ConvexResultCallback& cb) const;
  // Bullet's contact test for one object, with the candidates taken from the query trees instead of
  // Bullet's broadphase.
  void ContactTest(btCollisionObject* probe, uint32_t layerMask, btCollisionWorld::ContactResultCallback& cb) const;
  struct Counts {
    uint64_t moves = 0, sweeps = 0, analytic = 0, general = 0;
  };
  mutable Counts counts;
  bool closedFormSweeps = true;
  bool RayClosest(const btVector3& o, const btVector3& d, float maxT, const QueryFilter& f, RaycastHit* hit) const;
  void RayAll(const btVector3& o, const btVector3& d, float maxT, const QueryFilter& f, std::vector<RaycastHit>& out) const;
  int Overlap(const btVector3& c, float r, const QueryFilter& f, std::vector<OverlapHit>* out) const;
  bool ConvexCast(const btConvexShape& shape, const btTransform& from, const btVector3& dir, float maxDistance,
                  const QueryFilter& f, RaycastHit* hit) const;
  // Distance from a world point to the body's shapes (0 inside a solid one) and the nearest point.
  float DistanceToBody(const btCollisionObject& o, const btVector3& p, btVector3* closest) const;

  // --- Controllers (Controller.cpp) -----------------------------------------------------------------
  uint32_t Move(uint32_t slot, const Vec3& displacement);
  void BuildControllerShapes(Body& b);

  // --- Wheels (Wheels.cpp) -----------------------------------------------------------------------------
  void UpdateWheels(float dt);
};

}  // namespace vz::phys
