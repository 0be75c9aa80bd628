// The kits' physics services on the engine's physics components and queries.
#include "engine/kits/KitPhysics.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace vz::kits {

// Resolves contacts to objects and moves characters, with queries that pass over trigger
// colliders. WalkWithGravity turns a walking step and the caller's kept falling speed into one
// displacement for Move, which goes through the character controller or, without one, sets the
// position directly. Movement and grounded tests share one lookup, so they agree on which objects
// have a controller.
GameObject* ObjectOf(Collider& c) { return c.gameObject(); }
GameObject* ObjectOf(const Collision& c) { return c.collider ? c.collider->gameObject() : c.gameObject; }
GameObject* ObjectOf(const ControllerColliderHit& hit) { return hit.collider ? hit.collider->gameObject() : hit.gameObject; }

namespace {
// A disabled controller, or one on an inactive object, counts as none.
CharacterController* ControllerOf(const GameObject* go) {
  auto* cc = go ? go->GetComponent<CharacterController>() : nullptr;
  return cc && cc->enabled() && go->activeInHierarchy() ? cc : nullptr;
}
}  // namespace

bool HasController(const GameObject* go) { return ControllerOf(go) != nullptr; }

Vec3 Move(GameObject* go, const Vec3& delta) {
  // A NaN or infinite step is dropped here, before it can reach the transform.
  if (!go || !IsFinite(delta)) return Vec3(0);
  Transform* t = go->transform();
  Vec3 before = t->position();
  if (CharacterController* cc = ControllerOf(go)) cc->Move(delta);
  else t->SetPosition(before + delta);
  // Measured from the transform, so a blocked step returns less than `delta`.
  return t->position() - before;
}

bool Grounded(GameObject* go) {
  CharacterController* cc = ControllerOf(go);
  return cc ? cc->isGrounded() : true;
}

bool WalkWithGravity(GameObject* go, const Vec3& horizontal, float& fall, float gravity, float dt) {
  if (!HasController(go)) {
    fall = 0;
  } else if (Grounded(go)) {
    // Only an exactly zero step takes this exit, and `fall` keeps its old value.
    if (glm::dot(horizontal, horizontal) == 0) return false;
    fall = 2.0f;
  } else {
    // Speed grows before the step: from 2, with gravity 20 and dt 0.1, it becomes 4 and the drop
    // this frame is 0.4.
    fall = std::min(fall + gravity * dt, 40.0f);
  }
  Vec3 d = horizontal + Vec3(0, -fall * dt, 0);
  if (glm::dot(d, d) > 0) Move(go, d);
  return true;
}

void OverlapSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out, uint32_t layerMask) {
  // Duplicates are sought only from here on, so objects the caller already had in `out` may appear
  // again.
  size_t first = out.size();
  for (Collider* c : Physics::OverlapSphere(centre, radius, layerMask, QueryTriggerInteraction::Ignore)) {
    GameObject* go = c->gameObject();
    bool seen = false;
    // An object with several colliders answers once; they come one after another.
    for (size_t i = out.size(); i > first && !seen; --i) seen = out[i - 1] == go;
    if (!seen) out.push_back(go);
  }
}

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3* point, GameObject* ignore) {
  // All hits are fetched because the first may belong to `ignore`, and the loop must look past it.
  for (const RaycastHit& h :
       Physics::RaycastAll(origin, direction, maxDistance, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    GameObject* go = h.gameObject();
    if (ignore && go && (go == ignore || go->transform()->IsChildOf(ignore->transform()))) continue;
    // `point` is written only on a hit; on a miss it keeps the caller's value.
    if (point) *point = h.point;
    return true;
  }
  return false;
}

bool LineBlocked(const Vec3& a, const Vec3& b, uint32_t layerMask) {
  return Physics::Linecast(a, b, layerMask, QueryTriggerInteraction::Ignore);
}

bool SphereBlocked(const Vec3& centre, float radius, uint32_t layerMask) {
  return Physics::CheckSphere(centre, radius, layerMask, QueryTriggerInteraction::Ignore);
}

void MakeKinematic(GameObject* go) {
  if (auto* rb = go ? go->GetComponent<Rigidbody>() : nullptr) rb->isKinematic = true;
}

}  // namespace vz::kits
