// The active hero holder on the game manager: the hero, its model, joystick and camera; dresses the
// hero in the chosen character, head item and gadget at start.
//
// Content, on "GameManager" (the objects are in MainScene.characters.json):
//   {"type": "dogsactive", "fields": {
//     "germanshepherds": "Hero", "MainModel": "Hero/Model", "joysticks": "ControlsCanvas/Joystick",
//     "cams": "CameraRig",
//     "models": ["Hero/Model/Hips/Spine/Chest/Character0", ".../Character1", ".../Character2"],
//     "HeadObjects": ["Hero/Model/Hips/Spine/Chest/Neck/Head/HeadItems/Cap", ".../Helmet", ".../Mask"],
//     "Weapons": ["Hero/Model/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Gadgets/Shield", ".../Claws",
//                 ".../Hammer", ".../Web", ".../Sword"]}}
// (each "..." repeats the path before the last step). The hero lists of QuestManager name "Hero".
#pragma once
#include <vector>

#include "engine/core/World.h"

class dogsactive : public vz::Component {
 public:
  vz::Ref<vz::GameObject> joys;
  vz::Ref<vz::GameObject> germanshepherds;
  vz::Ref<vz::GameObject> MainModel;
  std::vector<vz::Ref<vz::GameObject>> models = std::vector<vz::Ref<vz::GameObject>>(3);
  vz::Ref<vz::GameObject> joysticks;
  vz::Ref<vz::GameObject> cams;
  std::vector<vz::Ref<vz::GameObject>> HeadObjects;
  std::vector<vz::Ref<vz::GameObject>> Weapons;
  int ct = 0;

  vz::GameObject* getActivePlayer() { return germanshepherds.get(); }
  vz::GameObject* getActiveModel() { return germanshepherds.get(); }
  vz::GameObject* getActiveJoystick() { return joysticks.get(); }
  vz::GameObject* getActiveCamera() { return cams.get(); }
  void enableComponents();
  vz::Coroutine disableComponents();
  void HaltJoystick();
  void FreeJoystick();

  void Start() override;

 private:
  static void ShowJoystick(vz::GameObject* joystick, bool on);
};
