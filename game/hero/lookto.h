// Turns a character's head towards a target after the animation pose, with an extra rotation.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

class lookto : public vz::Component {
 public:
  vz::Ref<vz::Animator> anim;     // the character whose head is turned
  vz::Ref<vz::Transform> target;  // what the head looks at
  vz::Vec3 offset{0, 0, 0};       // degrees, applied after looking, in the bone's own frame
  vz::Ref<vz::Transform> chest;   // the head bone, found at start

  void Start() override;
  void LateUpdate() override;
};
