// Runs an element's press, release and click calls.
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace vz::ui {

// Hands each pointer callback to InvokeCalls with the matching list, leaving the event's own data
// unused; Awake first runs the same three lists through CheckCalls.
VZ_REFLECT_NAMED(EventTrigger, "EventTrigger") {
  t.Field("onPointerDown", &EventTrigger::onPointerDown);
  t.Field("onPointerUp", &EventTrigger::onPointerUp);
  t.Field("onPointerClick", &EventTrigger::onPointerClick);
}

void EventTrigger::Awake() {
  CheckCalls(onPointerDown, gameObject(), "onPointerDown");
  CheckCalls(onPointerUp, gameObject(), "onPointerUp");
  CheckCalls(onPointerClick, gameObject(), "onPointerClick");
}

// The string repeats the name the list is registered under, so it must change together with the
// field and with the label given in Awake.
void EventTrigger::OnPointerDown(const PointerEvent&) { InvokeCalls(onPointerDown, gameObject(), "onPointerDown"); }
void EventTrigger::OnPointerUp(const PointerEvent&) { InvokeCalls(onPointerUp, gameObject(), "onPointerUp"); }
void EventTrigger::OnPointerClick(const PointerEvent&) { InvokeCalls(onPointerClick, gameObject(), "onPointerClick"); }

}  // namespace vz::ui
