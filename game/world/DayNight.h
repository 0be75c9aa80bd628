// Day and night: switches the lighting groups and the hero camera with its night twin.
#pragma once
#include <vector>

#include "engine/core/World.h"

class DayNight : public vz::Component {
 public:
  vz::Ref<vz::GameObject> Day, Night;                                                   // lighting groups
  std::vector<vz::Ref<vz::GameObject>> Cams = std::vector<vz::Ref<vz::GameObject>>(3);  // one per character
  vz::Ref<vz::GameObject> MainCam;  // the last active of Cams, taken at the first frame
  vz::Ref<vz::GameObject> NightCam;
  bool startFlow = true;

  void startDay();
  void startNight();
  void Update() override;
};
