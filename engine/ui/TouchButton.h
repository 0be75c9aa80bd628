// An on-screen button that holds a virtual button (by name) while pressed.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vz::ui {

class TouchButton : public Component, public PointerHandler, public LayoutHook {
 public:
  // Renameable at run time: a held button moves to the new name on the next frame.
  std::string buttonName = "Fire1";
  bool held() const { return held_; }

  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void BeforeLayout() override;

 private:
  bool held_ = false;
  std::string sent_;                                     // the name the held state was raised under
  int Control() const { return int(handleSlot()) + 1; }  // tells this button apart from others of the same name
};

}  // namespace vz::ui
