// The shared sensing of the street enemies and the creatures.
#include "game/enemies/EnemySenses.h"

#include "engine/core/Time.h"
#include "game/hero/StatusC.h"

namespace enemysenses {

// An object without a StatusC leaves the cache empty, so the lookup repeats on every call.
StatusC* CachedStatus(const vz::Component& owner, vz::Ref<StatusC>& cache) {
  if (!cache) cache = owner.GetComponent<StatusC>();
  return cache.get();
}

bool Hurt(const StatusC* st) { return st && st->health < st->maxHealth; }

// Without a status, atk and matk keep the caller's values.
void ShareWithStatus(StatusC* st, bool useMecanim, const vz::Ref<vz::GameObject>& mainModel, int& atk, int& matk) {
  if (!st) return;
  st->useMecanim = useMecanim;
  st->mainModel = mainModel;
  atk = st->atk;
  matk = st->matk;
}

bool TaggedNearby::Any(const vz::Vec3& centre, float radius) {
  vz::World* w = vz::World::Current();
  if (!w) return false;
  // The first call in a frame rebuilds the list and later ones reuse it; the world is compared
  // too, so objects of a previous world never answer.
  if (int64_t(vz::Time::frameCount) != frame_ || w != world_) {
    frame_ = int64_t(vz::Time::frameCount);
    world_ = w;
    list_.clear();
    for (const char* tag : tags_)
      for (vz::GameObject* go : w->FindAllTagged(tag, false))
        if (go->activeInHierarchy()) list_.emplace_back(go);
  }
  // A radius of 15 becomes 19, compared squared (361) to spare the square root.
  float r = radius + 4.0f;  // colliders reach out a few metres from their objects
  for (const vz::Ref<vz::GameObject>& ref : list_) {
    vz::GameObject* go = ref.get();
    // Listed objects may have gone or been switched off since the rebuild.
    if (!go || !go->activeInHierarchy()) continue;
    vz::Vec3 d = go->transform()->position() - centre;
    if (glm::dot(d, d) <= r * r) return true;
  }
  return false;
}

}  // namespace enemysenses
