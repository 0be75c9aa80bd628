// A status panel drawn in the immediate-mode pass: health, mana and experience bars, level and numbers.
#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/ui/GUI.h"

class HealthBarC : public vz::Component {
 public:
  // Picture names of the interface atlas.
  std::string maxHpBar = "panel", hpBar = "bar", mpBar = "bar", expBar = "bar";
  std::string staminaBar = "bar";  // kept for content; not drawn
  vz::Vec2 maxHpBarPosition{20, 20};
  vz::Vec2 hpBarPosition{152, 48};
  vz::Vec2 mpBarPosition{152, 71};
  vz::Vec2 expBarPosition{152, 94};
  vz::Vec2 levelPosition{24, 86};
  int maxHpBarWidth = 310, maxHpBarHeigh = 115;
  int barHeight = 19;
  int expBarHeight = 8;
  vz::ui::GUIStyle textStyle, hpTextStyle;
  float barMultiply = 1.6f;
  vz::Ref<vz::GameObject> player;  // the object tagged "Player" when unset
  float hptext = 100;

  // A bar's width for value of maximum: integer × 100, as a float, ÷ maximum, × barMultiply (0 for a
  // maximum of 0 or less, which a broken record may hold).
  static float BarWidth(int value, int maximum, float multiply);

  void Awake() override;
  void OnGUI() override;
};
