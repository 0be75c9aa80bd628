// What the street enemies and the creatures share in sensing: their status, how far they look, who is near.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/World.h"

class StatusC;

namespace enemysenses {

// The status on `owner`'s object, looked up once into `cache`: asked several times a frame by every enemy.
StatusC* CachedStatus(const vz::Component& owner, vz::Ref<StatusC>& cache);
// Below full health.
bool Hurt(const StatusC* st);
// Once hurt it searches well past its sight, for whoever hurt it.
inline float SearchRadius(bool hurt, float detectRange, float lostSight) {
  return hurt ? detectRange + lostSight + 3 : detectRange;
}
// At start: the status learns how the model is animated, the brain takes the status' attack figures.
void ShareWithStatus(StatusC* st, bool useMecanim, const vz::Ref<vz::GameObject>& mainModel, int& atk, int& matk);

// Whether an active object with one of some tags stands near a point. The tagged objects come from the
// world's tag index once a frame for every caller of one list together: it only says when a sphere
// query cannot find anything, and most enemies of a district wait far from all of them.
class TaggedNearby {
 public:
  TaggedNearby(std::initializer_list<const char*> tags) : tags_(tags) {}
  bool Any(const vz::Vec3& centre, float radius);

 private:
  std::vector<const char*> tags_;
  std::vector<vz::Ref<vz::GameObject>> list_;
  int64_t frame_ = -1;
  const vz::World* world_ = nullptr;
};

}  // namespace enemysenses
