// The hammer's power move: a ground strike with a delayed shock wave and lightning.
#pragma once
#include "engine/anim/AnimationAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace vz {
class Animator;
namespace ui {
class Canvas;
}
}  // namespace vz

class ThorPower : public vz::Component {
 public:
  vz::Ref<vz::Transform> particlePoint;
  vz::Ref<vz::GameObject> particle, thunderParticle;  // templates; a damage object on them hits too
  vz::Asset<vz::anim::Clip> powerAnim;                // its name is the state played
  vz::Ref<vz::ui::Canvas> controls;
  vz::Ref<vz::Animator> anim;  // given by PlayerAbilities
  vz::Asset<vz::AudioClip> audio1;
  bool allowAttack = true;

  static constexpr float kThunderDelay = 1.2f, kStrikeDelay = 1.4f, kRecover = 1.4f;

  void Update() override;
  void OnDisable() override;

 private:
  vz::Coroutine Strike();
};
