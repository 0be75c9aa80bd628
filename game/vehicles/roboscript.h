// The robot model's attack: while "Fire2" is held, each frame starts a sequence that sets "attack"
// and clears it 3.5 s later.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

class roboscript : public vz::Component {
 public:
  vz::Ref<vz::Animator> anim;

  void Start() override;
  void Update() override;

 private:
  vz::Coroutine Attack();
};
