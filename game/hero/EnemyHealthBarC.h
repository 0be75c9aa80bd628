// The hero's display of the enemy it last hit: name and a health bar at the top of the screen for a few seconds.
#pragma once
#include <string>

#include "engine/core/World.h"

class EnemyHealthBarC : public vz::Component {
 public:
  float showTime = 3.0f;  // seconds after the last hit
  std::string targetName;
  int targetHealth = 0, targetMaxHealth = 0;
  float remaining = 0;  // seconds the bar still shows

  // Told by the hero's damage objects after each hit.
  void ShowTarget(const std::string& name, int health, int maxHealth);
  bool showing() const { return remaining > 0; }
  // Gone at once, with the rest of the HUD (the mission's celebration).
  void Hide() { remaining = 0; }

  void Update() override;
  void OnGUI() override;
};
