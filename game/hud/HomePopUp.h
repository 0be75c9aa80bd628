// The home pop-up's buttons: the hero's sleep, and calling or leaving the companions (mate and child).
#pragma once
#include <vector>

#include "engine/core/World.h"

class HomePopUp : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> playerList;  // the three heroes
  vz::Ref<vz::GameObject> Mate, Child;              // companions carrying the kit's companion AI
  vz::Ref<vz::GameObject> leaveCallButton;          // a button with a text child: "Leave" or "Call"
  vz::Ref<vz::GameObject> sleepWakeUpButton;
  // ---- set by code ----
  vz::Ref<vz::GameObject> player;
  vz::Ref<vz::Component> aifriend;  // the scene's first companion AI
  bool startFlow = true;

  void Start() override;
  void Update() override;
  void SleepWakeUp();
  void LeaveCallMate();
};
