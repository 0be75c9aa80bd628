// The animation helper: motor state to animation parameters or legacy cross-fades, and moves by name.
#include "engine/kits/PlayerAnimationC.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Carries the motor's state to an Animator as parameters, or to a legacy Animation as cross-fades
// between clips. Parts left unset are looked up, the legacy one only when there is no Animator,
// and the Animator wins wherever both are set. A named move on the legacy path holds back Update's
// clip choice until its time runs out.
void PlayerAnimationC::FindParts() {
  if (!motor) motor = GetComponent<CharacterMotorC>();
  if (!animator) animator = GetComponentInChildren<Animator>(true);
  if (!animator && !legacy) legacy = GetComponentInChildren<Animation>(true);
}

void PlayerAnimationC::Start() {
  FindParts();
  // Jumps counted before the start are not taken for a new one.
  if (motor) seenJumps_ = motor->jumps;
}

void PlayerAnimationC::AttackAnimation(std::string name) {
  FindParts();
  jumping = false;
  if (name.empty()) return;
  if (animator) {
    animator->Play(name);
  } else if (legacy) {
    if (legacy->Play(name)) {
      legacyPlaying_ = name;
      // A 1.2 second clip at speed 1.5 holds for 0.8 seconds; the 0.01 floor keeps a zero speed
      // from dividing by zero.
      if (anim::ClipState* s = legacy->State(name)) oneShotLeft_ = s->length() / std::max(0.01f, s->speed);
    }
  }
}

void PlayerAnimationC::SetRun(bool on) {
  FindParts();
  if (animator) animator->SetBool(runParameter, on);
}

void PlayerAnimationC::Update() {
  if (!drive || !motor) return;
  bool moving = motor->moving();
  bool run = moving && motor->running();
  float speed = motor->speed();
  // Comparing counts catches even a jump that is over before this update.
  bool jumped = motor->jumps != seenJumps_;
  seenJumps_ = motor->jumps;
  if (jumped) jumping = true;
  if (!motor->jumping) jumping = false;
  if (animator) {
    animator->SetBool(runParameter, run);
    animator->SetFloat(speedParameter, speed);
    if (jumped) animator->SetTrigger(jumpTrigger);
    return;
  }
  if (!legacy) return;
  oneShotLeft_ -= Time::deltaTime;
  // A new jump cuts a move short.
  if (oneShotLeft_ > 0 && !jumped) return;
  const std::string& want = jumping ? jumpClip : run ? runClip : moving ? walkClip : idleClip;
  // After a move, `legacyPlaying_` holds its name, so the wanted clip differs and fades back in.
  if (want != legacyPlaying_ && !want.empty()) {
    legacy->CrossFade(want, 0.2f);
    legacyPlaying_ = want;
  }
}

VZ_REFLECT(PlayerAnimationC) {
  VZ_FIELD(animator);
  VZ_FIELD(legacy);
  VZ_FIELD(motor);
  VZ_FIELD(runParameter);
  VZ_FIELD(speedParameter);
  VZ_FIELD(jumpTrigger);
  VZ_FIELD(idleClip);
  VZ_FIELD(walkClip);
  VZ_FIELD(runClip);
  VZ_FIELD(jumpClip);
  VZ_FIELD(jumping);
  VZ_FIELD(drive);
  t.Op("AttackAnimation", &PlayerAnimationC::AttackAnimation);
  t.Op("SetRun", &PlayerAnimationC::SetRun);
  t.Op("StopRun", &PlayerAnimationC::StopRun);
}

}  // namespace vz
