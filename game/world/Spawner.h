// A spawn marker: seen by the designer in the editor's scene, hidden in play.
#pragma once
#include "engine/core/World.h"

class Spawner : public vz::Component {
 public:
  void Start() override;
};
