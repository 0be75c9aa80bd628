// Button presses, clicks and pressed look.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace vz::ui {

// Turns pointer events into clicks and tints a graphic to show the button's state. The pointer
// handlers only record the press, Click runs the calls, and BeforeLayout picks the colour.
VZ_REFLECT_NAMED(Button, "Button") {
  VZ_FIELD(interactable);
  VZ_FIELD(onClick);
  VZ_FIELD(targetGraphic);
  VZ_FIELD(normalColor);
  VZ_FIELD(pressedColor);
  VZ_FIELD(disabledColor);
  VZ_FIELD(pressedScale);
  t.Op("Click", &Button::Click);
}

void Button::Awake() { CheckCalls(onClick, gameObject(), "onClick"); }

// Forgets a press in progress, so the button does not come back still held.
void Button::OnDisable() { pressed_ = inside_ = false; }

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return;
  ++clicks_;
  // Copied before onClick runs, so listeners added or removed during this click take effect from
  // the next.
  auto listeners = listeners_;  // a listener may remove listeners
  InvokeCalls(onClick, gameObject(), "onClick");
  for (auto& fn : listeners) fn();
}

void Button::OnPointerDown(const PointerEvent&) { pressed_ = inside_ = true; }
void Button::OnPointerDrag(const PointerEvent& e) { inside_ = e.inside; }
void Button::OnPointerUp(const PointerEvent&) { pressed_ = inside_ = false; }
void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::BeforeLayout() {
  Graphic* g = Target();
  if (!g) return;
  // Disabled wins over pressed.
  g->stateTint = !interactable ? disabledColor : pressedLook() ? pressedColor : normalColor;
}

}  // namespace vz::ui
