// The physics interface of the game's components: hits, collisions, controller hits and the scene
// queries (rays, lines, sphere overlaps and casts) of the current world.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/core/Ray.h"

namespace vz {

class Collider;
class Rigidbody;
class CharacterController;

using ForceMode = phys::ForceMode;

// Rigidbody::constraints bits.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
};

// CharacterController::Move result bits.
struct CollisionFlags {
  enum : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The layers a query looks at: a LayerMask (LayerMask::GetMask({NAME, ...})) or its bits.
struct QueryMask {
  uint32_t value;
  QueryMask(uint32_t v) : value(v) {}         // NOLINT: bits or a LayerMask, as callers have them
  QueryMask(LayerMask m) : value(m.value) {}  // NOLINT
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;
  Transform* transform() const;
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // pointing from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter and OnCollisionExit receive: always about the other side.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;  // the other rigidbody's object, or the other collider's
  Transform* transform = nullptr;
  Vec3 relativeVelocity{0.0f};  // this side's velocity minus the other's at the contact, before it
  std::vector<ContactPoint> contacts;
  int contactCount() const { return int(contacts.size()); }
  ContactPoint GetContact(int i) const { return i >= 0 && i < contactCount() ? contacts[size_t(i)] : ContactPoint{}; }
};

// What OnControllerColliderHit receives for each surface a Move touched.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 moveDirection{0.0f};
  float moveLength = 0.0f;
};

// Scene queries of the current world. Without a physics system (a bare test world) they find nothing
// and log once.
class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // everything but "Ignore Raycast"
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Whether queries see trigger colliders when they do not say (QueryTriggerInteraction::UseGlobal).
  // Class-wide, reset for each new world.
  static inline bool queriesHitTriggers = true;

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Pushes every moved transform to its collider now (queries otherwise see them as of this frame's
  // first query or physics step).
  static void SyncTransforms();

  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      QueryMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      QueryMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, QueryMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            QueryMask layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A ray from start to end.
  static bool Linecast(const Vec3& start, const Vec3& end, QueryMask layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, QueryMask layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders within radius of centre (a surface exactly at the radius is in), in a stable order.
  static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, QueryMask layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a list of the caller's (cleared first), for calls every frame; returns the count.
  static int OverlapSphereNonAlloc(const Vec3& centre, float radius, std::vector<Collider*>& results,
                                   QueryMask layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vec3& centre, float radius, QueryMask layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Sweeps; colliders already overlapping the start are not reported.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                         QueryMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit& hit,
                          float maxDistance = kInfinity, QueryMask layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace vz
