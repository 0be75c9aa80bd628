// Destination step.
#include "game/missions/PointsAndDestinations.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionTable.h"
#include "game/base/MissionEvents.h"

// Ends the hero's visit at a destination. Action refreshes the mission number and hero from the
// controller, then Arrive waits one second, destroys the hero and, on the destination mission
// alone, stores quest 13 and loads the cutscene.
VZ_REFLECT(PointsAndDestinations) {
  VZ_FIELD(questId);
  VZ_FIELD(player);
  t.Op("Action", &PointsAndDestinations::Action);
  t.Op("pointNext", &PointsAndDestinations::pointNext);
}

void PointsAndDestinations::CopyFromController() {
  // A controller on the same object is preferred to one found elsewhere in the scene.
  MissionEvents* qm = MissionEvents::On(gameObject());
  if (!qm) qm = MissionEvents::Find();
  if (!qm) {
    vz::LogOnce("PointsAndDestinations.noController", "PointsAndDestinations: no QuestManager in the scene");
    return;
  }
  questId = qm->MissionNumber();
  player = qm->ActiveHero();
}

void PointsAndDestinations::Start() { CopyFromController(); }

void PointsAndDestinations::Action() {
  // Read again, because the mission or hero may have changed since Start.
  CopyFromController();
  StartCoroutine(Arrive(), "PointsAndDestinations.Arrive");
}

vz::Coroutine PointsAndDestinations::Arrive() {
  co_await vz::Wait{1.0f};
  if (vz::GameObject* hero = player.get()) vz::Destroy(hero);
  if (questId == missiontable::kDestinationMission) {
    vz::PrefStore::SetInt("Quest", 13);
    vz::PrefStore::SetString("Scene", "CutScene");
    vz::SceneManager::LoadScene("Loading");
  }
}
