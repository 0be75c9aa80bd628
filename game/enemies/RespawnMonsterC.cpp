// The respawn after a death: a spawn point drawn at random, a free spot near it, the new enemy.
#include "game/enemies/RespawnMonsterC.h"

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/enemies/lookAtEnemy.h"

namespace {
// Draws of a spot per try: with sixteen crossings a busy street still leaves one clear.
constexpr int kDrawsPerTry = 12;
// Tries a second apart before it gives up (the hero stood on every point for a minute).
constexpr int kTries = 60;
}  // namespace

void RespawnMonsterC::Start() {
  if (!dontDestroy) {
    StartCoroutine(Respawn(), "Respawn");
    return;
  }
  if (gameObject()->name == "Spider_death(Clone)") transform()->SetPosition(transform()->position() + vz::Vec3(0, 2, 0));
}

bool RespawnMonsterC::SpotFree(const vz::Vec3& at) const {
  static const uint32_t buildings = vz::LayerMask::GetMask({"Building"}).value;
  // A capsule's worth of room from the kerb to head height.
  for (float h : {0.5f, 1.0f, 1.6f})
    if (vz::kits::SphereBlocked(at + vz::Vec3(0, h, 0), buildingClearance, buildings)) return false;
  if (vz::World* w = vz::World::Current())
    for (vz::GameObject* hero : w->FindAllTagged("Player", false)) {
      if (!hero->activeInHierarchy()) continue;
      vz::Vec3 d = hero->transform()->position() - at;
      d.y = 0;
      if (glm::dot(d, d) < heroClearance * heroClearance) return false;
    }
  return true;
}

vz::Coroutine RespawnMonsterC::Respawn() {
  std::vector<vz::Ref<vz::GameObject>> points;
  if (vz::World* w = vz::World::Current())
    for (vz::GameObject* p : w->FindAllTagged(pointName)) points.emplace_back(p);
  if (points.empty() || !enemy) {
    if (points.empty())
      vz::LogOnce("RespawnMonsterC.noPoints", gameObject()->name, ": no spawn point tagged \"", pointName,
                  "\": nothing respawns");
    else vz::LogOnce("RespawnMonsterC.noEnemy", gameObject()->name, ": no enemy template to respawn: nothing respawns");
    vz::Destroy(gameObject(), delay + 1);
    co_return;
  }
  // The point is drawn now, as a player would see the gang regroup there.
  size_t pick = size_t(vz::Random::Range(0, int(points.size())));
  co_await vz::Wait{delay};
  for (int attempt = 0; attempt < kTries; ++attempt) {
    for (int draw = 0; draw < kDrawsPerTry; ++draw) {
      vz::GameObject* point = points[pick].get();
      if (point) {
        vz::Vec3 at = point->transform()->position() +
                      vz::Vec3(vz::Random::Range(0.0f, randomPoint), 0, vz::Random::Range(0.0f, randomPoint));
        if (SpotFree(at)) {
          vz::GameObject* made = enemy ? vz::Instantiate(enemy.get(), at, vz::Quat(1, 0, 0, 0)) : nullptr;
          if (made) {
            made->name = enemy->name;  // the name is what a mission counts
            spawned_ = made;
            lookAtEnemy::EnemyAppeared();
          }
          vz::Destroy(gameObject(), 1);
          co_return;
        }
      }
      // Too near the hero or a wall there: another point.
      pick = size_t(vz::Random::Range(0, int(points.size())));
    }
    co_await vz::Wait{1};
  }
  vz::LogOnce("RespawnMonsterC.noRoom", gameObject()->name, ": no free spot near any spawn point for a minute: nothing respawns");
  vz::Destroy(gameObject());
}

VZ_REFLECT(RespawnMonsterC) {
  VZ_FIELD(enemy);
  VZ_FIELD(pointName);
  VZ_FIELD(delay);
  VZ_FIELD(randomPoint);
  VZ_FIELD(dontDestroy);
  VZ_FIELD(heroClearance);
  VZ_FIELD(buildingClearance);
}
