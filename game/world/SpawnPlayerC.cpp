// Hero placement at a scene's start: the named spawn point, the one camera, or a new hero.
#include "game/world/SpawnPlayerC.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/StatusC.h"
#include "game/base/HudCursor.h"

namespace {
// The hero in the scene: tagged "Player", or retagged for the mission's intro and known by its status.
vz::GameObject* SceneHero() {
  if (vz::GameObject* hero = vz::GameObject::FindWithTag("Player")) return hero;
  for (StatusC* st : vz::FindObjectsOfType<StatusC>())
    if (st->IsHero()) return st->gameObject();
  return nullptr;
}
}  // namespace

void SpawnPlayerC::Start() {
  std::string pending;
  pending.swap(pendingSpawnPoint);
  if (vz::GameObject* hero = SceneHero()) {
    auto* st = hero->GetComponent<StatusC>();
    if (st && st->spawnPointName.empty()) st->spawnPointName = pending;
    std::string name = st ? st->spawnPointName : pending;
    if (!name.empty()) {
      if (vz::GameObject* point = vz::GameObject::Find(name)) {
        hero->transform()->SetPosition(point->transform()->position());
        hero->transform()->SetRotation(point->transform()->rotation());
      } else {
        vz::Log("SpawnPlayerC: no spawn point \"", name, "\": the hero starts where it stands");
      }
    }
    // One camera plays: the hero's own; others left from an earlier scene go.
    if (auto* attacks = hero->GetComponent<AttackTriggerC>(); attacks && attacks->Maincam) {
      vz::GameObject* keep = attacks->Maincam->gameObject();
      for (vz::GameObject* cam : vz::GameObject::FindGameObjectsWithTag("MainCamera"))
        if (cam != keep) vz::Destroy(cam);
    }
    return;
  }
  if (!player) {
    vz::LogOnce("SpawnPlayerC.noTemplate", gameObject()->name, ": no hero in the scene and no hero template: nobody plays");
    return;
  }
  vz::Instantiate(player.get(), transform()->position(), transform()->rotation());
  if (vz::GameObject* cam = vz::GameObject::FindWithTag("MainCamera")) mainCam = cam->transform();
  hudcursor::Lock(true);
  // The enemies' AI takes the nearest hero as its target on this message: the new one.
  for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy")) e->SendMessage("FindClosest");
}

VZ_REFLECT(SpawnPlayerC) {
  VZ_FIELD(player);
  VZ_FIELD(mainCam);
  t.Static("pendingSpawnPoint", &SpawnPlayerC::pendingSpawnPoint);
}
