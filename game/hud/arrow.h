// A guidance arrow: keeps its object turned towards a target.
#pragma once
#include "engine/core/World.h"

class arrow : public vz::Component {
 public:
  vz::Ref<vz::GameObject> destination;  // the first target
  vz::Ref<vz::Transform> target;        // what the arrow points at now

  void Start() override;
  void Update() override;
  // Points at tgt from now on (null stops the arrow turning).
  void setTarget(vz::GameObject* tgt);
};
