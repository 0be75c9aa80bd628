// The mission's target icons and their panel.
#include "game/hud/TargetIcons.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Matches icons to mission targets by object name and works on fields borrowed by reference, so
// the slot position and panel height outlast a call. Show moves the slot down for each match, and
// neither it nor HideAll moves it back up. FitPanel sizes the panel from a slot position, and
// SetCount rewrites the number on the first icon of a given name.
void TargetIcons::SetText(vz::GameObject* icon, int amount) {
  if (!icon) return;
  if (auto* text = icon->GetComponentInChildren<vz::ui::Text>(true)) text->text = amount < 0 ? "" : std::to_string(amount);
}

bool TargetIcons::Show(const std::vector<std::string>& targets, const std::vector<int>& amounts) {
  bool any = false;
  for (const auto& iconRef : icons_) {
    vz::GameObject* icon = iconRef.get();
    if (!icon) continue;
    for (size_t j = 0; j < targets.size(); ++j) {
      if (icon->name != targets[j]) continue;
      icon->SetActive(true);
      // The step comes before the placement, so an incoming pivotPoint_ of 277.49 puts the first
      // icon at 190.13 and the second at 102.77.
      pivotPoint_ -= kSlotStep;
      vz::Vec3 local = icon->transform()->localPosition();
      pivot_ = {local.x, pivotPoint_, 0};
      icon->transform()->SetLocalPosition(pivot_);
      SetText(icon, j < amounts.size() ? amounts[j] : 0);
      any = true;
    }
  }
  return any;
}

void TargetIcons::FitPanel(float pivotY) {
  // The panel hangs from its top edge; it grows downwards to hold every icon above its lowest slot.
  vz::ui::RectTransform* rect = panel_ ? panel_->GetComponent<vz::ui::RectTransform>() : nullptr;
  if (!rect) return;
  if (panelBaseHeight_ < 0) panelBaseHeight_ = rect->sizeDelta.y;
  // For a lowest slot of 102.77 this is 87.36 + 16 = 103.36. The stored base height is the floor,
  // so a later, shorter list shrinks the panel back.
  float needed = (kFirstSlot - pivotY) + 16.0f;
  rect->sizeDelta.y = std::max(panelBaseHeight_, needed);
}

void TargetIcons::SetCount(const std::string& name, int amount) {
  for (const auto& icon : icons_)
    if (icon && icon->name == name) {
      SetText(icon.get(), amount);
      return;
    }
}

void TargetIcons::HideAll() {
  for (const auto& icon : icons_) {
    if (!icon) continue;
    icon->SetActive(false);
    SetText(icon.get(), -1);
  }
}
