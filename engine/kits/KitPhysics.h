// The physics services the kits and the game's fighters use, in one place: moving a character, the
// grounded test, sphere searches, rays and the object behind a collider.
#pragma once
#include <vector>

#include "engine/core/World.h"

namespace vz::kits {

// The object a collider belongs to.
GameObject* ObjectOf(Collider& c);
// Moves the object's character controller by `delta` (sliding along what it meets); an object without
// one is moved directly. Returns the displacement made.
Vec3 Move(GameObject* go, const Vec3& delta);
// Whether the object's character controller stands on something (true without one).
bool Grounded(GameObject* go);
// Objects whose solid colliders come within `radius` of `centre`, each object once, appended to out.
void OverlapSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out);
// The nearest solid hit along the ray on the default ray layers; false when nothing is hit.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3* point);
// Makes the object's rigid body kinematic, when it has one.
void MakeKinematic(GameObject* go);

}  // namespace vz::kits
