// Scripted reactions of a few named story actors ("ELEPHANT", "Robot").
#pragma once
#include "engine/core/World.h"

class ActionScene : public vz::Component {
 public:
  vz::Ref<vz::GameObject> Controller;  // carries the StoryScene

  void Update() override;
  void OnControllerColliderHit(const vz::ControllerColliderHit& hit) override;
  void OnTriggerEnter(vz::Collider& other) override;
};
