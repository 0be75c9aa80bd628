// The kits' physics services (interim: transforms only, until the physics components land).
#include "engine/kits/KitPhysics.h"

namespace vz::kits {

GameObject* ObjectOf(Collider&) { return nullptr; }
GameObject* ObjectOf(const Collision&) { return nullptr; }
GameObject* ObjectOf(const ControllerColliderHit&) { return nullptr; }

Vec3 Move(GameObject* go, const Vec3& delta) {
  if (go) go->transform()->SetPosition(go->transform()->position() + delta);
  return delta;
}

bool HasController(const GameObject*) { return false; }

bool Grounded(GameObject*) { return true; }

void OverlapSphere(const Vec3& centre, float radius, std::vector<GameObject*>& out, uint32_t layerMask) {
  World* w = World::Current();
  if (!w) return;
  float r2 = radius * radius;
  w->ForEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy() || !((layerMask >> go->layer) & 1u)) return;
    Vec3 d = go->transform()->position() - centre;
    if (glm::dot(d, d) <= r2) out.push_back(go);
  });
}

bool Raycast(const Vec3&, const Vec3&, float, Vec3*, GameObject*) { return false; }

void MakeKinematic(GameObject*) {}

}  // namespace vz::kits
