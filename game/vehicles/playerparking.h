// The flying form's attack and its one-time change from the car model to the robot: "Fire5" plays the
// attack for 1.5 s while the form's controller allows firing; `switchrobo` swaps the models for good.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

class playerparking : public vz::Component {
 public:
  vz::Ref<vz::GameObject> car, robo;
  vz::Ref<vz::Animator> animController;
  vz::Ref<vz::Transform> target;
  vz::Ref<vz::GameObject> particlers;  // the change effect (a template)
  bool use1 = false;

  void Update() override;
  void switchrobo();

 private:
  vz::Coroutine Attack();
  vz::Coroutine Change();
};
