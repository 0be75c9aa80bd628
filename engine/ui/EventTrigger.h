// Calls set in content for the press, release and click of an interface element (hold buttons).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiCall.h"

namespace vz::ui {

// Sits beside a Button or alone; every handler on the object hears the same touch.
class EventTrigger : public Component, public PointerHandler {
 public:
  std::vector<UiCall> onPointerDown;
  std::vector<UiCall> onPointerUp;
  std::vector<UiCall> onPointerClick;

  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace vz::ui
