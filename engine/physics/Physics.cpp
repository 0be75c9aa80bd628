// Physics: the scene queries of the current world, answered in colliders.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace vz {

// This and the two accessors below go through the collider, so a hit without one gives null from
// all three.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

// Each scene query below starts here, so PrepareQuery runs before the scene is asked. Callers must
// handle null, which they turn into a miss or an empty result. The gravity and layer functions
// skip this step and take the current system directly.
PhysicsSystem* Ready() {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (!s) {
    LogOnce("physics-no-system-query", "physics: no physics system in this world; queries find nothing");
    return nullptr;
  }
  s->PrepareQuery();
  return s;
}

phys::QueryFilter FilterOf(QueryMask mask, QueryTriggerInteraction triggers) {
  phys::QueryFilter f;
  f.layerMask = mask.value;
  // UseGlobal reads queriesHitTriggers at every call, so changing that flag affects the next
  // query. A value other than Collide or UseGlobal leaves triggers out.
  f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
  return f;
}

RaycastHit HitOf(const PhysicsSystem& s, const phys::RaycastHit& h) {
  RaycastHit out;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.distance;
  // The scene reports a user id and a shape, not a component; the system turns the two into the
  // collider.
  out.collider = s.ColliderOf(h.userId, h.shape);
  return out;
}

}  // namespace

Vec3 Physics::gravity() {
  PhysicsSystem* s = PhysicsSystem::Current();
  // With no system this gives a fixed default. SetGravity does nothing in that case, so a value
  // set then isn't kept.
  return s ? s->scene().Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->scene().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The scene stores whether two layers collide, the opposite of ignore, hence the negation here
  // and in GetIgnoreLayerCollision.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->scene().SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // Without a system the answer is false, meaning the pair isn't ignored.
  return s && !s->scene().LayersCollide(a, b);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->SyncTransforms();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, QueryMask mask,
                      QueryTriggerInteraction triggers) {
  PhysicsSystem* s = Ready();
  return s && s->scene().Raycast(origin, direction, maxDistance, nullptr, FilterOf(mask, triggers));
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, QueryMask mask,
                      QueryTriggerInteraction triggers) {
  PhysicsSystem* s = Ready();
  phys::RaycastHit h;
  // The null test must come first, as it keeps the scene call from running without a system. On a
  // miss the caller's hit keeps its old contents; SphereCast and CapsuleCast follow the same
  // pattern.
  if (!s || !s->scene().Raycast(origin, direction, maxDistance, &h, FilterOf(mask, triggers))) return false;
  hit = HitOf(*s, h);
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryMask mask, QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, QueryMask mask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  PhysicsSystem* s = Ready();
  if (!s) return out;
  std::vector<phys::RaycastHit> hits;
  s->scene().RaycastAll(origin, direction, maxDistance, hits, FilterOf(mask, triggers));
  // Hits keep the order the scene gave them; nothing is sorted here.
  for (const phys::RaycastHit& h : hits) out.push_back(HitOf(*s, h));
  return out;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, QueryMask mask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, mask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, QueryMask mask, QueryTriggerInteraction triggers) {
  Vec3 d = end - start;
  float len = glm::length(d);
  // Equal end points would make the division below 0 / 0. Writing the test as a negation also
  // turns away a NaN length, which len <= 0 would let through.
  if (!(len > 0.0f)) return false;
  // The length serves as both divisor and reach, so the ray stops at end: from (0,0,0) to (0,0,4)
  // it is direction (0,0,1) with a maximum distance of 4.
  return Raycast(start, d / len, hit, len, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, QueryMask mask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapSphereNonAlloc(centre, radius, out, mask, triggers);
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vec3& centre, float radius, std::vector<Collider*>& out, QueryMask mask,
                                   QueryTriggerInteraction triggers) {
  // Clearing comes before the system check, so a reused vector never keeps results from an earlier
  // call, even when there is no system.
  out.clear();
  PhysicsSystem* s = Ready();
  if (!s) return 0;
  phys::QueryFilter f = FilterOf(mask, triggers);
  f.eachShape = true;
  // Being static, the buffer keeps its capacity between calls, and must be cleared each time
  // because its old hits remain too.
  static std::vector<phys::OverlapHit> hits;  // queries run on the main thread only
  hits.clear();
  s->scene().SphereOverlap(centre, radius, hits, f);
  for (const phys::OverlapHit& h : hits) {
    // Shapes of one body come together, and each is one collider.
    Collider* c = s->ColliderOf(h.userId, h.shape);
    // Comparing with the last entry alone is enough while hits on one collider are adjacent: A, A,
    // B becomes A, B. Shapes that map to no collider are dropped, so the returned count can be
    // lower than the number of hits.
    if (c && (out.empty() || out.back() != c)) out.push_back(c);
  }
  return int(out.size());
}

bool Physics::CheckSphere(const Vec3& centre, float radius, QueryMask mask, QueryTriggerInteraction triggers) {
  PhysicsSystem* s = Ready();
  return s && s->scene().CheckSphere(centre, radius, FilterOf(mask, triggers));
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         QueryMask mask, QueryTriggerInteraction triggers) {
  PhysicsSystem* s = Ready();
  phys::RaycastHit h;
  if (!s || !s->scene().SphereCast(origin, radius, direction, maxDistance, &h, FilterOf(mask, triggers))) return false;
  hit = HitOf(*s, h);
  return true;
}

bool Physics::CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                          QueryMask mask, QueryTriggerInteraction triggers) {
  PhysicsSystem* s = Ready();
  phys::RaycastHit h;
  if (!s || !s->scene().CapsuleCast(p1, p2, radius, direction, maxDistance, &h, FilterOf(mask, triggers))) {
    return false;
  }
  hit = HitOf(*s, h);
  return true;
}

}  // namespace vz
