// The hero's input component: stamina, the trigger zones the hero walks into, and its short sequences
// (home sleep, eating, dodge roll, sprint drain, jump window), with the controls that reach them.
#pragma once
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Image.h"
#include "game/base/Link.h"

class MissionEvents;
class StatusC;
namespace vz {
class CharacterMotorC;
}

// The dodge roll's settings.
struct DodgeSetting {
  bool canDodgeRoll = true;
  int staminaUse = 25;
  vz::Asset<vz::anim::Clip> dodgeForward, dodgeLeft, dodgeRight, dodgeBack;
};

class PlayerInputControllerC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> mainModel;
  bool showHomePopUp = false;
  bool sprint = false;
  bool recover = false;
  float staminaRecover = 1.4f;
  float useStamina = 0.04f;
  bool dodging = false;
  vz::Ref<vz::GameObject> chosenFood;
  bool alwJump = false;
  bool startedWalking = false;
  vz::Ref<vz::ui::Image> HomePopUp;
  vz::Ref<vz::Component> questM;  // the mission flow (MissionEvents)
  std::string EatingAnim = "Enter Anim Name";
  float maxStamina = 1;
  float stamina = 1;
  float recoverStamina = 0;
  vz::Ref<vz::Component> daynight;
  bool tutorial = true;
  int tutorialprogress = 0;
  bool useMecanim = true;
  DodgeSetting dodgeRollSetting;
  vz::Ref<vz::CharacterMotorC> motor;
  vz::Ref<vz::GameObject> controller;  // the object whose character controller answers the grounded test
  bool eats = false;

  // ---- the controls that reach the sequences ----
  std::string rollButton = "Roll";       // virtual button of the roll; Left Shift on a keyboard
  vz::KeyCode eatKey = vz::KeyCode::E;   // the eat button's key on a keyboard
  float rollSpeed = 8.0f;                // m/s the roll carries the hero
  float sprintResume = 20;               // stamina needed to run again after running out
  float recoverStep = 0.03f;             // seconds between recovery steps once recovery runs
  vz::Ref<vz::GameObject> rollControls;  // the roll button; shown while the play controls are

  void Start() override;
  void Update() override;
  void OnTriggerEnter(vz::Collider& other) override;
  void OnTriggerExit(vz::Collider& other) override;

  // A collider's object entered / left the hero's trigger.
  void TriggerEntered(vz::GameObject* other);
  void TriggerLeft(vz::GameObject* other);

  void Sleep();
  vz::Coroutine SleepSequence(bool childSleep, int child);
  vz::Coroutine Eating();
  vz::Coroutine JumpWindow();
  vz::Coroutine SprintDrain();
  void RecoverStaminaStep();
  vz::Coroutine DodgeRoll(std::string clip);

  // Controls: eat the chosen food now (the eat button), roll towards the stick (or forward).
  void Eat();
  void RequestRoll();

  StatusC* status() const;
  bool inFoodZone() const { return inFood_ > 0; }
  bool eating() const { return eating_; }

 private:
  MissionEvents* Quest();
  // The form switcher on that object: the component that takes the operation.
  vz::Component* Transformation(vz::GameObject* on, const glink::Op& op) const;
  vz::GameObject* GameManager() const;
  void PlayClip(const std::string& clip, int layer);
  void RemoveMarker(vz::GameObject* go);
  void ShowHomePopUp(bool show);
  void Controls();
  std::string RollClip(const vz::Vec3& worldDir) const;

  vz::Ref<vz::GameObject> gameManager_;
  int inFood_ = 0;
  bool eating_ = false;
  bool draining_ = false;
  bool sleeping_ = false;
  bool rollKnown_ = false;  // the roll button is known to the input from the second frame on
  float recoveryWait_ = 0;  // seconds before recovery steps begin again
  float stepClock_ = 0;
  int seenJumps_ = 0;
  float lastEatProgress_ = 1;
  vz::Vec3 rollDir_{0, 0, 1};
};
