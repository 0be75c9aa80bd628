// A status panel drawn in the immediate-mode pass: health, mana and experience bars, level and numbers.
#include "game/hero/HealthBarC.h"

#include "engine/reflect/Reflect.h"
#include "game/hero/StatusC.h"

// Draws the panel from the player's StatusC on each GUI pass. Values are read anew each time, so a
// change in health or level shows at the next pass. Awake must run first: it finds the tagged
// object when player is unset and derives the label width hptext from barMultiply. Without a
// player or its StatusC, OnGUI draws nothing.
void HealthBarC::Awake() {
  if (!player) player = vz::GameObject::FindWithTag("Player");
  hptext = barMultiply * 100;
}

// The product is made in 64 bits, so a large value cannot overflow an int. 50 of 200 at 1.6 gives
// 5000 / 200 × 1.6 = 40. The result is not clamped: a value above maximum draws past the full
// width.
float HealthBarC::BarWidth(int value, int maximum, float multiply) {
  if (maximum <= 0) return 0;
  return float((long long)value * 100) / float(maximum) * multiply;
}

void HealthBarC::OnGUI() {
  if (!player) return;
  StatusC* s = player->GetComponent<StatusC>();
  if (!s) return;
  using vz::ui::GUI;
  using vz::ui::Rect;
  GUI::DrawTexture(Rect(maxHpBarPosition.x, maxHpBarPosition.y, float(maxHpBarWidth), float(maxHpBarHeigh)), maxHpBar);
  GUI::DrawTexture(Rect(hpBarPosition.x, hpBarPosition.y, BarWidth(s->health, s->maxHealth, barMultiply), float(barHeight)),
                   hpBar);
  GUI::DrawTexture(Rect(mpBarPosition.x, mpBarPosition.y, BarWidth(s->mana, s->maxMana, barMultiply), float(barHeight)), mpBar);
  GUI::DrawTexture(Rect(expBarPosition.x, expBarPosition.y, BarWidth(s->exp, s->maxExp, barMultiply), float(expBarHeight)),
                   expBar);
  GUI::Label(Rect(levelPosition.x, levelPosition.y, 50, 50), std::to_string(s->level), &textStyle);
  // hptext is the width of a full bar, 160 at a barMultiply of 1.6, so the numbers keep their
  // place as the bar shortens.
  GUI::Label(Rect(hpBarPosition.x, hpBarPosition.y, hptext, float(barHeight)),
             std::to_string(s->health) + "/" + std::to_string(s->maxHealth), &hpTextStyle);
  GUI::Label(Rect(mpBarPosition.x, mpBarPosition.y, hptext, float(barHeight)),
             std::to_string(s->mana) + "/" + std::to_string(s->maxMana), &hpTextStyle);
}

VZ_REFLECT(HealthBarC) {
  VZ_FIELD(maxHpBar);
  VZ_FIELD(hpBar);
  VZ_FIELD(mpBar);
  VZ_FIELD(expBar);
  VZ_FIELD(staminaBar);
  VZ_FIELD(maxHpBarPosition);
  VZ_FIELD(hpBarPosition);
  VZ_FIELD(mpBarPosition);
  VZ_FIELD(expBarPosition);
  VZ_FIELD(levelPosition);
  VZ_FIELD(maxHpBarWidth);
  VZ_FIELD(maxHpBarHeigh);
  VZ_FIELD(barHeight);
  VZ_FIELD(expBarHeight);
  VZ_FIELD(textStyle);
  VZ_FIELD(hpTextStyle);
  VZ_FIELD(barMultiply);
  VZ_FIELD(player);
  VZ_FIELD(hptext);
}
