// The form switcher on the game manager: walking hero, flying form or driving a car. Shows and hides
// the hero, the flying form, the cameras and the control sets, hands the car to the car kit, and
// keeps the form buttons (Fly, Walk, Drive, leave-car) consistent.
//
// Exactly one form is active and one play camera renders: the hero's rig (`cams` of the hero holder)
// while walking, `Cameras[0]` while flying, `drivingCam` while driving.
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

class MissionEvents;
class dogsactive;
namespace vz {
class CarControllerC;
}

class Tranformation : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player;  // its audio source plays while driving
  vz::Ref<vz::GameObject> Fly, Walk, Drive, WalkFromDrive;
  vz::Ref<vz::ui::Canvas> flyingCtrlCanvas;
  bool flying = false;
  vz::Ref<vz::ui::Canvas> MainControl;
  vz::Ref<vz::GameObject> RopeButton, Aim;
  vz::Ref<vz::GameObject> rccCanvas;  // the car controls (its canvas is enabled while driving)
  vz::Ref<vz::GameObject> drivingCam;
  std::vector<vz::Ref<vz::GameObject>> flyingRobo;
  std::vector<vz::Ref<vz::GameObject>> Cameras;
  vz::Ref<vz::GameObject> particle;
  vz::Ref<vz::GameObject> vehicle;
  vz::Ref<vz::GameObject> arrow;
  bool driving = false;
  // Below this car speed (km/h) the leave-car button shows.
  float leaveSpeed = 10;
  // The form buttons' canvas and the HUD it goes with: while the mission flow hides the HUD (intro
  // shot, celebration, failure), the form buttons and the car and flying controls hide with it.
  vz::Ref<vz::ui::Canvas> formButtons, hudCanvas;
  // The walking hero's other buttons outside `MainControl` (the gadget's special move): hidden with
  // the rope button while flying or driving.
  std::vector<vz::Ref<vz::GameObject>> walkingButtons;
  // Shown for a moment when the Fly press is refused: no clear air for the flying form near the hero.
  vz::Ref<vz::GameObject> noRoomHint;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void flySetting();
  void walkSetting();
  void showDriveButton(vz::GameObject* zone);
  void hideDriveButton();
  void sitInVehicle();
  void getOutOfVehicle();
  void spawnWalkerAtPoint(vz::Vec3 position);
  void RotCamSwitch();
  void freeze();
  void unFreeze();
  void brake();
  void weaponSwitch();

  // The car object behind a vehicle zone (the zone itself or the car it belongs to).
  static vz::GameObject* CarOf(vz::GameObject* zone);
  // Where the hero steps out of a car standing at `car`: (x + 6, heroY, z + 1), or the first free
  // place on the other side when a building stands there.
  static vz::Vec3 ExitPoint(vz::Vec3 car, float heroY);
  // Where the flying form of that radius appears for a hero at `hero`: 10 units above, or, where a
  // wall or a ledge is in the way there (the hero against a building), the nearest clear place the hero
  // can see a little way out from it, clear of every building by a margin so the form does not touch a
  // roof and land at once. False when there is no such place.
  static bool LaunchPoint(vz::Vec3 hero, float radius, vz::Vec3& out);
  // The flying form in use, or nullptr.
  vz::GameObject* Robo() const;

 private:
  bool switching_ = false;     // a walk/fly switch is waiting its 0.2 s
  vz::Vec3 launch_{0, 10, 0};  // where the flying form appears, from the hero
  dogsactive* Holder() const;
  MissionEvents* Quest() const;
  vz::GameObject* Hero() const;
  vz::GameObject* Joystick() const;
  vz::GameObject* HeroCams() const;
  void ShowWalkingButtons(bool on);
  void SetCanvas(const vz::Ref<vz::ui::Canvas>& c, bool on);
  void SetCarControls(bool on);
  void LockRobo(bool lock);
  // The hero back on foot turns to `heading` (the way the robot flew or the car stood; kept when it has
  // no flat part) and the walking camera starts straight behind him at its rest angles.
  void FaceOnFoot(vz::Vec3 heading);
  vz::Coroutine ToFlying();
  vz::Coroutine ToWalking();
  vz::Coroutine PointArrowLater(vz::Ref<vz::GameObject> arrowObject);
  vz::Coroutine CamRot();
  vz::Coroutine HintLater();
  float RoboRadius() const;
};
