// The form switcher: walking, flying and driving, with their buttons, controls and cameras.
#include "game/vehicles/Tranformation.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/kits/CarCameraC.h"
#include "engine/kits/CarControllerC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/TPSCameraC.h"
#include "game/hero/dogsactive.h"
#include "game/hud/arrow.h"
#include "game/base/MissionEvents.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/PlayerControllers.h"

using vz::GameObject;

namespace {
// Switches the hero between walking, flying and driving by turning objects, canvases and cameras
// on and off together. Walking and flying swap through coroutines that wait 0.2 s, with
// `switching_` blocking a second press; getting into or out of a car happens at once. `flying` and
// `driving` guard the entry points, so going from the air to a car passes through walking. While
// driving, `Update` watches the car, and `LateUpdate` matches the buttons to the HUD after the
// other updates.
void Show(const vz::Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
GameObject* Child(GameObject* of, const char* name) {
  if (!of) return nullptr;
  vz::Transform* t = of->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}
void SetConstraints(GameObject* go, int constraints) {
  if (auto* rb = go ? go->GetComponent<vz::Rigidbody>() : nullptr) {
    rb->constraints = constraints;
    // Freezing also clears both speeds, so the body does not carry its old motion on when the
    // constraints are lifted.
    if (constraints == vz::RigidbodyConstraints::FreezeAll) {
      rb->SetVelocity(vz::Vec3(0));
      rb->SetAngularVelocity(vz::Vec3(0));
    }
  }
}
}  // namespace

dogsactive* Tranformation::Holder() const { return GetComponent<dogsactive>(); }
MissionEvents* Tranformation::Quest() const { return MissionEvents::On(gameObject()); }
// Null when the object has no `dogsactive` or no hero is set, so every user of these lookups
// checks the result.
GameObject* Tranformation::Hero() const { return Holder() ? Holder()->germanshepherds.get() : nullptr; }
GameObject* Tranformation::Joystick() const { return Holder() ? Holder()->joysticks.get() : nullptr; }
GameObject* Tranformation::HeroCams() const { return Holder() ? Holder()->cams.get() : nullptr; }
GameObject* Tranformation::Robo() const { return flyingRobo.empty() ? nullptr : flyingRobo[0].get(); }

// Returns the zone itself when no car kit is found above it, so a non-null result is not yet a
// drivable car.
GameObject* Tranformation::CarOf(GameObject* zone) {
  if (!zone) return nullptr;
  if (auto* car = zone->GetComponentInParent<vz::CarControllerC>()) return car->gameObject();
  return zone;
}

void Tranformation::ShowWalkingButtons(bool on) {
  Show(RopeButton, on);
  for (const auto& b : walkingButtons) Show(b, on);
}

void Tranformation::SetCanvas(const vz::Ref<vz::ui::Canvas>& c, bool on) {
  if (vz::ui::Canvas* canvas = c.get()) canvas->SetEnabled(on);
}

void Tranformation::SetCarControls(bool on) {
  GameObject* g = rccCanvas.get();
  if (!g) return;
  // The car controls stay hidden while nobody drives, so their pedals take no touches.
  g->SetActive(on);
  if (auto* canvas = g->GetComponent<vz::ui::Canvas>()) canvas->SetEnabled(on);
}

void Tranformation::LockRobo(bool lock) {
  SetConstraints(Robo(), lock ? vz::RigidbodyConstraints::FreezeAll : vz::RigidbodyConstraints::None);
}

void Tranformation::FaceOnFoot(vz::Vec3 heading) {
  GameObject* hero = Hero();
  if (!hero) return;
  heading.y = 0;
  // A heading straight up or down has no length left once flattened, and normalizing it would
  // divide by zero.
  if (glm::length(heading) > 1e-3f) hero->transform()->SetRotation(vz::LookRotation(glm::normalize(heading)));
  GameObject* cams = HeroCams();
  if (auto* orbit = cams ? cams->GetComponentInChildren<TPSCameraC>(true) : nullptr) orbit->Recenter();
}

// Sets the walking state: only the Fly button shows, and the car and flying controls are off.
void Tranformation::Start() {
  Show(Walk, false);
  if (flyingCtrlCanvas) flyingCtrlCanvas->gameObject()->SetActive(false);
  SetCarControls(false);
  Show(Fly, true);
  Show(Drive, false);
  Show(WalkFromDrive, false);
  Show(drivingCam, false);
  for (size_t i = 0; i < flyingRobo.size(); ++i) {
    Show(flyingRobo[i], false);
    // The two lists may differ in length, so a camera is touched only where the index exists.
    if (i < Cameras.size()) Show(Cameras[i], false);
  }
}

void Tranformation::Update() {
  if (!driving) return;
  GameObject* car = CarOf(vehicle.get());
  // The car went (removed, or hidden as an escaped chase car) with the hero in it: the hero gets out.
  if (!car || !car->activeInHierarchy()) {
    vz::Log("Tranformation: the car being driven is gone: the hero gets out");
    getOutOfVehicle();
    return;
  }
  Show(Drive, false);
  auto* kit = car->GetComponent<vz::CarControllerC>();
  // With the default limit of 10 the button shows at speed 9 and hides at 10, so the hero cannot
  // leave by it at full speed.
  Show(WalkFromDrive, kit && kit->speed < leaveSpeed);
}

void Tranformation::LateUpdate() {
  if (!hudCanvas) return;
  bool shown = hudCanvas->enabled() && hudCanvas->gameObject()->activeInHierarchy();
  // While flying the mission flow keeps the HUD canvas off on purpose; the form's own controls stay.
  if (flying) shown = true;
  // The canvas is written only when its state differs from the HUD's.
  if (formButtons && formButtons->enabled() != shown) formButtons->SetEnabled(shown);
  // Limited to driving, because `SetCarControls` keeps this canvas off at other times and the HUD
  // must not bring it back.
  if (vz::ui::Canvas* car = rccCanvas ? rccCanvas->GetComponent<vz::ui::Canvas>() : nullptr)
    if (driving && car->enabled() != shown) car->SetEnabled(shown);
}

// ---- walking <-> flying ----

void Tranformation::flySetting() {
  // `flying` turns true only after the wait, so `switching_` is what stops a second press during
  // it.
  if (flying || driving || switching_) return;
  if (!Robo()) {
    vz::LogOnce("Tranformation.noRobo", "Tranformation: no flying form assigned: staying on foot");
    return;
  }
  GameObject* hero = Hero();
  vz::Vec3 at = hero ? hero->transform()->position() : vz::Vec3(0);
  vz::Vec3 launch = at + vz::Vec3(0, 10, 0);
  if (hero && !LaunchPoint(at, RoboRadius(), launch)) {
    // Refused before anything changes: the hero stays on foot where he is.
    vz::Log("Tranformation: no room to fly here");
    if (noRoomHint) {
      noRoomHint->SetActive(true);
      // Restarts the timer, so a second refusal shows the hint for its full 2 seconds instead of
      // being cut short by the first.
      StopCoroutine("HintLater");
      StartCoroutine(HintLater(), "HintLater");
    }
    return;
  }
  // Kept as an offset because `ToFlying` adds it to the hero's position after the wait, when he
  // may have moved. A hero at (5, 0, 5) with a launch at (5, 10, 5) gives (0, 10, 0).
  launch_ = launch - at;
  particle = Child(hero, "Particle");
  switching_ = true;
  StartCoroutine(ToFlying(), "ToFlying");
}

vz::Coroutine Tranformation::HintLater() {
  co_await vz::Wait{2.0f};
  Show(noRoomHint, false);
}

float Tranformation::RoboRadius() const {
  if (GameObject* r = Robo())
    if (auto* sphere = r->GetComponent<vz::SphereCollider>()) return sphere->radius;
  // Stands in for the radius when there is no flying form or it has no sphere collider.
  return 1.2f;
}

bool Tranformation::LaunchPoint(vz::Vec3 hero, float radius, vz::Vec3& out) {
  uint32_t walls = vz::LayerMask::GetMask({"Building"}).value;
  // A radius of 1.2 asks for 1.8 of free space around the point.
  float clear = radius + 0.6f;
  vz::Vec3 eye = hero + vz::Vec3(0, 1.2f, 0);
  auto open = [&](vz::Vec3 p) {
    if (vz::kits::SphereBlocked(p, clear, walls)) return false;
    // In sight of the hero: never through a wall into the next street or onto a roof behind it.
    vz::Vec3 d = p - eye;
    float length = glm::length(d);
    vz::RaycastHit h;
    // A point at the eye itself counts as open, since the cast direction would otherwise divide by
    // zero.
    return length < 1e-3f ||
           !vz::Physics::SphereCast(eye, 0.3f, d / length, h, length, walls, vz::QueryTriggerInteraction::Ignore);
  };
  // Straight up first, then out from the hero in eight directions, then lower.
  for (float up : {10.0f, 7.0f, 4.5f}) {
    // Height comes before nearness: a spot 7 away at height 10 is taken before the one straight up
    // at height 7. Each height has 1 + 3 × 8 = 25 candidates, 75 in all.
    if (open(hero + vz::Vec3(0, up, 0))) {
      out = hero + vz::Vec3(0, up, 0);
      return true;
    }
    for (float away : {2.5f, 4.5f, 7.0f})
      for (int k = 0; k < 8; ++k) {
        // Steps of 45 degrees starting at +z; k = 2 is 90 degrees and gives an offset of (away,
        // up, 0).
        float a = 0.7853982f * float(k);
        vz::Vec3 p = hero + vz::Vec3(std::sin(a) * away, up, std::cos(a) * away);
        if (open(p)) {
          out = p;
          return true;
        }
      }
  }
  // `out` is written only on success, so the caller's value stays as it was here.
  return false;
}

// Completes the switch begun by `flySetting`. The hero is switched off, not removed, so his
// position can still be read to place the robot.
vz::Coroutine Tranformation::ToFlying() {
  co_await vz::Wait{0.2f};
  switching_ = false;
  Show(Walk, true);
  Show(Fly, false);
  Show(Drive, false);
  GameObject* hero = Hero();
  if (hero) hero->SetActive(false);
  if (GameObject* j = Joystick()) j->SetActive(false);
  if (GameObject* c = HeroCams()) c->SetActive(false);
  SetCanvas(MainControl, false);
  ShowWalkingButtons(false);
  Show(Aim, false);
  flying = true;
  Show(particle, false);
  GameObject* robo = Robo();
  MissionEvents* q = Quest();
  // The arrow is hidden in free roam and shown otherwise, even when no mission flow is found.
  if (GameObject* a = Child(robo, "Arrow")) a->SetActive(!(q && q->FreeRoamRunning()));
  if (!Cameras.empty()) Show(Cameras[0], true);
  if (robo) robo->SetActive(true);
  if (flyingCtrlCanvas) flyingCtrlCanvas->gameObject()->SetActive(true);
  if (robo && hero) robo->transform()->SetPosition(hero->transform()->position() + launch_);
  // Comes last, once the robot is active and in place, and reaches it through its
  // `PlayerControllers`.
  brake();
}

void Tranformation::walkSetting() {
  if (!flying || switching_) return;
  // Holds the robot still during the wait, so the hero comes down where the switch was asked for.
  LockRobo(true);
  particle = Child(Robo(), "Particle");
  switching_ = true;
  StartCoroutine(ToWalking(), "ToWalking");
}

vz::Coroutine Tranformation::ToWalking() {
  co_await vz::Wait{0.2f};
  switching_ = false;
  Show(Walk, false);
  Show(Fly, true);
  // Undoes the lock from `walkSetting`; left on, it would keep the robot frozen on its next
  // flight.
  LockRobo(false);
  GameObject* hero = Hero();
  if (hero) hero->SetActive(true);
  if (GameObject* j = Joystick()) j->SetActive(true);
  // The hero's camera rig is the walking form's camera: it comes back with the hero.
  if (GameObject* c = HeroCams()) c->SetActive(true);
  SetCanvas(MainControl, true);
  ShowWalkingButtons(true);
  Show(Aim, false);
  flying = false;
  Show(particle, false);
  if (!Cameras.empty()) Show(Cameras[0], false);
  GameObject* robo = Robo();
  if (robo) robo->SetActive(false);
  if (flyingCtrlCanvas) flyingCtrlCanvas->gameObject()->SetActive(false);
  if (robo && hero) {
    hero->transform()->SetPosition(robo->transform()->position());
    // Flying nose up or down, the robot's up shows the way it was going.
    vz::Vec3 f = robo->transform()->forward();
    vz::Vec3 heading(f.x, 0, f.z);
    // Under 0.2 the nose is nearly vertical and its flat part says little. With the nose straight
    // up, up points backwards and is negated; with the nose straight down, up already points the
    // way it flew.
    if (glm::length(heading) < 0.2f) heading = robo->transform()->up() * (f.y > 0 ? -1.0f : 1.0f);
    FaceOnFoot(heading);
  }
}

// Offsets run along the world axes, whichever way the car faces. A car at (100, 0, 50) tries (106,
// heroY, 51) first, then (94, heroY, 51).
vz::Vec3 Tranformation::ExitPoint(vz::Vec3 car, float heroY) {
  // Beside the car, 6 along x and 1 along z; where a building stands there (a car in a narrow
  // street), the other side of the car, then the same side a step back.
  const vz::Vec3 sides[] = {{6, 0, 1}, {-6, 0, 1}, {3.5f, 0, 1}, {-3.5f, 0, 1}};
  uint32_t walls = vz::LayerMask::GetMask({"Building"}).value;
  for (const vz::Vec3& s : sides) {
    vz::Vec3 p(car.x + s.x, heroY, car.z + s.z);
    // The test sphere spans 0.4 to 1.6 above the point, roughly the height of a body and clear of
    // the ground.
    if (!vz::kits::SphereBlocked(p + vz::Vec3(0, 1, 0), 0.6f, walls)) return p;
  }
  // With all four places blocked the first is used anyway, so the caller always gets a position.
  return vz::Vec3(car.x + 6, heroY, car.z + 1);
}

void Tranformation::spawnWalkerAtPoint(vz::Vec3 position) {
  if (GameObject* hero = Hero()) hero->transform()->SetPosition(position);
}

// ---- walking <-> driving ----

void Tranformation::showDriveButton(GameObject* zone) {
  vehicle = zone;
  if (flying || driving) return;
  Show(Drive, true);
  Show(WalkFromDrive, false);
}

void Tranformation::hideDriveButton() {
  // While driving, `Update` looks after these buttons, so leaving a zone must not touch them.
  if (driving) return;
  Show(Drive, false);
  Show(WalkFromDrive, false);
}

void Tranformation::sitInVehicle() {
  // Everything that can refuse is checked before the first change, so a refusal leaves the hero on
  // foot with his controls and camera untouched.
  if (driving || flying) return;
  GameObject* car = CarOf(vehicle.get());
  auto* kit = car && car->activeInHierarchy() ? car->GetComponent<vz::CarControllerC>() : nullptr;
  if (!kit) {
    vz::Log("Tranformation: no drivable car offered: staying on foot");
    return;
  }
  auto* follow = drivingCam ? drivingCam->GetComponent<vz::CarCameraC>() : nullptr;
  if (!follow) {
    vz::Log("Tranformation: no driving camera assigned: the car stays parked");
    return;
  }
  if (!kit->usable()) return;  // logged by the kit: no body or no wheels

  if (auto* a = GetComponent<vz::AudioSource>()) a->Stop();
  if (GameObject* hero = Hero()) hero->SetActive(false);
  if (GameObject* j = Joystick()) j->SetActive(false);
  if (GameObject* c = HeroCams()) c->SetActive(false);
  if (auto* a = player ? player->GetComponent<vz::AudioSource>() : nullptr) a->Play();

  Show(WalkFromDrive, true);
  Show(Drive, false);
  SetCarControls(true);

  kit->SetEnabled(true);
  if (auto* ai = car->GetComponent<CarAI>()) {
    // Makes the car's detector zone ignore the hero, whose leaving it would otherwise resume the
    // brain. `getOutOfVehicle` does not clear the flag or enable the brain again.
    ai->taken = true;
    ai->SetEnabled(false);
  }
  SetConstraints(car, vz::RigidbodyConstraints::None);
  // A body at rest may be asleep, and is woken so that it answers the controls.
  if (auto* rb = car->GetComponent<vz::Rigidbody>()) rb->WakeUp();

  if (GameObject* pointer = Child(car, "Pointer")) pointer->SetActive(false);
  else vz::Log("Tranformation: car ", car->name, " has no Pointer to hide");

  MissionEvents* q = Quest();
  // Drops the previous car's arrow, so `getOutOfVehicle` does not act on it after a free-roam
  // drive, where none is chosen.
  arrow = nullptr;
  if (!(q && q->FreeRoamRunning())) {
    arrow = Child(car, "ArrowObject");
    if (q && q->GoalMarker() && arrow) {
      arrow->SetActive(true);
      // The `::` is needed because the member `arrow` hides the class of the same name.
      if (auto* a = arrow->GetComponent<::arrow>()) a->setTarget(q->GoalMarker());
    }
  }
  if (q && q->CarMission() && arrow) {
    vz::Log("change car arrow");
    arrow->SetActive(true);
    // In a car mission the success marker replaces the goal marker as target half a second later.
    StartCoroutine(PointArrowLater(arrow), "PointArrowLater");
  }

  Show(Walk, false);
  Show(Fly, false);
  follow->target = car->transform();
  drivingCam->SetActive(true);
  // Snapping has to follow the new target, or the camera would jump to the car driven before.
  follow->Snap();

  SetCanvas(MainControl, false);
  ShowWalkingButtons(false);
  Show(Aim, false);
  driving = true;
}

vz::Coroutine Tranformation::PointArrowLater(vz::Ref<GameObject> arrowObject) {
  co_await vz::Wait{0.5f};
  MissionEvents* q = Quest();
  // Fetched again after the wait, since the arrow may have gone in the meantime.
  GameObject* a = arrowObject.get();
  if (q && a)
    if (auto* c = a->GetComponent<::arrow>()) c->setTarget(q->SuccessMarker());
}

void Tranformation::getOutOfVehicle() {
  if (!driving) return;
  // Cleared first, so a repeated call returns at the guard above.
  driving = false;
  GameObject* hero = Hero();
  if (hero) hero->SetActive(true);
  if (GameObject* j = Joystick()) j->SetActive(true);
  if (GameObject* c = HeroCams()) c->SetActive(true);
  if (auto* a = player ? player->GetComponent<vz::AudioSource>() : nullptr) a->Stop();

  GameObject* car = CarOf(vehicle.get());
  if (car)
    if (auto* kit = car->GetComponent<vz::CarControllerC>()) kit->SetEnabled(false);
  Show(arrow, false);
  // A hidden car still gives an exit point; with a removed one the hero's position is left alone.
  if (car && hero) {
    hero->transform()->SetPosition(ExitPoint(car->transform()->position(), hero->transform()->position().y));
    FaceOnFoot(car->transform()->forward());
  }
  Show(Walk, false);
  Show(Fly, true);
  SetCarControls(false);
  Show(WalkFromDrive, false);
  Show(Drive, false);
  Show(drivingCam, false);
  SetCanvas(MainControl, true);
  ShowWalkingButtons(true);
  Show(Aim, false);
}

// ---- the flying form's extras ----

void Tranformation::RotCamSwitch() {
  if (flying) StartCoroutine(CamRot(), "CamRot");
}

vz::Coroutine Tranformation::CamRot() {
  // Found before the waits and held by reference; the object is on from 2 to 4 seconds after the
  // call.
  vz::Ref<GameObject> cam = Child(Robo(), "CamRot");
  co_await vz::Wait{2.0f};
  Show(cam, true);
  co_await vz::Wait{2.0f};
  Show(cam, false);
}

// Shares its lock with `walkSetting`, so a switch to walking also ends a freeze set here.
void Tranformation::freeze() { LockRobo(true); }
void Tranformation::unFreeze() { LockRobo(false); }

void Tranformation::brake() {
  if (GameObject* r = Robo())
    if (auto* pc = r->GetComponent<PlayerControllers>()) pc->brake();
}

void Tranformation::weaponSwitch() {
  if (GameObject* r = Robo())
    if (auto* pc = r->GetComponent<PlayerControllers>()) pc->SwitchWeapon();
}

// `switching_` and `launch_` are left out, being working state of a switch in progress.
VZ_REFLECT(Tranformation) {
  VZ_FIELD(player);
  VZ_FIELD(Fly);
  VZ_FIELD(Walk);
  VZ_FIELD(Drive);
  VZ_FIELD(WalkFromDrive);
  VZ_FIELD(flyingCtrlCanvas);
  VZ_FIELD(flying);
  VZ_FIELD(MainControl);
  VZ_FIELD(RopeButton);
  VZ_FIELD(Aim);
  VZ_FIELD(rccCanvas);
  VZ_FIELD(drivingCam);
  VZ_FIELD(flyingRobo);
  VZ_FIELD(Cameras);
  VZ_FIELD(particle);
  VZ_FIELD(vehicle);
  VZ_FIELD(arrow);
  VZ_FIELD(driving);
  VZ_FIELD(leaveSpeed);
  VZ_FIELD(formButtons);
  VZ_FIELD(hudCanvas);
  VZ_FIELD(walkingButtons);
  VZ_FIELD(noRoomHint);
  t.Op("flySetting", &Tranformation::flySetting);
  t.Op("walkSetting", &Tranformation::walkSetting);
  t.Op("showDriveButton", &Tranformation::showDriveButton);
  t.Op("hideDriveButton", &Tranformation::hideDriveButton);
  t.Op("sitInVehicle", &Tranformation::sitInVehicle);
  t.Op("getOutOfVehicle", &Tranformation::getOutOfVehicle);
  t.Op("spawnWalkerAtPoint", &Tranformation::spawnWalkerAtPoint);
  t.Op("RotCamSwitch", &Tranformation::RotCamSwitch);
  t.Op("freeze", &Tranformation::freeze);
  t.Op("unFreeze", &Tranformation::unFreeze);
  t.Op("brake", &Tranformation::brake);
  t.Op("weaponSwitch", &Tranformation::weaponSwitch);
}
