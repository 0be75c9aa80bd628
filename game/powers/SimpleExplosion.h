// The hammer's shock wave: pushes every rigid body within its radius away from the hero.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class SimpleExplosion : public vz::Component {
 public:
  float radius = 5;
  float power = 10;                     // a force over one physics step, not an impulse
  vz::Ref<vz::GameObject> deathEffect;  // template, optional
  vz::Asset<vz::AudioClip> effectSound;

  static constexpr float kUpwardsModifier = 3;

  // The bodies pushed by the last launch.
  int lastPushed = 0;

  void launchExplosion();
};
