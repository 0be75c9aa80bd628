// Plain types of the physics scene: handles, shape and body descriptions, query hits and events.
#pragma once
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY 1
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace vz::phys {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Sane bounds for what content and scripts give the physics: beyond them Bullet's trees lose precision
// and, far enough, corrupt memory. Sizes are in metres, masses in kilograms.
inline constexpr double kMaxSize = 1e4;
inline constexpr double kMaxOffset = 1e5;
inline constexpr double kMaxMass = 1e6;
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// A body handle: slot index plus the generation the slot had when the body was made. A handle whose
// body was removed is stale and every call refuses it. Generation 0 is "no body".
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};

// A wheel handle, generational like BodyId.
struct WheelId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const WheelId&) const = default;
};

enum class BodyType : uint8_t {
  Static,     // never moves by itself; SetPose teleports it
  Dynamic,    // moved by the simulation
  Kinematic,  // moved by the caller (MovePosition); pushes dynamic bodies, is not pushed
};

enum class ShapeType : uint8_t {
  Box,      // halfExtents
  Sphere,   // radius
  Capsule,  // radius, height (full height along the shape's Y, caps included)
  Mesh,     // vertices + indices (triangles); static or kinematic bodies only
  Plane,    // infinite: points p with dot(normal, p) == planeOffset in body space; static bodies only
};

// One shape of a body, placed in the body's own space by offset and rotation. A body with several
// shapes (or one placed away from the origin) becomes a compound.
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float planeOffset = 0.0f;
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  Vec3 offset{0.0f};
  Quat rotation = kIdentity;

  static ShapeDesc Box(const Vec3& halfExtents, const Vec3& offset = Vec3(0), const Quat& rotation = kIdentity);
  static ShapeDesc Sphere(float radius, const Vec3& offset = Vec3(0));
  static ShapeDesc Capsule(float radius, float height, const Vec3& offset = Vec3(0), const Quat& rotation = kIdentity);
  static ShapeDesc Plane(const Vec3& normal = Vec3(0, 1, 0), float planeOffset = 0.0f);
  static ShapeDesc Mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

// Constraint bits; the values match the usual rigid-body constraint enum so content can store them.
enum Constraints : uint32_t {
  kConstraintNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ForceMode : uint8_t {
  Force,           // newtons, spread over the next step
  Acceleration,    // m/s², mass ignored, spread over the next step
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, mass ignored
};

struct BodyDesc {
  BodyType type = BodyType::Static;
  float mass = 1.0f;  // dynamic bodies only
  Vec3 position{0.0f};
  Quat rotation = kIdentity;
  std::vector<ShapeDesc> shapes;
  Vec3 centerOfMass{0.0f};  // in body space; lower it for cars
  int layer = 0;            // 0..31
  uint64_t userId = 0;      // the owner's id, carried back in hits and events
  bool trigger = false;     // overlaps are reported, nothing is pushed
  bool enabled = true;
  bool useGravity = true;
  bool continuous = false;  // swept collision for fast small bodies (projectiles)
  float friction = 0.6f;
  float restitution = 0.0f;
  float drag = 0.0f;  // linear, 1/s as a fixed-step game engine defines it
  float angularDrag = 0.05f;
  uint32_t constraints = kConstraintNone;
};

struct Pose {
  Vec3 position{0.0f};
  Quat rotation = kIdentity;
};

// What a query sees: which layers, whether trigger zones count, and one body to leave out.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = false;
  BodyId ignore{};
  bool eachShape = false;  // overlaps: one result per touching shape of a body instead of per body
};

// `shape` is the index of the body's shape that was met, in the order the shapes were given.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  BodyId body{};
  uint64_t userId = 0;
  int shape = 0;
};

struct OverlapHit {
  BodyId body{};
  uint64_t userId = 0;
  int shape = 0;
};

// Character controller collision flags; the values match the usual controller enum.
enum CollisionFlags : uint32_t {
  kCollisionNone = 0,
  kCollisionSides = 1,
  kCollisionAbove = 2,
  kCollisionBelow = 4,
};

struct ControllerDesc {
  Vec3 position{0.0f};
  Quat rotation = kIdentity;  // only turns the centre offset; the capsule stays upright
  float radius = 0.5f;
  float height = 2.0f;  // caps included
  Vec3 center{0.0f};    // capsule centre relative to position
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.08f;
  float minMoveDistance = 0.0f;  // moves shorter than this do nothing
  int layer = 0;
  uint64_t userId = 0;
  bool enabled = true;
};

// A surface the controller touched during a Move.
struct ControllerHit {
  BodyId body{};
  uint64_t userId = 0;
  int shape = 0;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 moveDirection{0.0f};
  float moveLength = 0.0f;
};

struct WheelDesc {
  Vec3 mountPoint{0.0f};  // body space: the suspension's top; the wheel hangs below it
  float radius = 0.35f;
  float suspensionRestLength = 0.3f;  // travel below the mount point
  float spring = 35000.0f;            // N/m
  float damper = 4500.0f;             // N·s/m
  float forwardGrip = 1.0f;           // friction coefficient along the wheel
  float sidewaysGrip = 1.0f;          // friction coefficient across the wheel
  float mass = 20.0f;                 // spin inertia in the air
  // Where along its travel the wheel rests under the car's weight (0 fully extended, 1 fully
  // compressed): the spring carries the wheel's share of the weight there and works around it.
  float targetPosition = 0.5f;
};

struct WheelState {
  bool grounded = false;
  Vec3 point{0.0f};  // contact, or the lowest point of the hanging wheel
  Vec3 normal{0.0f, 1.0f, 0.0f};
  BodyId ground{};
  uint64_t groundUserId = 0;
  float suspensionLength = 0.0f;  // current, mount to wheel centre
  float compression = 0.0f;       // 0 fully extended .. 1 fully compressed
  float suspensionForce = 0.0f;   // N, the load on the tyre
  float forwardSlip = 0.0f;       // m/s of the contact along the wheel
  float sidewaysSlip = 0.0f;      // m/s across
  float rpm = 0.0f;
  Vec3 forward{0.0f, 0.0f, 1.0f};  // rolling direction on the ground, world
  Vec3 sideways{1.0f, 0.0f, 0.0f};
  Vec3 center{0.0f};          // wheel centre, world
  Quat rotation = kIdentity;  // wheel pose, world: steer and spin
};

enum class EventType : uint8_t {
  TriggerEnter,  // a = the trigger zone, b = the other body
  TriggerExit,
  CollisionEnter,  // a, b: two solid bodies, at least one dynamic; normal points from b towards a
  CollisionExit,
  ControllerHit,        // a = the controller, b = what it touched
  FellBelowKillHeight,  // a = the body
  BodyRemovedBroken,    // a = a body whose state became non-finite; it was disabled
};

struct PhysicsEvent {
  EventType type = EventType::TriggerEnter;
  BodyId a{}, b{};
  uint64_t userA = 0, userB = 0;
  int shapeA = 0, shapeB = 0;  // which shape of each touched (for exits: the ones that first touched)
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 relativeVelocity{0.0f};  // velocity of a minus velocity of b at the contact, before the step
  Vec3 moveDirection{0.0f};     // controller hits
  float moveLength = 0.0f;
};

struct DebugStats {
  int bodies = 0;
  int staticBodies = 0;
  int dynamicBodies = 0;
  int kinematicBodies = 0;
  int controllers = 0;
  int wheels = 0;
  int broadphasePairs = 0;
  int contactPairs = 0;  // tracked trigger and collision pairs
  double lastStepMs = 0.0;
  // Since the scene was made: controller moves, their sweeps, and the shapes those sweeps tested,
  // answered in closed form (boxes, planes) or by Bullet's general convex cast.
  uint64_t controllerMoves = 0;
  uint64_t sweeps = 0;
  uint64_t analyticTests = 0;
  uint64_t generalCasts = 0;
};

}  // namespace vz::phys
