// The physics services the kits and the game's fighters use, in one place: moving a character, the
// grounded test, sphere searches, rays and the object behind a collider.
#pragma once
#include <vector>

#include "engine/core/World.h"

namespace vz::kits {

// The object a collider belongs to.
GameObject* ObjectOf(Collider& c);
// The other object of a collision, and the object a character controller ran into.
GameObject* ObjectOf(const Collision& c);
GameObject* ObjectOf(const ControllerColliderHit& hit);
// Moves the object's character controller by `delta` (sliding along what it meets); an object without
// one is moved directly. Returns the displacement made.
Vec3 Move(GameObject* go, const Vec3& delta);
// Whether the object moves on a character controller (only those fall: a plain object keeps its height).
bool HasController(const GameObject* go);
// Whether the object's character controller stands on something (true without one).
bool Grounded(GameObject* go);
// One frame of a walking character under gravity: moves it by `horizontal` plus its fall. `fall` is the
// falling speed the caller keeps between frames (2 on the ground, gaining `gravity` a second in the air,
// at most 40; 0 without a controller). False when it stood on the ground with nowhere to go: nothing was
// swept, the cheap case of a waiting crowd.
bool WalkWithGravity(GameObject* go, const Vec3& horizontal, float& fall, float gravity, float dt);
// Objects whose solid colliders come within `radius` of `centre`, each object once, appended to out.
void OverlapSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out, uint32_t layerMask = 0xFFFFFFFFu);
// The nearest solid hit along the ray on the default ray layers; false when nothing is hit.
// `ignore` (with its children's colliders) is left out, so a camera behind the hero does not hit it.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3* point, GameObject* ignore = nullptr);
// Whether a solid collider of the layers lies on the line from a to b, or within radius of a point.
bool LineBlocked(const Vec3& a, const Vec3& b, uint32_t layerMask);
bool SphereBlocked(const Vec3& centre, float radius, uint32_t layerMask);
// Makes the object's rigid body kinematic, when it has one.
void MakeKinematic(GameObject* go);

}  // namespace vz::kits
