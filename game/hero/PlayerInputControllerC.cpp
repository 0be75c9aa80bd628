// The hero's input component: trigger-zone reactions, stamina, and the roll, sprint, jump, eat and sleep sequences.
#include "game/hero/PlayerInputControllerC.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/PlayerAnimationC.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/StatusC.h"
#include "game/base/Manager.h"
#include "game/base/MissionEvents.h"
#include "game/base/MissionTable.h"
#include "game/base/EngineLinks.h"
#include "game/hero/HeroLinks.h"
#include "game/vehicles/VehicleLinks.h"
#include "game/world/WorldLinks.h"

using vz::Time;

// Runs the hero's controls. Start finds the helpers, Update decides whether the frame counts and
// hands it to Controls, which deals with rolls, sprinting, stamina and eating. The trigger
// callbacks pass zones on to the mission controller, the pop-up and the vehicle links. Longer
// actions are coroutines, and flags such as dodging, sleeping_, eating_ and draining_ tell the
// rest that one is running and keep a second from being started. Roll, sprint and recovery all
// draw on the same stamina.
StatusC* PlayerInputControllerC::status() const { return GetComponent<StatusC>(); }

// Looks the controller up on demand and keeps it in questM, so one that appears after Start is
// still found. The result can be null, and callers test for that.
MissionEvents* PlayerInputControllerC::Quest() {
  if (!questM)
    if (MissionEvents* events = MissionEvents::Find()) questM = events->Controller();
  return MissionEvents::Of(questM.get());
}

// The object that Start took from Manager comes first, then the one carrying questM; null when
// neither is known.
vz::GameObject* PlayerInputControllerC::GameManager() const {
  if (gameManager_) return gameManager_.get();
  return questM ? questM->gameObject() : nullptr;
}

// Picks the component by the operation it offers. The log key holds the operation's name, so each
// missing operation is reported once.
vz::Component* PlayerInputControllerC::Transformation(vz::GameObject* on, const glink::Op& op) const {
  vz::Component* t = op.AnyWith(on);
  if (!t)
    vz::LogOnce(vz::Str("PIC.noTranformation.", op.name), "No Tranformation with ", op.name, " on the game manager: skipped");
  return t;
}

void PlayerInputControllerC::Start() {
  if (auto* m = GetComponent<Manager>()) gameManager_ = m->GameManagerObject();
  tutorial = false;
  eats = false;
  motor = GetComponent<vz::CharacterMotorC>();
  controller = gameObject();
  stamina = maxStamina;
  StatusC* st = status();
  // A model set in the content wins over the one StatusC names.
  if (!mainModel && st) mainModel = st->mainModel;
  if (auto* atk = GetComponent<AttackTriggerC>()) useMecanim = atk->useMecanim;
  daynight = worldlinks::DayNight.InScene();
  Quest();
  if (HomePopUp) HomePopUp->gameObject()->SetActive(false);
  // Jumps and eat progress up to now count as already seen, so Controls reacts only to later
  // changes. The progress needs questM, which the Quest() call above fills.
  if (motor) seenJumps_ = motor->jumps;
  if (MissionEvents* q = MissionEvents::Of(questM.get())) lastEatProgress_ = q->EatProgress();
  // The roll is a button of its own: made known to the input, it reads as up until first pressed.
  vz::Input::QueueButton(rollButton, false, vz::InputSource::Screen);
}

// ---------------------------------------------------------------------------------------------
// Each frame
// ---------------------------------------------------------------------------------------------

void PlayerInputControllerC::Update() {
  StatusC* st = status();
  if (rollControls) {
    // The roll button comes and goes with the mission controller's play buttons.
    MissionEvents* q = MissionEvents::Of(questM.get());
    // Hidden once the hero is dead; without a mission controller the button stays on show.
    bool show = !(st && st->dead) && (!q || q->PlayControlsShown());
    if (rollControls->activeSelf() != show) rollControls->SetActive(show);
  }
  // The direction is cleared because the motor would otherwise keep the last one. Controls is
  // skipped as well, so stamina neither drains by a new sprint nor recovers while frozen.
  if (st && st->freeze) {
    if (motor) motor->inputMoveDirection = vz::Vec3(0);
    return;
  }
  // startedWalking makes this happen once per landing: JumpWindow clears it at each jump, and the
  // next grounded frame plays idle again.
  if (Time::timeScale != 0 && vz::kits::Grounded(controller ? controller.get() : gameObject()) && !startedWalking) {
    vz::GameObject* model = mainModel ? mainModel.get() : gameObject();
    if (auto* a = model->GetComponentInChildren<vz::Animator>(true)) a->Play("idle");
    startedWalking = true;
  }
  if (Time::timeScale != 0) Controls();
}

// The world direction is turned into the hero's own axes and the larger one decides. Local (-0.9,
// 0, 0.4) gives the left clip; on a tie, forward or back wins. A direction without a clip uses the
// forward one, and without that the name "roll".
std::string PlayerInputControllerC::RollClip(const vz::Vec3& worldDir) const {
  vz::Vec3 local = transform()->InverseTransformDirection(worldDir);
  const DodgeSetting& d = dodgeRollSetting;
  const vz::Asset<vz::anim::Clip>* pick = &d.dodgeForward;
  if (std::abs(local.x) > std::abs(local.z)) pick = local.x < 0 ? &d.dodgeLeft : &d.dodgeRight;
  else if (local.z < 0) pick = &d.dodgeBack;
  if (pick->name.empty()) pick = &d.dodgeForward;
  return pick->name.empty() ? std::string("roll") : pick->name;
}

// Checks everything before the coroutine starts, since DodgeRoll itself checks nothing. Stamina
// must cover the whole staminaUse: with a cost of 25, a hero at 24 does not roll.
void PlayerInputControllerC::RequestRoll() {
  StatusC* st = status();
  // Refused rather than queued: a roll the player cannot pay for does not come a frame later.
  if (!dodgeRollSetting.canDodgeRoll || dodging || sleeping_ || stamina < float(dodgeRollSetting.staminaUse)) return;
  if ((st && (st->freeze || st->dead)) || (motor && !motor->canControl)) return;
  vz::Vec3 dir = motor ? motor->inputMoveDirection : vz::Vec3(0);
  dir.y = 0;
  // Input shorter than 0.1 (0.01 squared) counts as standing, and the hero rolls the way it faces.
  // That direction may tilt, so its height is removed again before it is normalised; otherwise the
  // roll would leave the horizontal.
  if (glm::dot(dir, dir) < 0.01f) dir = transform()->forward();
  dir.y = 0;
  rollDir_ = vz::Normalized(dir);
  StartCoroutine(DodgeRoll(RollClip(rollDir_)), "DodgeRoll");
}

void PlayerInputControllerC::Controls() {
  float dt = Time::deltaTime;
  // The motor's jump count is watched rather than a button, so a jump counts whatever caused it.
  if (motor && motor->jumps != seenJumps_) {
    seenJumps_ = motor->jumps;
    // The earlier window is stopped first, or its end would clear alwJump in the middle of the new
    // one.
    StopCoroutine("JumpWindow");
    StartCoroutine(JumpWindow(), "JumpWindow");
  }
  // The roll button is ignored on the first pass, as Start has only just queued it; left Shift
  // works from the first pass.
  if ((rollKnown_ && vz::Input::GetButtonDown(rollButton)) || vz::Input::GetKeyDown(vz::KeyCode::LeftShift)) RequestRoll();
  rollKnown_ = true;
  // DodgeRoll takes control from the motor, so the roll's movement is made here, scaled by dt to
  // keep its speed the same at any frame rate.
  if (dodging) vz::kits::Move(gameObject(), rollDir_ * rollSpeed * dt);

  // Running drains stamina; out of it the hero walks until some has come back.
  bool running = motor && motor->canControl && motor->running() && motor->moving() && !dodging;
  if (motor) {
    // Between 0 and sprintResume allowRun stays as it was, so a tired hero does not flicker
    // between walk and run. The smaller of sprintResume and maxStamina is used because a threshold
    // above the maximum could never be reached.
    if (stamina <= 0) motor->allowRun = false;
    else if (stamina >= std::min(sprintResume, maxStamina)) motor->allowRun = true;
  }
  sprint = running && stamina > 0;
  if (sprint) {
    // Set anew on each sprinting frame, so the wait before recovery counts from the last of them.
    recoveryWait_ = staminaRecover;
    if (!draining_) StartCoroutine(SprintDrain(), "SprintDrain");
  } else if (!dodging && stamina < maxStamina) {
    if (recoveryWait_ > 0) {
      recoveryWait_ -= dt;
      stepClock_ = 0;
    } else {
      stepClock_ += dt;
      // A long frame can owe several steps, and the remainder carries over. With a recoverStep of
      // 0.05, a clock at 0.12 gives two points and keeps 0.02.
      while (stepClock_ >= recoverStep && stamina < maxStamina) {
        stepClock_ -= recoverStep;
        RecoverStaminaStep();
      }
    }
  }

  // A press of the eat button empties its bar a step; standing in a food zone, that starts eating.
  if (MissionEvents* q = MissionEvents::Of(questM.get())) {
    // On a keyboard the eat button has a key while it shows.
    if (vz::Input::GetKeyDown(eatKey) && q->EatButtonShown()) q->EatPressed();
    // A change in the progress is what counts as a press, whether it came from the key or the
    // screen. The last value is stored outside food zones too, so an earlier press cannot start a
    // meal on entering one.
    if (q->EatProgress() != lastEatProgress_ && inFoodZone() && chosenFood) Eat();
    lastEatProgress_ = q->EatProgress();
  }
}

// ---------------------------------------------------------------------------------------------
// Trigger zones
// ---------------------------------------------------------------------------------------------

void PlayerInputControllerC::RemoveMarker(vz::GameObject* go) {
  if (vz::Component* item = enginelinks::MinimapItem_DestroyItem.AnyWith(go))
    enginelinks::MinimapItem_DestroyItem.Call(item, vz::Arg::Bool(true));
}

// The tests are separate, not a chain: one object can match by name and again by tag, and each
// match takes effect.
void PlayerInputControllerC::TriggerEntered(vz::GameObject* other) {
  if (!other) return;
  MissionEvents* q = Quest();
  const std::string& name = other->name;
  if (name == "HomeCollider") ShowHomePopUp(true);
  if (name == "WaterCollide") {
    // Water kills the hero the mission controller calls active; this object's own status is used
    // only when that gives none.
    vz::GameObject* hero = q ? q->ActiveHero() : nullptr;
    StatusC* st = hero ? hero->GetComponent<StatusC>() : nullptr;
    if (!st) st = status();
    if (st) st->Death();
  }
  if (name == "Meat" || name == "Meat(Clone)") {
    // The collection mission takes the meat over; any other time it is just eaten up.
    if (!q || !q->MeatPickedUp(other)) vz::Destroy(other);
  }
  if (other->CompareTag("Trigger")) {
    // Switched off before the controller is told, so the same zone is not entered twice.
    other->SetActive(false);
    if (q) q->DestinationEntered();
    else vz::LogOnce("PIC.noDestinations", "No PointsAndDestinations in the scene: destination zone skipped");
  }
  if (name == "WalkToFly")
    if (vz::Component* t = Transformation(q ? q->Controller()->gameObject() : nullptr, vehiclelinks::Tranformation_flySetting))
      vehiclelinks::Tranformation_flySetting.Call(t);
  if (name == "Destination") RemoveMarker(other);
  if (other->CompareTag("Food")) {
    if (q) q->ShowEat();
    chosenFood = other;
    // A count rather than a flag, because food zones may overlap; the latest one entered is the
    // one eaten.
    inFood_ += 1;
  }
  if (other->CompareTag("Vehicle"))
    if (vz::Component* t = Transformation(GameManager(), vehiclelinks::Tranformation_showDriveButton))
      vehiclelinks::Tranformation_showDriveButton.Call(t, vz::Arg::Object(other));
}

void PlayerInputControllerC::TriggerLeft(vz::GameObject* other) {
  if (!other) return;
  if (other->name == "HomeCollider") ShowHomePopUp(false);
  if (other->CompareTag("Vehicle"))
    if (vz::Component* t = Transformation(GameManager(), vehiclelinks::Tranformation_hideDriveButton))
      vehiclelinks::Tranformation_hideDriveButton.Call(t);
  if (other->CompareTag("Food")) {
    if (MissionEvents* q = Quest()) q->HideEat();
    // Eating sets the count to 0, so an exit that arrives afterwards must not take it to -1.
    inFood_ = std::max(0, inFood_ - 1);
  }
}

void PlayerInputControllerC::OnTriggerEnter(vz::Collider& other) { TriggerEntered(vz::kits::ObjectOf(other)); }
void PlayerInputControllerC::OnTriggerExit(vz::Collider& other) { TriggerLeft(vz::kits::ObjectOf(other)); }

// ---------------------------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------------------------

void PlayerInputControllerC::ShowHomePopUp(bool show) {
  showHomePopUp = show;
  // The flag alone would leave the home's buttons out of reach: the pop-up shows while at home.
  if (HomePopUp) HomePopUp->gameObject()->SetActive(show);
}

// The pop-up closes even if a sleep is already running; only the sequence is kept from starting
// twice.
void PlayerInputControllerC::Sleep() {
  ShowHomePopUp(false);
  if (sleeping_) return;
  bool child = vz::PrefStore::GetInt("Quest", 0) == missiontable::kChildSleepMission;
  StartCoroutine(SleepSequence(child, 1), "Sleep");
}

// The child's sleep takes the controls, lasts 5 seconds and is reported to the mission before day
// starts; the ordinary one lasts 3. RequestRoll refuses while sleeping_ is set.
vz::Coroutine PlayerInputControllerC::SleepSequence(bool childSleep, int child) {
  sleeping_ = true;
  if (daynight) worldlinks::DayNight_startNight.Call(daynight.get());
  else vz::LogOnce("PIC.noDayNight", "No DayNight in the scene: the sleep keeps the light");
  if (childSleep) {
    if (motor) motor->canControl = false;
    co_await vz::Wait{5.0f};
    if (MissionEvents* q = Quest()) q->ChildSlept(child);
    if (daynight) worldlinks::DayNight_startDay.Call(daynight.get());
  } else {
    co_await vz::Wait{3.0f};
    if (daynight) worldlinks::DayNight_startDay.Call(daynight.get());
  }
  sleeping_ = false;
}

// With useMecanim the PlayerAnimationC helper is preferred to the Animator, and layer is ignored.
// Only the legacy Animation uses layer, which is set before Play so that the clip starts on it.
void PlayerInputControllerC::PlayClip(const std::string& clip, int layer) {
  if (clip.empty()) return;
  vz::GameObject* model = mainModel ? mainModel.get() : gameObject();
  if (useMecanim) {
    if (auto* helper = GetComponent<vz::PlayerAnimationC>()) helper->AttackAnimation(clip);
    else if (auto* a = model->GetComponentInChildren<vz::Animator>(true)) a->Play(clip);
    return;
  }
  if (auto* legacy = model->GetComponentInChildren<vz::Animation>(true)) {
    if (vz::anim::ClipState* s = legacy->State(clip)) s->layer = layer;
    legacy->Play(clip);
  }
}

void PlayerInputControllerC::Eat() {
  if (eating_ || !chosenFood) return;
  StartCoroutine(Eating(), "Eating");
}

// Lasts a second, then removes the food and heals 40. The healing comes even if the food has
// vanished in the meantime.
vz::Coroutine PlayerInputControllerC::Eating() {
  eating_ = true;
  PlayClip(EatingAnim, 1);
  co_await vz::Wait{1.0f};
  vz::GameObject* model = mainModel ? mainModel.get() : gameObject();
  if (auto* legacy = model->GetComponentInChildren<vz::Animation>(true)) {
    legacy->Stop(EatingAnim);
    if (vz::anim::ClipState* s = legacy->State(EatingAnim)) s->layer = 1;
  }
  // Read again after the wait, as the food may be gone by now. The marker is removed while its
  // object still exists.
  if (vz::GameObject* food = chosenFood.get()) {
    MissionEvents* q = Quest();
    if (q) q->FoodEaten();
    RemoveMarker(food);
    vz::Destroy(food);
    // The zone goes with the food: its prompt must not stay behind.
    if (q) q->HideEat();
    inFood_ = 0;
  }
  vz::Component* bar = herolinks::NewHealthBarC.On(gameObject());
  // The bar's own healing stops at maximum health; the status is the way round when there is no
  // bar or the call fails.
  if (!bar || !herolinks::NewHealthBarC_increaseHealth.Call(bar, vz::Arg::Int(40))) {
    vz::LogOnce("PIC.noHealthBar", "No NewHealthBarC on the hero: food heals through the status");
    if (StatusC* st = status()) st->Heal(40, 0);
  }
  eating_ = false;
}

// Holds alwJump for 2 seconds after a jump, and clears startedWalking so that Update plays idle
// again on the ground.
vz::Coroutine PlayerInputControllerC::JumpWindow() {
  alwJump = true;
  startedWalking = false;
  co_await vz::Wait{2.0f};
  alwJump = false;
}

// Takes one point after each useStamina seconds: at 0.1 that is about 10 a second. A sprint that
// stops during a wait still costs that point. draining_ stays set until the loop ends, so a short
// break in the sprint does not start a second drain.
vz::Coroutine PlayerInputControllerC::SprintDrain() {
  draining_ = true;
  while (sprint) {
    co_await vz::Wait{useStamina};
    if (stamina > 0) stamina -= 1;
    else stamina = 0;
  }
  draining_ = false;
}

// Adds a single point and stops at maxStamina. The pace is set by the clock in Controls, so each
// extra call by name adds a point of its own.
void PlayerInputControllerC::RecoverStaminaStep() {
  stamina += 1;
  if (stamina >= maxStamina) {
    stamina = maxStamina;
    recover = false;
    recoverStamina = 0;
  } else {
    recoverStamina = staminaRecover - 0.02f;
  }
}

// Half a second with the status marked as dodging and the motor's control off; Controls moves the
// hero while dodging is set.
vz::Coroutine PlayerInputControllerC::DodgeRoll(std::string clip) {
  PlayClip(clip, 18);
  dodging = true;
  stamina -= float(dodgeRollSetting.staminaUse);
  StatusC* st = status();
  if (st) st->dodge = true;
  if (motor) motor->canControl = false;
  co_await vz::Wait{0.5f};
  // Looked up anew, since the component may have gone during the wait.
  if (StatusC* s = status()) s->dodge = false;
  recover = true;
  if (motor) motor->canControl = true;
  dodging = false;
  recoverStamina = 0;
  // Recovery starts straight after a roll, without the wait that follows a sprint.
  recoveryWait_ = 0;
}

// Reflected separately because dodgeRollSetting, listed below, is a field of this type.
VZ_REFLECT(DodgeSetting) {
  VZ_FIELD(canDodgeRoll);
  VZ_FIELD(staminaUse);
  VZ_FIELD(dodgeForward);
  VZ_FIELD(dodgeLeft);
  VZ_FIELD(dodgeRight);
  VZ_FIELD(dodgeBack);
}

VZ_REFLECT(PlayerInputControllerC) {
  VZ_FIELD(mainModel);
  VZ_FIELD(showHomePopUp);
  VZ_FIELD(sprint);
  VZ_FIELD(recover);
  VZ_FIELD(staminaRecover);
  VZ_FIELD(useStamina);
  VZ_FIELD(dodging);
  VZ_FIELD(chosenFood);
  VZ_FIELD(alwJump);
  VZ_FIELD(startedWalking);
  VZ_FIELD(HomePopUp);
  VZ_FIELD(questM);
  VZ_FIELD(EatingAnim);
  VZ_FIELD(maxStamina);
  VZ_FIELD(stamina);
  VZ_FIELD(recoverStamina);
  VZ_FIELD(daynight);
  // HeroLinks.h reaches tutorial, tutorialprogress and eats by these names.
  VZ_FIELD(tutorial);
  VZ_FIELD(tutorialprogress);
  VZ_FIELD(useMecanim);
  VZ_FIELD(dodgeRollSetting);
  VZ_FIELD(motor);
  VZ_FIELD(controller);
  VZ_FIELD(eats);
  VZ_FIELD(rollButton);
  VZ_FIELD(rollSpeed);
  VZ_FIELD(sprintResume);
  VZ_FIELD(recoverStep);
  VZ_FIELD(rollControls);
  // Callable by name. Sleep, Eat and RequestRoll test their conditions first; Eating, JumpWindow,
  // SprintDrain and DodgeRoll begin without any test.
  t.Op("Sleep", &PlayerInputControllerC::Sleep);
  t.Op("Eating", &PlayerInputControllerC::Eating);
  t.Op("JumpWindow", &PlayerInputControllerC::JumpWindow);
  t.Op("SprintDrain", &PlayerInputControllerC::SprintDrain);
  t.Op("RecoverStaminaStep", &PlayerInputControllerC::RecoverStaminaStep);
  t.Op("DodgeRoll", &PlayerInputControllerC::DodgeRoll);
  t.Op("Eat", &PlayerInputControllerC::Eat);
  t.Op("RequestRoll", &PlayerInputControllerC::RequestRoll);
}
