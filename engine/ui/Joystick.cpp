// The on-screen joystick's axes and knob.
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/VirtualInput.h"

namespace vz::ui {

// Turns a finger's window position into a knob offset and two virtual axis values, and returns
// them all to zero on release or disable.
VZ_REFLECT_NAMED(Joystick, "Joystick") {
  VZ_FIELD(horizontalAxis);
  VZ_FIELD(verticalAxis);
  VZ_FIELD(knob);
  VZ_FIELD(range);
  VZ_FIELD(deadZone);
}

void Joystick::Set(Vec2 a, Vec2 knobUnits) {
  axes_ = a;
  SetVirtualAxis(horizontalAxis, a.x);
  SetVirtualAxis(verticalAxis, a.y);
  if (RectTransform* k = knob.get()) k->anchoredPosition = knobUnits;
}

void Joystick::Follow(const PointerEvent& e) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || rt->size().x <= 0 || rt->screenRect().w <= 0) return;
  const float pxPerUnit = rt->screenRect().w / rt->size().x;
  // The inverse matrix undoes the element's own scale and rotation, so a turned base still reads
  // correctly.
  Vec2 local = rt->screenMatrix().Inverse().Apply(e.position) - rt->screenRect().center();
  Vec2 units{local.x / pxPerUnit, -local.y / pxPerUnit};  // canvas units are y up
  const float r = range > 0 ? range : rt->size().x * 0.5f;
  Vec2 a = units / r;
  float len = glm::length(a);
  // With a range of 100 units, a finger 150 to the right gives 1.5, held to 1 with the knob at
  // 100.
  if (len > 1) a /= len;
  Vec2 knobAt = a * r;
  // Inside the dead zone the axes read zero while the knob still follows.
  Set(glm::length(a) < deadZone ? Vec2(0, 0) : a, knobAt);
}

void Joystick::OnPointerDown(const PointerEvent& e) { Follow(e); }
void Joystick::OnPointerDrag(const PointerEvent& e) { Follow(e); }
void Joystick::OnPointerUp(const PointerEvent&) { Set({0, 0}, {0, 0}); }
void Joystick::OnDisable() { Set({0, 0}, {0, 0}); }

}  // namespace vz::ui
