// Slider value, fill and dragging.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

namespace vz::ui {

// Turns pointer positions into a value and the value into child geometry. A press or drag goes
// through DragTo to SetValue, which stores the result and runs the calls; BeforeLayout then moves
// the fill and handle to match.
VZ_REFLECT_NAMED(Slider, "Slider") {
  VZ_FIELD(minValue);
  VZ_FIELD(maxValue);
  VZ_FIELD(value);
  VZ_FIELD(wholeNumbers);
  VZ_FIELD(interactable);
  VZ_FIELD(fillRect);
  VZ_FIELD(handleRect);
  VZ_FIELD(onValueChanged);
  t.Op("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float v) const {
  // Positive infinity also becomes minValue, not the maximum.
  if (!std::isfinite(v)) v = minValue;
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float nv = Clamped(v);
  // An unchanged value ends here, so a call that sets the same value again does not recurse.
  if (nv == value) return;
  value = nv;
  InvokeCalls(onValueChanged, gameObject(), "onValueChanged");
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Reversed limits work too: min 10, max 0, value 4 gives -6 / -10 = 0.6.
  return Clamp01((Clamped(value) - minValue) / (maxValue - minValue));
}

void Slider::BeforeLayout() {
  // Corrects directly written values without running onValueChanged.
  value = Clamped(value);
  float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    Image* img = f->GetComponent<Image>();
    if (img && img->type == ImageType::Filled) img->fillAmount = t;
    else f->anchorMax.x = t;
  }
  if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::DragTo(const PointerEvent& e) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || rt->screenRect().w <= 0) return;
  // screenRect excludes scale and rotation, so the pointer is mapped back into that space first.
  Vec2 local = rt->screenMatrix().Inverse().Apply(e.position);
  float t = Clamp01((local.x - rt->screenRect().x) / rt->screenRect().w);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) { DragTo(e); }
void Slider::OnPointerDrag(const PointerEvent& e) { DragTo(e); }

}  // namespace vz::ui
