// A death model holding one model per playable character: shows the active hero's.
#pragma once
#include <vector>

#include "engine/core/World.h"

class PlayerDeathModel : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> models;  // in character order
  void Start() override;
};
