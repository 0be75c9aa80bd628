// The car-controller kit's car: drives a rigid body on four wheel colliders from the "Vertical" and
// "Horizontal" axes and the "Brake" button, and reports its speed in km/h.
//
// Enabled only while a player drives it. Disabled, it lets go of the pedals and holds the parking
// brake; a traffic brain that pushes the car releases the brakes itself. The engine sound (an audio
// source, optional) plays while it is enabled, its pitch following the speed.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vz {

class CarControllerC : public Component {
 public:
  // Wheels: the front ones steer; the rear ones drive, or all four with `allWheelDrive`.
  Ref<WheelCollider> frontLeft, frontRight, rearLeft, rearRight;
  bool allWheelDrive = true;
  // The wheel models turned and spun with their colliders (optional, parallel to the four wheels).
  Ref<Transform> frontLeftModel, frontRightModel, rearLeftModel, rearRightModel;

  float maxMotorTorque = 900;              // N m per driven wheel at full throttle
  float maxBrakeTorque = 3500;             // N m per wheel on the brake pedal
  float handbrakeTorque = 6000;            // N m on the rear wheels with "Brake"
  float parkBrakeTorque = 2000;            // N m on every wheel while nobody drives
  float maxSteerAngle = 32;                // degrees at a standstill
  float highSpeedSteerAngle = 9;           // degrees at `maxSpeed`
  float maxSpeed = 130;                    // km/h: no motor beyond it
  float maxReverseSpeed = 30;              // km/h
  float steerSharpness = 6;                // per second: how fast the wheels follow the steering input
  float downforce = 4;                     // N per (km/h) of speed, pressing the car onto the road
  float rollStiffness = 9000;              // N m per radian of roll, keeps the car upright in turns
  float minPitch = 0.6f, maxPitch = 1.8f;  // engine sound from idle to `maxSpeed`
  Ref<AudioSource> engineSound;

  // ---- read by the game ----
  float speed = 0;          // km/h, never negative
  float throttleInput = 0;  // -1..1 as driven this step
  float steerInput = 0;     // -1..1
  bool handbrake = false;
  // Signed speed along the car's forward axis, km/h.
  float forwardSpeed() const { return forwardSpeed_; }
  // False (logged once) when the car lacks its body or its wheels: it then stays parked.
  bool usable() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  float forwardSpeed_ = 0;
  float steer_ = 0;
  std::vector<WheelCollider*> Wheels() const;
  void Park();
  void PlaceModels();
};

}  // namespace vz
