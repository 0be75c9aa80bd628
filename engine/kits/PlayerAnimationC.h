// The character-action kit's animation helper: drives a character's locomotion animation from its motor
// ("run", "speed", the "jump" trigger) and plays one-shot moves by name (the attack-animation operation).
#pragma once
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/kits/CharacterMotorC.h"

namespace vz {

class PlayerAnimationC : public Component {
 public:
  Ref<Animator> animator;      // the state machine; found on the object or below it when unset
  Ref<Animation> legacy;       // legacy clips, used when there is no state machine
  Ref<CharacterMotorC> motor;  // the object's motor when unset
  std::string runParameter = "run";
  std::string speedParameter = "speed";
  std::string jumpTrigger = "jump";
  std::string idleClip = "idle", walkClip = "walk", runClip = "run", jumpClip = "jump";
  bool jumping = false;  // a jump animation plays; an attack animation clears it
  bool drive = true;     // while false, locomotion parameters are left alone

  // Plays a move by its state (or clip) name at once.
  void AttackAnimation(std::string name);
  void SetRun(bool on);
  void StopRun() { SetRun(false); }

  void Start() override;
  void Update() override;

 private:
  int seenJumps_ = 0;
  std::string legacyPlaying_;
  float oneShotLeft_ = 0;  // legacy: seconds a one-shot move keeps locomotion from cross-fading over it
  void FindParts();
};

}  // namespace vz
