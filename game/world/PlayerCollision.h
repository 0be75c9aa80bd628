// A food object's zone: the hero standing in it gets the eat button.
#pragma once
#include "engine/core/World.h"

class CanvasScript;

class PlayerCollision : public vz::Component {
 public:
  vz::Ref<CanvasScript> canvasScript;  // found at start
  vz::Ref<vz::Component> questM;       // the mission flow (MissionEvents), found at start

  void Start() override;
  // A collider's object entered or left the zone; only objects tagged "Player" count.
  void Entered(vz::GameObject* other);
  void Left(vz::GameObject* other);
  void OnTriggerEnter(vz::Collider& other) override;
  void OnTriggerExit(vz::Collider& other) override;
};
