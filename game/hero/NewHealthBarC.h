// The hero's health, power and stamina fills, the potion pick-up and healing.
//
// Content: on the hero object; `health`, `power`, `stamina` are filled interface images.
#pragma once
#include "engine/core/World.h"
#include "engine/ui/Image.h"

class StatusC;

class NewHealthBarC : public vz::Component {
 public:
  vz::Ref<vz::ui::Image> health;
  vz::Ref<vz::ui::Image> power;
  vz::Ref<vz::ui::Image> stamina;
  vz::Ref<vz::GameObject> player;  // the object tagged "Player" when unset

  // Heals by amount, never above the hero's maximum health.
  void increaseHealth(int amount);

  // The health fill for a health value: health / 200, empty below 0.08.
  static float HealthFill(int health);

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(vz::Collider& other) override;
  // A collider's object entered the hero's trigger (the physics callback's body; tests call it too).
  void Entered(vz::GameObject* other);

 private:
  StatusC* status() const;
};
