// The damage object of every hit: fixed by its attacker, applied to the first suitable character it touches.
#pragma once
#include <string>

#include "engine/core/World.h"

class BulletStatusC : public vz::Component {
 public:
  int damage = 10, damageMax = 20;  // bounds of the random base damage
  int playerAttack = 0;
  int totalDamage = 0;
  int variance = 15;  // percent
  std::string shooterTag = "Player";
  vz::Ref<vz::GameObject> shooter;
  vz::Ref<vz::GameObject> Popup;      // template of the floating damage number
  vz::Ref<vz::GameObject> hitEffect;  // template; may be unset
  bool flinch = false;
  bool penetrate = false;
  bool hitStop = false;  // a landed hero blow holds time still for a moment (melee, not thrown things)
  int AttackType = 0;    // 0 physical, 1 magic
  int element = 0;

  // Fixes the hit: called by whoever creates the object, right after creating it.
  void Setting(int atk, int matk, const std::string& tag, vz::GameObject* shooterObject);
  // A collider's object entered the damage object's zone; true when the hit was taken.
  bool Contact(vz::GameObject* other);
  void OnTriggerEnter(vz::Collider& other) override;

  // Whether a hit of `tag` may hurt an object tagged `targetTag`.
  static bool Opposes(const std::string& tag, const std::string& targetTag);

 private:
  bool spent_ = false;  // a non-penetrating object hits once, even when several colliders enter in one step
};
