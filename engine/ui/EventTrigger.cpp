// Runs an element's press, release and click calls.
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace vz::ui {

// Passes press, release and click to InvokeCalls with the matching list, the owning object and the
// list's name; Awake first hands the same three lists to CheckCalls.
VZ_REFLECT_NAMED(EventTrigger, "EventTrigger") {
  VZ_FIELD(onPointerDown);
  VZ_FIELD(onPointerUp);
  VZ_FIELD(onPointerClick);
}

void EventTrigger::Awake() {
  CheckCalls(onPointerDown, gameObject(), "onPointerDown");
  CheckCalls(onPointerUp, gameObject(), "onPointerUp");
  CheckCalls(onPointerClick, gameObject(), "onPointerClick");
}

// The event itself is dropped, so these calls learn nothing about the pointer's position.
void EventTrigger::OnPointerDown(const PointerEvent&) { InvokeCalls(onPointerDown, gameObject(), "onPointerDown"); }
void EventTrigger::OnPointerUp(const PointerEvent&) { InvokeCalls(onPointerUp, gameObject(), "onPointerUp"); }
void EventTrigger::OnPointerClick(const PointerEvent&) { InvokeCalls(onPointerClick, gameObject(), "onPointerClick"); }

}  // namespace vz::ui
