// What an interface element implements to take touches and mouse presses.
#pragma once
#include "engine/core/Math.h"

namespace vz::ui {

struct PointerEvent {
  int pointerId = 0;    // 0 the mouse, touches from 1
  Vec2 position{0, 0};  // window pixels, origin top-left
  Vec2 pressPosition{0, 0};
  bool inside = false;  // over the element that took the press
};

// The interface system looks for this on the element hit and its parents, nearest first.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // False while the element refuses touches (a non-interactable button); the touch then goes nowhere.
  virtual bool AcceptsPointer() const { return true; }
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnPointerDrag(const PointerEvent& e) {}
  // The release of a press this element took, wherever it happens (e.inside tells).
  virtual void OnPointerUp(const PointerEvent& e) {}
  // A release over the element that took the press.
  virtual void OnPointerClick(const PointerEvent& e) {}
};

// Components that adjust their children's layout each frame before it is computed (sliders, buttons).
class LayoutHook {
 public:
  virtual ~LayoutHook() = default;
  virtual void BeforeLayout() = 0;
};

}  // namespace vz::ui
