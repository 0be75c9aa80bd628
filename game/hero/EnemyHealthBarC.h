// The hero's display of the enemy it last hit: name and a health bar at the top of the screen for a few seconds.
#pragma once
#include <string>

#include "engine/core/World.h"

class EnemyHealthBarC : public vz::Component {
 public:
  float showTime = 3.0f;  // seconds after the last hit
  std::string targetName;
  int targetHealth = 0, targetMaxHealth = 0;

  // Told by the hero's damage objects after each hit.
  void ShowTarget(const std::string& name, int health, int maxHealth);
  bool showing() const { return left_ > 0; }

  void Update() override;
  void OnGUI() override;

 private:
  float left_ = 0;
};
