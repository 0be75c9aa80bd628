// The car controls canvas's pedals and steering arrows.
#include "engine/kits/CarPedalC.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/VirtualInput.h"

namespace vz {

void CarPedalC::OnPointerDown(const ui::PointerEvent&) {
  held_ = true;
  ui::SetVirtualAxis(axis, value);
}

void CarPedalC::OnPointerUp(const ui::PointerEvent&) {
  if (!held_) return;
  held_ = false;
  // The other control of the same axis may have taken it over meanwhile (both arrows pressed).
  if (ui::VirtualAxis(axis) == value) ui::SetVirtualAxis(axis, 0);
}

void CarPedalC::OnDisable() { OnPointerUp({}); }

VZ_REFLECT(CarPedalC) {
  VZ_FIELD(axis);
  VZ_FIELD(value);
}

}  // namespace vz
