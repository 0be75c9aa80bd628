// The mission's target icons on the HUD: the icons named like the targets, stacked downwards in their
// panel, each with the count still to go.
//
// The icons, the panel and the slot position are the mission controller's content fields; this class
// works on them, so content and scripts keep binding the controller's names.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

class TargetIcons {
 public:
  static constexpr float kFirstSlot = 190.13f;
  static constexpr float kSlotStep = 87.36f;

  TargetIcons(std::vector<vz::Ref<vz::GameObject>>& icons, vz::Ref<vz::GameObject>& panel, float& pivotPoint, vz::Vec3& pivot,
              float& panelBaseHeight)
      : icons_(icons), panel_(panel), pivotPoint_(pivotPoint), pivot_(pivot), panelBaseHeight_(panelBaseHeight) {}

  // Shows the icon of each target, one slot lower each, with its amount; true when any icon shows.
  bool Show(const std::vector<std::string>& targets, const std::vector<int>& amounts);
  // Grows the panel downwards to hold every icon above the slot pivotY.
  void FitPanel(float pivotY);
  // Writes the count left on the icon named like the target.
  void SetCount(const std::string& name, int amount);
  // Hides every icon and blanks its count.
  void HideAll();
  // The icon's count text; a negative amount blanks it.
  static void SetText(vz::GameObject* icon, int amount);

 private:
  std::vector<vz::Ref<vz::GameObject>>& icons_;
  vz::Ref<vz::GameObject>& panel_;
  float& pivotPoint_;
  vz::Vec3& pivot_;
  float& panelBaseHeight_;  // the panel's height as laid out in content; -1 until first read
};
