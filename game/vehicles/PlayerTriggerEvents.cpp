// The car-mission hooks and the car missions' set-up.
#include "game/vehicles/PlayerTriggerEvents.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"
#include "game/vehicles/Tranformation.h"

namespace {
// Polls the mission flow each frame to keep the chase cars and their gate in step with the running
// mission, and turns vehicle events into met objectives. A change of mission number picks the car
// to show and shuts the gate; the gate opens again once a car mission is in play. The event hooks
// look the flow up on every call and do nothing without one.
const missiontable::CarMission& Mafia() { return missiontable::kCarMissions[0]; }
const missiontable::CarMission& Robbers() { return missiontable::kCarMissions[1]; }
}  // namespace

MissionEvents* PlayerTriggerEvents::Flow() const { return MissionEvents::Of(questManager.get()); }

const missiontable::CarMission* PlayerTriggerEvents::CarMissionOf(int mission) {
  for (const auto& m : missiontable::kCarMissions)
    if (m.mission == mission) return &m;
  return nullptr;
}

void PlayerTriggerEvents::Start() {
  if (!questManager)
    if (MissionEvents* e = MissionEvents::On(gameObject())) questManager = e->Controller();
  // Applies the current mission at once: `shownFor_` starts at -1, so mission 1 already counts as
  // a change here.
  Update();
}

void PlayerTriggerEvents::Update() {
  MissionEvents* q = Flow();
  if (!q) return;
  int id = q->MissionNumber();
  // Cars are switched only when the number changes, so a car hidden later in the same mission is
  // not shown again from here.
  if (shownFor_ != id) {
    shownFor_ = id;
    if (mafiaCar) mafiaCar->SetActive(id == Mafia().mission);
    if (robbersCar) robbersCar->SetActive(id == Robbers().mission);
    if (chaseGate) chaseGate->SetActive(false);
  }
  if (!CarMissionOf(id) || !q->MissionInPlay()) return;
  q->SetCarMission(true);
  if (chaseGate && !chaseGate->activeSelf()) chaseGate->SetActive(true);
  // Repeated on every frame of play, so the marker follows when `pointNext` moves the destination.
  if (vz::GameObject* marker = q->SuccessMarker(); marker && destination)
    marker->transform()->SetPosition(destination->transform()->position());
}

void PlayerTriggerEvents::verifyVehicle(vz::GameObject* vehicle) {
  MissionEvents* q = Flow();
  if (!q || !vehicle) return;
  int id = q->MissionNumber();
  if (id == Mafia().mission && vehicle->name == Mafia().car) {
    if (auto* forms = GetComponent<Tranformation>()) forms->getOutOfVehicle();
    q->ObjectiveMet();
  }
  // Tests the number read at the top, so a mission change caused by the first `ObjectiveMet`
  // cannot trigger this one too.
  if (id == Robbers().mission && vehicle->name == Robbers().car) q->ObjectiveMet();
}

void PlayerTriggerEvents::onCollision(const std::string& key, vz::GameObject* other) {
  MissionEvents* q = Flow();
  if (q && key == "Car" && q->MissionNumber() == Mafia().mission) q->ObjectiveMet();
}

void PlayerTriggerEvents::pointNext() {
  MissionEvents* q = Flow();
  if (!q || q->MissionNumber() != Mafia().mission) return;
  // A true result moves the destination to the first success point and leaves the objective open;
  // a false one meets it.
  if (q->PassDestination()) {
    if (destination && !successPoints.empty() && successPoints[0])
      destination->transform()->SetPosition(successPoints[0]->position());
  } else {
    q->ObjectiveMet();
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
