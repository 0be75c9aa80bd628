// A press-and-hold button: while a finger holds it, its OnHold calls run every frame.
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiCall.h"

class HoldButtonScript : public vz::Component, public vz::ui::PointerHandler {
 public:
  std::vector<vz::ui::UiCall> OnHold;

  // Press and release of the button (the interface's pointer events arrive here too). The event
  // argument is not needed: the flag is all the button keeps.
  void Hold(vz::GameObject* eventData);
  void Release(vz::GameObject* eventData);
  bool held() const { return held_; }

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const vz::ui::PointerEvent& e) override;
  void OnPointerUp(const vz::ui::PointerEvent& e) override;

 private:
  bool held_ = false;
};
