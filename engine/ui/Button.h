// A touch button: invokes its onClick calls on a release inside it, with a pressed look.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiCall.h"

namespace vz::ui {

class Button : public Component, public PointerHandler, public LayoutHook {
 public:
  bool interactable = true;
  std::vector<UiCall> onClick;
  Ref<Graphic> targetGraphic;  // tinted with the state; the object's own graphic when unset
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.94f;

  // Code listeners, called after the content's calls.
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }

  // What a release inside does; nothing while inactive, disabled or not interactable.
  void Click();
  // Held down with the pointer still over it.
  bool pressedLook() const { return pressed_ && inside_; }
  int clickCount() const { return clicks_; }

  void Awake() override;
  void OnDisable() override;
  bool AcceptsPointer() const override { return interactable; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void BeforeLayout() override;

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false, inside_ = false;
  int clicks_ = 0;
  Graphic* Target() const;
};

}  // namespace vz::ui
