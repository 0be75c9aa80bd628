// The destination objective: the hero reaching a zone tagged "Trigger" leaves the scene.
//
// Sits on the game-manager object beside QuestManager (no fields to set):
//   {"type": "PointsAndDestinations"}
// Mission 12's destination also sends the game on to its cutscene through the loading scene.
#pragma once
#include "engine/core/World.h"

class PointsAndDestinations : public vz::Component {
 public:
  int questId = 0;                 // copied from the mission controller
  vz::Ref<vz::GameObject> player;  // the active hero

  void Start() override;
  // The hero entered a destination zone (its trigger code hid the zone first).
  void Action();
  void pointNext() {}

 private:
  void CopyFromController();
  vz::Coroutine Arrive();
};
