// A touch control of the car controls canvas: while pressed it holds a virtual axis at a value (the
// gas pedal "Vertical" 1, the brake pedal "Vertical" -1, the steering arrows "Horizontal" -1 and 1).
//
// On the desktop the same axes come from the keys (W/S, A/D, the arrows), so the canvas only draws.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vz {

class CarPedalC : public Component, public ui::PointerHandler {
 public:
  std::string axis = "Vertical";
  float value = 1;

  bool held() const { return held_; }

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace vz
