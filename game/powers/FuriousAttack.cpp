// The furious attack's choosing, dash, combo and bite picture.
#include "game/powers/FuriousAttack.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/hero/StatusC.h"
#include "game/base/MissionEvents.h"
#include "game/powers/PowerShot.h"

// Runs the attack as a chain of states held in flags. showTargets lists the enemies and sets
// enableAttack; a tap read in Update goes to PickAt, which stores PreyObject, sets rotate and
// starts the dash. While rotate holds, Update orbits the camera and calls Approach, which moves
// the hero until the prey is within reach and then starts Combo. Combo ends the dash through
// cancelCompilation, kills the prey and hands over to Bite. The time scale, motor, HUD and cameras
// are changed on the way in, so an ending has to restore them.
void FuriousAttack::OnEnable() {
  if (started_) return;
  started_ = true;
  if (MissionEvents* m = MissionEvents::Find()) questM = m->Controller();
}

void FuriousAttack::Markers(bool on) {
  for (const auto& e : Enemies)
    if (e)
      if (vz::Transform* t = e->transform()->Find("target")) t->gameObject()->SetActive(on);
}

// The list is rebuilt from the active objects tagged Enemy, so an enemy spawned later gets no
// marker from this call. PickAt tests the tag and not this list, so it can still pick that enemy.
void FuriousAttack::showTargets() {
  Enemies.clear();
  for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy"))
    if (e->activeInHierarchy()) Enemies.push_back(e);
  Markers(true);
  enableAttack = true;
  vz::Log("Furious attack: ", Enemies.size(), " targets marked");
}

bool FuriousAttack::PickAt(vz::Vec2 screenPoint) {
  if (!enableAttack) return false;
  // Without a camera list, the one the player looks through now (the day or the night camera).
  if (!MainCam || !MainCam->activeInHierarchy())
    if (vz::Camera* c = vz::Camera::main()) MainCam = c->gameObject();
  vz::Camera* cam = MainCam ? MainCam->GetComponentInChildren<vz::Camera>() : nullptr;
  if (!cam) cam = vz::Camera::main();
  if (!cam) return false;
  // The point counts y from the top, but the ray wants it from the bottom: on a view 720 pixels
  // high, y 100 becomes 620.
  float h = float(cam->pixelHeight());
  vz::Ray ray = cam->ScreenPointToRay({screenPoint.x, h - screenPoint.y, 0});
  // The hero's own capsule sits between the camera and what it looks at: the ray passes it by.
  uint32_t mask = vz::Physics::kDefaultRaycastLayers & ~vz::LayerMask::GetMask({"Player", "Ally", "Trigger"}).value;
  vz::RaycastHit hit;
  bool found = vz::Physics::Raycast(ray, hit, 500, mask) && hit.collider && hit.gameObject()->CompareTag("Enemy");
  if (!found) {
    // A thin stickman is hard to touch: a finger-wide sweep finds one just beside the tap.
    found = vz::Physics::SphereCast(ray.origin, 0.6f, ray.direction, hit, 500, vz::LayerMask::GetMask({"Enemy"})) &&
            hit.collider && hit.gameObject()->CompareTag("Enemy");
  }
  if (!found) return false;
  PreyObject = hit.gameObject();
  rotate = true;
  if (ActionCamera) ActionCamera->SetActive(true);
  if (MainCam) MainCam->SetActive(false);
  Hud(false);
  Markers(false);
  StartDash();
  // One showTargets call allows one pick. A tap that misses has returned above, leaving the
  // markers and this flag on for another try.
  enableAttack = false;
  vz::Log("Furious attack: dash to ", PreyObject->name);
  return true;
}

// The HUD and the joystick go while the dash plays: the mission controller hides and shows them
// (hideGUI / showGUI), asked by message, as play asks the flow above it.
void FuriousAttack::Hud(bool on) {
  if (!questM) return;
  questM->gameObject()->SendMessage(on ? "showGUI" : "hideGUI");
}

// Approach moves the hero itself during the dash, so the motor must not take control at the same
// time; cancelCompilation gives it back.
void FuriousAttack::Motor(bool on) {
  if (!player) return;
  if (auto* m = player->GetComponent<vz::CharacterMotorC>()) {
    m->canControl = on;
    if (!on) m->Stop();
  }
}

void FuriousAttack::StartDash() {
  vz::Time::timeScale = kSlowMotion;
  if (vz::Animator* a = powershot::HeroAnimator(player ? player.get() : gameObject())) a->Play(running.name);
  if (ActionCamera) ActionCamera->SetActive(true);
  // Every dash may arrive: one that starts within reach arrives at once.
  run = true;
  Motor(false);
}

// The camera is searched for with true because cancelCompilation resets the view after it has
// switched the ActionCamera object off.
void FuriousAttack::SetFov(float fov) {
  if (ActionCamera)
    if (auto* c = ActionCamera->GetComponentInChildren<vz::Camera>(true)) c->fieldOfView = fov;
}

void FuriousAttack::Update() {
  // One-time set-up, done before the tap is read because PickAt and StartDash use its results.
  // Entry 0 of players, or this object when that entry is missing, replaces whatever player held.
  if (startFollow) {
    startFollow = false;
    size_t i = 0;  // the active hero (gameplay.count is always 0)
    player = i < players.size() && players[i] ? players[i].get() : gameObject();
    if (i < Cams.size()) MainCam = Cams[i];
    if (vz::Transform* t = player->transform()->Find("ActionCamera")) ActionCamera = t->gameObject();
    if (!mainModel) mainModel = player;
  }
  if (enableAttack && vz::Input::GetMouseButtonDown(0) && !vz::ui::UI::PointerOverUI()) PickAt(vz::Input::mousePosition());
  if (!rotate) return;
  if (ActionCamera && mainModel) {
    vz::Vec3 centre = mainModel->transform()->position();
    ActionCamera->transform()->RotateAround(centre, {0, 1, 0}, kOrbitDegrees * vz::Time::deltaTime);
    ActionCamera->transform()->LookAt(centre + vz::Vec3(0, 1.2f, 0));
  }
  Approach();
}

void FuriousAttack::Approach() {
  // rotate stays true during the combo so that the camera keeps orbiting, which means Update still
  // calls this method. Without this return, a prey lost between the two hits would end the dash
  // under the running combo.
  if (comboRunning_) return;
  if (!PreyObject || !player) {
    // The prey went (another hit, a despawn) while the hero ran: the dash ends without a target.
    vz::Log("Furious attack: the prey is gone; the dash ends");
    cancelCompilation();
    Hud(true);
    if (ActionCamera) ActionCamera->SetActive(false);
    if (MainCam) MainCam->SetActive(true);
    return;
  }
  vz::Vec3 d = PreyObject->transform()->position() - player->transform()->position();
  // Height is left out of the distance: a prey 2 units away on the ground and 4 units up counts as
  // 2, which is within reach. It also keeps the hero upright when turning.
  d.y = 0;
  float len = glm::length(d);
  if (len > kArrive) {
    run = true;
    // len is above kArrive here, so this never divides by zero. A prey 10 units away leaves 7
    // units to cover, half a second of deltaTime at speed 14.
    vz::Vec3 dir = d / len;
    player->transform()->SetRotation(vz::LookRotation(dir, {0, 1, 0}));
    vz::Vec3 step = dir * kDashSpeed * vz::Time::deltaTime;
    if (auto* cc = player->GetComponent<vz::CharacterController>()) cc->Move(step);
    else player->transform()->SetPosition(player->transform()->position() + step);
  } else if (len < kArrive && run) {
    SetFov(kCloseFov);
    run = false;
    comboRunning_ = true;
    StartCoroutine(Combo(), "Combo");
  }
}

// Plays the attack state twice, 0.2 s apart, and kills the prey 0.6 s after the start. The kill is
// a direct Death call, so the hero's attack values play no part in it.
vz::Coroutine FuriousAttack::Combo() {
  vz::Animator* a = powershot::HeroAnimator(player ? player.get() : gameObject());
  if (a) a->Play(attack.name);
  co_await vz::Wait{0.2f};
  if (a) a->Play(attack.name, -1, 0);
  co_await vz::Wait{0.4f};
  // Ends the dash before the kill: with rotate cleared, Update no longer reaches Approach, which
  // would take the emptied PreyObject for a lost prey.
  cancelCompilation();
  if (PreyObject)
    if (auto* s = PreyObject->GetComponent<StatusC>()) s->Death();
  PreyObject = nullptr;
  Hud(true);
  comboRunning_ = false;
  StartCoroutine(Bite(), "Bite");
}

// Undoes what StartDash and the orbit changed, but leaves the HUD and MainCam alone. Approach
// restores both itself, while Combo shows the HUD and leaves MainCam to Bite.
void FuriousAttack::cancelCompilation() {
  rotate = false;
  comboRunning_ = false;
  if (ActionCamera) ActionCamera->SetActive(false);
  SetFov(kWideFov);
  if (vz::Animator* a = powershot::HeroAnimator(player ? player.get() : gameObject())) a->Play("idle");
  vz::Time::timeScale = 1;
  Motor(true);
}

// Brings the normal view back first, then holds the bite picture over it for one second.
vz::Coroutine FuriousAttack::Bite() {
  if (ActionCamera) ActionCamera->SetActive(false);
  if (MainCam) MainCam->SetActive(true);
  if (biteImage) biteImage->SetActive(true);
  co_await vz::Wait{1.0f};
  if (biteImage) biteImage->SetActive(false);
}

VZ_REFLECT(FuriousAttack) {
  VZ_FIELD(mainModel);
  VZ_FIELD(Enemies);
  VZ_FIELD(ActionCamera);
  VZ_FIELD(Cams);
  VZ_FIELD(players);
  VZ_FIELD(player);
  VZ_FIELD(running);
  VZ_FIELD(attack);
  VZ_FIELD(MainCam);
  VZ_FIELD(biteImage);
  VZ_FIELD(PreyObject);
  VZ_FIELD(enableAttack);
  VZ_FIELD(run);
  VZ_FIELD(rotate);
  VZ_FIELD(startFollow);
  VZ_FIELD(questM);
  // The operation name must match the one in powerlinks::FuriousAttack_showTargets.
  t.Op("showTargets", &FuriousAttack::showTargets);
  t.Op("cancelCompilation", &FuriousAttack::cancelCompilation);
}
