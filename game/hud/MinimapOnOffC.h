// The M key shows or hides the minimap camera.
#pragma once
#include "engine/core/World.h"

class MinimapOnOffC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> minimapCam;
  void Update() override;
};
