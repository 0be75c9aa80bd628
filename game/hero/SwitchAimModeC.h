// The aim-mode switch on the "P" key: a hook that finds the attack component and changes nothing.
#pragma once
#include "engine/core/World.h"

class SwitchAimModeC : public vz::Component {
 public:
  void Update() override;
  void switchMode();
};
