// The enemy health display: a rounded bar with the enemy's name, fading out after the last hit.
#include "game/hero/EnemyHealthBarC.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GUI.h"

void EnemyHealthBarC::ShowTarget(const std::string& name, int health, int maxHealth) {
  targetName = name;
  targetHealth = std::max(health, 0);
  targetMaxHealth = maxHealth;
  // A kill is shown briefly: an empty bar that stays reads as an enemy still there.
  remaining = targetHealth > 0 ? showTime : std::min(showTime, 1.0f);
}

void EnemyHealthBarC::Update() {
  if (remaining > 0) remaining -= vz::Time::unscaledDeltaTime;
}

void EnemyHealthBarC::OnGUI() {
  if (remaining <= 0 || targetMaxHealth <= 0) return;
  float sx = float(vz::platform::ScreenWidth()) / 1920.0f, sy = float(vz::platform::ScreenHeight()) / 1080.0f;
  if (!(sx > 0) || !(sy > 0)) sx = sy = 1;
  float alpha = std::min(1.0f, remaining / 0.4f);
  auto R = [&](float x, float y, float w, float h) { return vz::ui::Rect{x * sx, y * sy, w * sx, h * sy}; };
  vz::ui::GUIStyle back;
  back.backgroundColor = vz::Color(0.08f, 0.08f, 0.1f, 0.65f * alpha);
  back.cornerRadius = 10 * sy;
  // Top middle, between the hero's own bars and the info and pause buttons.
  vz::ui::GUI::Box(R(830, 24, 420, 64), "", &back);
  float fill = std::clamp(float(targetHealth) / float(targetMaxHealth), 0.0f, 1.0f);
  vz::ui::GUIStyle bar;
  bar.backgroundColor = vz::Color(0.85f, 0.18f, 0.15f, 0.95f * alpha);
  bar.cornerRadius = 6 * sy;
  if (fill > 0) vz::ui::GUI::Box(R(842, 60, 396 * fill, 18), "", &bar);
  vz::ui::GUIStyle label;
  label.fontSize = int(24 * sy);
  label.bold = true;
  label.alignment = vz::ui::TextAnchor::MiddleCenter;
  label.textColor = vz::Color(1, 1, 1, alpha);
  vz::ui::GUI::Label(R(830, 26, 420, 34),
                     targetName + "  " + std::to_string(targetHealth) + "/" + std::to_string(targetMaxHealth), &label);
}

VZ_REFLECT(EnemyHealthBarC) {
  VZ_FIELD(showTime);
  VZ_FIELD(targetName);
  VZ_FIELD(targetHealth);
  VZ_FIELD(targetMaxHealth);
  VZ_FIELD(remaining);
  t.Op("Hide", &EnemyHealthBarC::Hide);
}
