// The sword's power: the special-skill button becomes the attack button; the J key also shoots a
// projectile at most once per fire interval.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace vz {
class Animator;
}

class swordattck : public vz::Component {
 public:
  vz::Ref<vz::GameObject> specialbutton;  // carries the on-screen TouchButton
  vz::Ref<vz::GameObject> webPrefab;
  vz::Asset<vz::AudioClip> webSound;
  vz::Ref<vz::Animator> anim;
  vz::Ref<vz::Transform> attackPoint;
  float fireRate = 1;
  float nextFire = 0;
  int str = 0, matk = 0;
  vz::Ref<vz::GameObject> bulletShootout;

  void OnEnable() override;
  void Update() override;

 private:
  bool started_ = false;
};
