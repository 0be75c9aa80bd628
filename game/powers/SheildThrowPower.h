// The shield's power move: the shield thrown as a damaging projectile, then back in the hand.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace vz {
class Animator;
}
class PlayerAbilities;
class dogsactive;

class SheildThrowPower : public vz::Component {
 public:
  vz::Ref<PlayerAbilities> playerAbility;
  vz::Ref<vz::GameObject> shieldPrefab;
  vz::Asset<vz::AudioClip> shieldSound;
  vz::Ref<vz::GameObject> currentShield;
  bool allowShoot = true;
  vz::Ref<dogsactive> dogsActiveScript;
  vz::Ref<vz::Animator> anim;
  vz::Ref<vz::Transform> attackPoint;
  int str = 0, matk = 0;
  vz::Ref<vz::GameObject> bulletShootout;

  static constexpr float kWindUp = 1.0f, kRecover = 0.7f;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool started_ = false;
  vz::Coroutine Throw();
  void Joystick(bool on);
};
