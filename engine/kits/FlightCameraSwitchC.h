// The flight kit's camera switcher: a list of camera objects around the craft, one shown at a time.
#pragma once
#include <vector>

#include "engine/core/World.h"

namespace vz {

class FlightCameraSwitchC : public Component {
 public:
  std::vector<Ref<GameObject>> cameras;
  int index = 0;

  // Shows the next camera of the list and hides the others.
  void SwitchCameras();
  void OnEnable() override;

 private:
  void Show();
};

}  // namespace vz
