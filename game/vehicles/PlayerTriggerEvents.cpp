// The car-mission hooks and the car missions' set-up.
#include "game/vehicles/PlayerTriggerEvents.h"

#include "engine/core/Log.h"
#include "engine/reflect/Links.h"
#include "engine/reflect/Reflect.h"
#include "game/missions/QuestManager.h"

void PlayerTriggerEvents::Start() {
  if (!questManager) questManager = GetComponent<QuestManager>();
  Update();
}

void PlayerTriggerEvents::Update() {
  QuestManager* q = questManager.get();
  if (!q) return;
  int id = q->questId;
  if (shownFor_ != id) {
    shownFor_ = id;
    if (mafiaCar) mafiaCar->SetActive(id == kMafiaMission);
    if (robbersCar) robbersCar->SetActive(id == kRobbersMission);
    if (chaseGate) chaseGate->SetActive(false);
  }
  bool carMission = id == kMafiaMission || id == kRobbersMission;
  if (!carMission || q->state != MissionState::Playing) return;
  q->carMission = true;
  if (chaseGate && !chaseGate->activeSelf()) chaseGate->SetActive(true);
  if (destination && q->successTargetPoint) q->successTargetPoint->transform()->SetPosition(destination->transform()->position());
}

void PlayerTriggerEvents::verifyVehicle(vz::GameObject* vehicle) {
  QuestManager* q = questManager.get();
  if (!q || !vehicle) return;
  if (q->questId == kMafiaMission && vehicle->name == "MafiaCar") {
    vz::links::CallOn(gameObject(), "Tranformation", "getOutOfVehicle");
    q->counter = 1;
  }
  if (q->questId == kRobbersMission && vehicle->name == "RobbersCar") q->counter = 1;
}

void PlayerTriggerEvents::onCollision(const std::string& key, vz::GameObject* other) {
  QuestManager* q = questManager.get();
  if (q && key == "Car" && q->questId == kMafiaMission) q->counter = 1;
}

void PlayerTriggerEvents::pointNext() {
  QuestManager* q = questManager.get();
  if (!q || q->questId != kMafiaMission) return;
  if (q->destinations > 0) {
    q->destinations -= 1;
    if (destination && !successPoints.empty() && successPoints[0])
      destination->transform()->SetPosition(successPoints[0]->position());
  } else {
    q->counter = 1;
  }
}

VZ_REFLECT(PlayerTriggerEvents) {
  VZ_FIELD(questManager);
  VZ_FIELD(destination);
  VZ_FIELD(successPoints);
  VZ_FIELD(mafiaCar);
  VZ_FIELD(robbersCar);
  VZ_FIELD(chaseGate);
  t.Op("verifyVehicle", &PlayerTriggerEvents::verifyVehicle);
  t.Op("carOnReachDestination", &PlayerTriggerEvents::carOnReachDestination);
  t.Op("pointNext", &PlayerTriggerEvents::pointNext);
}
