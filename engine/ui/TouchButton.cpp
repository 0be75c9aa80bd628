// On-screen buttons holding virtual buttons by name.
#include "engine/ui/TouchButton.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/VirtualInput.h"

namespace vz::ui {

VZ_REFLECT_NAMED(TouchButton, "TouchButton") { VZ_FIELD(buttonName); }

void TouchButton::OnPointerDown(const PointerEvent&) {
  if (held_) return;  // a second finger on the same button
  held_ = true;
  sent_ = buttonName;
  SetVirtualButton(sent_, true, Control());
}

void TouchButton::OnPointerUp(const PointerEvent&) {
  if (!held_) return;
  held_ = false;
  SetVirtualButton(sent_, false, Control());
  sent_.clear();
}

void TouchButton::OnDisable() { OnPointerUp({}); }

void TouchButton::BeforeLayout() {
  if (held_ && sent_ != buttonName) {  // renamed while held
    SetVirtualButton(sent_, false, Control());
    sent_ = buttonName;
    SetVirtualButton(sent_, true, Control());
  }
}

}  // namespace vz::ui
