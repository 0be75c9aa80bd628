// Cycles the promotion buttons: one visible at a time, the next every 3 s.
#pragma once
#include <vector>

#include "engine/core/World.h"

class crosspromomanager : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> crosspromobtns;
  int count = 0;

  static constexpr float kStepSeconds = 3.0f;

  void Start() override;
  // One step: button `count` shown, the others hidden; past the last, button 0 again.
  void Cycle();
};
