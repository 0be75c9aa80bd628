// On an enemy's death body: after a delay a new enemy of the template appears at a random spawn point,
// on open street and away from the hero; then the body goes.
#pragma once
#include <string>

#include "engine/core/World.h"

class RespawnMonsterC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> enemy;         // template of the enemy to create
  std::string pointName = "SpawnPoint";  // the tag of the spawn points
  float delay = 3;
  float randomPoint = 10;  // largest offset in x and in z from the point (0 to this, each)
  bool dontDestroy = false;
  // The new enemy keeps this far from the hero and this clear of buildings (its capsule's radius and a
  // margin); a draw that lands too near either is drawn again, a later second tried when all are.
  float heroClearance = 6;
  float buildingClearance = 0.8f;

  void Start() override;
  vz::Coroutine Respawn();

  // Whether an enemy may appear at `at` now: no building there, the hero not near.
  bool SpotFree(const vz::Vec3& at) const;
  // The enemy created, once it is (nullptr before, and when nothing was created).
  vz::GameObject* spawned() const { return spawned_.get(); }

 private:
  vz::Ref<vz::GameObject> spawned_;
};
