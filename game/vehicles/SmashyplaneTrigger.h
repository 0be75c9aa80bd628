// A zone of a breakable plane: whatever enters it breaks the left wing, the right wing or the whole
// plane, as set.
#pragma once
#include "engine/core/World.h"

class SmashyPlane;

class SmashyplaneTrigger : public vz::Component {
 public:
  bool isLeft = false, isRight = false, isBody = false;
  vz::Ref<SmashyPlane> myParent;

  void OnTriggerEnter(vz::Collider& other) override;
};
