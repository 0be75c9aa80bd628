// A skittish creature of the park and the streets: runs off for a few seconds when the hero or an
// enemy comes near (further once it has been hurt), then turns back and settles again.
#pragma once
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "game/enemies/AIsetC.h"

class StatusC;

class WeakAI : public vz::Component {
 public:
  vz::Ref<vz::GameObject> mainModel;  // turned and animated; the creature itself when unset
  vz::Ref<vz::Transform> followTarget;
  vz::Vec3 runDirection{0, 0, 0};  // in the creature's own frame (content sets it; zero stands still)
  int angle = 180;                 // degrees the model turns for a run, and back after it
  float detectRange = 15;
  float lostSight = 100;
  float speed = 4;
  int turnDelay = 4;  // seconds one run lasts
  bool allowTurn = false;
  bool useMecanim = false;
  vz::Ref<vz::Animator> animator;
  vz::Asset<vz::anim::Clip> movingAnimation, idleAnimation, attackAnimation, hurtAnimation;
  bool flinch = false;
  bool stability = false;
  bool freeze = false;
  vz::Ref<vz::Transform> attackPoint;
  bool RunningInRange = false;
  AIState followState = AIState::Idle;
  float distance = 0;
  int atk = 0, matk = 0;
  vz::Vec3 knock{0, 0, 0};
  vz::Asset<vz::AudioClip> hurtVoice;
  float gravity = 24;  // the controller keeps to the ground off a kerb

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void Flinch(vz::Vec3 direction);
  vz::Coroutine Run();
  vz::Coroutine KnockBack();

  float searchRadius() const;
  bool hurt() const;
  // Runs under way (each turned the model by its own angle).
  int runs() const { return runs_; }

 private:
  StatusC* status() const;
  void Search();
  void MoveBy(vz::Vec3 horizontal);
  void Turn(float degrees);
  void CrossFade(const vz::Asset<vz::anim::Clip>& clip);
  mutable vz::Ref<StatusC> status_;
  std::vector<vz::GameObject*> found_;
  float fall_ = 0;
  int runs_ = 0;
  int turned_ = 0;  // degrees the runs under way have added to the model's heading
};
