// Press-and-hold button.
#include "game/hud/HoldButtonScript.h"

#include "engine/reflect/Reflect.h"

// Pointer events and the reflected Hold and Release operations all end in one flag, which Update
// polls to run the OnHold calls.
VZ_REFLECT(HoldButtonScript) {
  VZ_FIELD(OnHold);
  t.Op("Hold", &HoldButtonScript::Hold);
  t.Op("Release", &HoldButtonScript::Release);
}

void HoldButtonScript::Hold(vz::GameObject*) { held_ = true; }
void HoldButtonScript::Release(vz::GameObject*) { held_ = false; }

void HoldButtonScript::Update() {
  // A press and release between two updates therefore triggers no call.
  if (held_) vz::ui::InvokeCalls(OnHold, gameObject(), "OnHold");
}

// A button hidden while held would otherwise keep firing for ever.
void HoldButtonScript::OnDisable() { held_ = false; }

void HoldButtonScript::OnPointerDown(const vz::ui::PointerEvent&) { Hold(nullptr); }
void HoldButtonScript::OnPointerUp(const vz::ui::PointerEvent&) { Release(nullptr); }
