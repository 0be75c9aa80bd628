// The web's power move: a web projectile, at most once per fire interval.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace vz {
class Animator;
}

class SpiderPower : public vz::Component {
 public:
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

  // One shot when the interval allows; shared with the sword's projectile. True when it fired.
  static bool Shoot(vz::Component& self, const vz::GameObject* prefab, const vz::Asset<vz::AudioClip>& sound, vz::Animator* anim,
                    vz::Transform* at, float fireRate, float& nextFire, int& str, int& matk, vz::Ref<vz::GameObject>& last);

 private:
  bool started_ = false;
};
