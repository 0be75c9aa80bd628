// Footprints dropped behind the hero, alternating feet, at most one per walking or running step.
//
// Reached by name from the walk and run clips' events: put it on the animated model.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

class FootprintSystem : public vz::Component {
 public:
  vz::Ref<vz::GameObject> footprint;             // template of one footprint
  std::vector<vz::Ref<vz::GameObject>> players;  // heroes, by the class-wide hero index
  bool allowTrail = true;
  int foot = 0;       // which foot is next (0 or 1)
  float time = 0.5f;  // seconds between footprints

  vz::Coroutine drawFootprint(std::string state);
};
