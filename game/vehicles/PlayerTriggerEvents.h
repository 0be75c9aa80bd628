// The car-mission hooks on the game manager: turn chase-car and delivery events into mission results
// (mission 1: the car named "MafiaCar"; mission 6: the car named "RobbersCar").
//
// Beside the hooks it runs the car missions' set-up: each chase car shows only in its own mission,
// the chase gate opens when the mission's play starts, and the mission counts as a car mission (the
// success marker stands on `destination`).
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/base/MissionTable.h"

class MissionEvents;

class PlayerTriggerEvents : public vz::Component {
 public:
  vz::Ref<vz::Component> questManager;  // the mission flow on the same object, taken at start
  vz::Ref<vz::GameObject> destination;
  std::vector<vz::Ref<vz::Transform>> successPoints;
  // The car missions' own objects (content): each mission's chase car with its route and escape zone
  // (shown only in that mission), and the gate the chase cars' brains wait for.
  vz::Ref<vz::GameObject> mafiaCar, robbersCar, chaseGate;

  void Start() override;
  void Update() override;

  void verifyVehicle(vz::GameObject* vehicle);
  void carOnReachDestination(vz::GameObject* vehicle) { verifyVehicle(vehicle); }
  void onCollision(const std::string& key, vz::GameObject* other);
  void pointNext();

 private:
  int shownFor_ = -1;  // the mission the chase cars were last shown for
  MissionEvents* Flow() const;
  // The car mission the running mission is, or nullptr.
  static const missiontable::CarMission* CarMissionOf(int mission);
};
