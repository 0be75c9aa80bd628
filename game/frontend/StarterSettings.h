// Places seven copies of the first template at the children of a parent of placement points.
#pragma once
#include <vector>

#include "engine/core/World.h"

class StarterSettings : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> Mushrooms;
  vz::Ref<vz::Transform> FoodPoints;

  void Start() override;
};
