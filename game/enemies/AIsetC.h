// The street enemies' combat AI: finds the nearest target, walks up to it, attacks in a wind-up / hit /
// recovery loop, flinches when hit, gives up and heals when the target gets away, or runs away instead.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class StatusC;
namespace vz {
class CharacterController;
}

// Moving 0, Pausing 1, Idle 2, Patrol 3 (the creatures' list; no one patrols yet).
enum class AIState { Moving = 0, Pausing = 1, Idle = 2, Patrol = 3 };

class AIsetC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> mainModel;
  vz::Ref<vz::Transform> followTarget;
  float approachDistance = 2;
  float detectRange = 15;
  float lostSight = 100;
  // Idle further than this from its target, the pose is worked out every fourth frame only (a
  // standing figure far down the street looks the same), and not at all while the player's camera
  // cannot see it; 0 animates every frame.
  float farAnimation = 40;
  float speed = 4;
  bool useMecanim = true;
  vz::Ref<vz::Animator> animator;
  vz::Asset<vz::anim::Clip> movingAnimation, idleAnimation, attackAnimation, hurtAnimation;
  bool flinch = false;
  bool fleeModeOn = false;
  bool stability = false;
  bool freeze = false;
  vz::Ref<vz::GameObject> bulletPrefab;
  vz::Ref<vz::Transform> attackPoint;
  float attackCast = 0.3f;
  float attackDelay = 2.5f;
  AIState followState = AIState::Idle;
  float distance = 0;
  int atk = 0, matk = 0;
  vz::Vec3 knock{0, 0, 0};
  bool cancelAttack = false, attacking = false, castSkill = false;
  std::vector<vz::Ref<vz::GameObject>> gos;
  vz::Asset<vz::AudioClip> attackVoice, hurtVoice;
  float gravity = 24;  // the controller falls off kerbs and steps instead of floating
  // Shown over the head from the start of a blow's wind-up until the blow (or its cancel), so the player
  // sees it coming and can dodge or strike first.
  vz::Ref<vz::GameObject> windUpMarker;
  // Each blow taken turns the model's body this colour for hurtFlashTime seconds.
  vz::Color hurtColor{1, 1, 1, 1};
  float hurtFlashTime = 0.12f;
  // A gang surrounds its target instead of queueing behind one another: each enemy going for a
  // target takes one of `ringPlaces` places round it at striking distance (evenly spread, the free one
  // nearest its own side), circles to it, and strikes from there. One with no place free holds a
  // place further out, at `holdDistance`, facing the target, and steps in when a place frees. Off, it
  // walks straight at the target.
  bool surround = false;
  int ringPlaces = 6;
  float holdDistance = 4.5f;
  int place = -1;  // held: 0 .. ringPlaces-1 at striking distance, from ringPlaces on further out; -1 none

  // The angle round the target (radians, 0 along +x, towards +z) and the distance of a place.
  float PlaceAngle(int p) const;
  float PlaceDistance(int p) const;
  // Where it stands once at its place; its own position when it holds none.
  vz::Vec3 PlacePoint() const;
  // Takes (or keeps) a place round the current target; gives it up when it has none to go for.
  void TakePlace();
  void LeavePlace();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const vz::Collision& c) override;
  void OnControllerColliderHit(const vz::ControllerColliderHit& hit) override;
  void OnTriggerEnter(vz::Collider& other) override;

  void Flinch(vz::Vec3 direction);
  // An enemy skill of the content: wind-up `castTime`, then `skill` at the attack point, then `delay`.
  void ActivateSkill(vz::GameObject* skill, float castTime, float delay, std::string anim, float dist);
  void FindClosest();
  // Something touched the enemy; an object tagged "Bullet" kills it on the spot.
  void Touched(vz::GameObject* other);

  vz::Coroutine Attack();
  vz::Coroutine SkillSequence(vz::Ref<vz::GameObject> skill, float castTime, float delay, std::string anim);
  vz::Coroutine KnockBack();
  void CheckDistance();

  // The radius the target search uses now.
  float searchRadius() const;
  bool hurt() const;
  StatusC* status() const;

 private:
  float fall_ = 0;
  uint64_t restingAt_ = 0;  // transform version when last found standing still on the ground
  int hurtSent_ = -1;       // the "hurt" value last given to the state machine
  mutable vz::Ref<StatusC> status_;
  vz::Ref<vz::CharacterController> controller_;  // found once: a crowd moves every frame
  bool Walk(const vz::Vec3& horizontal);
  bool thinned_ = false;  // the animator is off and stepped here, every fourth frame
  int thinFrame_ = 0;
  float thinTime_ = 0;
  float flashLeft_ = 0;
  vz::Color bodyColor_{0, 0, 0, 0};  // the body's own colour while a flash shows
  void Flash();
  void EndFlash();
  void ShowWindUp(bool on);
  void Think();
  void ThinAnimation(bool far);
  bool readySent_ = false;
  std::vector<vz::GameObject*> found_;  // reused by the search, no allocation per frame
  vz::Vec3 Flat(const vz::Vec3& p) const;
  void FaceTarget();
  void EnemyRunAway();
  void SwitchToMoving();
  void ShowIdle();
  void ShowRunning();
  void PlayAnim(const std::string& name);
  void PlayVoice(const vz::Asset<vz::AudioClip>& clip);
  void MoveBy(vz::Vec3 horizontal);
  void Search();
  // The walk of a surrounding enemy to its place this frame; false when it stands there already.
  bool WalkToPlace();
  vz::Ref<vz::Transform> placeTarget_;  // whose ring the place is in
  bool runSent_ = false;                // "run" as last told while surrounding
};
