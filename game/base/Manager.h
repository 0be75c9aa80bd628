// Names the gameplay scene's game-manager object for cars, the hero and other objects.
#pragma once
#include "engine/core/World.h"

class MissionEvents;

class Manager : public vz::Component {
 public:
  vz::Ref<vz::GameObject> gameManager;  // the object named "GameManager" when content leaves it empty

  void Awake() override;
  // The game-manager object, found again by name if it was not set or is gone.
  vz::GameObject* GameManagerObject();
  // Its mission flow, or nullptr.
  MissionEvents* questManager();
};
