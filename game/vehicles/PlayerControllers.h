// The flying form's controller: turns touch drags or the device's tilt (keys on the desktop) into the
// flight kit's control values, fires and switches weapons, brakes, draws the help buttons, and lands
// the form on roofs (an object named "Roof") by handing back to the walking hero.
#pragma once
#include "engine/core/World.h"
#include "engine/kits/FlightCameraSwitchC.h"
#include "engine/kits/FlightCraftC.h"
#include "engine/kits/FlightTouchArea.h"
#include "engine/kits/FlightWeaponsC.h"
#include "engine/ui/GUI.h"

class PlayerControllers : public vz::Component {
 public:
  vz::Ref<vz::FlightCraftC> flight;
  vz::Ref<vz::FlightCameraSwitchC> View;
  bool allowFire = true;
  bool Active = true;
  bool SimpleControl = true;
  bool Acceleration = false;
  float AccelerationSensitivity = 5;
  vz::kits::FlightTouchArea controllerTouch, fireTouch, switchTouch, sliceTouch;
  float directVelBack = 0;
  bool ShowHowto = false;
  // Steering from the keys (the desktop's stand-in for the tilt and the drag): "Horizontal" turns and
  // "Vertical" pitches, as the joystick axes do.
  bool keyboardSteering = true;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnTriggerEnter(vz::Collider& other) override;
  void OnCollisionEnter(const vz::Collision& c) override;

  void brake();
  void SwitchWeapon();
  // The last control values given to the craft (for tests).
  vz::Vec2 lastAxis() const { return lastAxis_; }
  float lastTurn() const { return lastTurn_; }

 private:
  vz::Vec2 lastAxis_{0, 0};
  float lastTurn_ = 0;
  int brakes_ = 0;  // running brake sequences; the craft is released when the first one ends
  vz::Coroutine Brake();
  void Land(vz::GameObject* roof);
  void Launch();
};
