// A slider: a value between min and max shown by a fill picture (and a handle), draggable when interactable.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCall.h"

namespace vz::ui {

class Image;

class Slider : public Component, public PointerHandler, public LayoutHook {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  // The fill's right anchor follows the value; a filled image's amount does too.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<UiCall> onValueChanged;

  // Clamps (and rounds for whole numbers); runs onValueChanged when the value changes.
  void SetValue(float v);
  float normalizedValue() const;

  bool AcceptsPointer() const override { return interactable; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void BeforeLayout() override;

 private:
  float Clamped(float v) const;
  void DragTo(const PointerEvent& e);
};

}  // namespace vz::ui
