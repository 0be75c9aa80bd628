// The on-screen joystick: dragging its knob raises the virtual axes "Horizontal" and "Vertical".
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace vz::ui {

// Put it on the base picture; the knob is a child whose anchored position follows the finger.
class Joystick : public Component, public PointerHandler {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Ref<RectTransform> knob;
  float range = 0;  // canvas units of full deflection; 0: half the base's width
  float deadZone = 0.08f;

  Vec2 axes() const { return axes_; }

  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  Vec2 axes_{0, 0};
  void Set(Vec2 a, Vec2 knobUnits);
  void Follow(const PointerEvent& e);
};

}  // namespace vz::ui
