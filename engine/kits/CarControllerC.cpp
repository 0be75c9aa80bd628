// The car-controller kit's car: pedals, steering, brakes, speed, stability and the engine sound.
#include "engine/kits/CarControllerC.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
constexpr float kMsToKmh = 3.6f;
// Below this speed (km/h) a held brake pedal becomes the reverse gear, and the throttle a brake again.
constexpr float kGearChangeSpeed = 3.0f;
}  // namespace

std::vector<WheelCollider*> CarControllerC::Wheels() const {
  std::vector<WheelCollider*> out;
  for (const Ref<WheelCollider>* w : {&frontLeft, &frontRight, &rearLeft, &rearRight})
    if (WheelCollider* c = w->get()) out.push_back(c);
  return out;
}

bool CarControllerC::usable() const {
  if (!GetComponent<Rigidbody>()) {
    LogOnce(Str("Car.noBody.", gameObject()->name), "Car ", gameObject()->name, " has no Rigidbody: it stays parked");
    return false;
  }
  if (Wheels().size() < 4) {
    LogOnce(Str("Car.noWheels.", gameObject()->name), "Car ", gameObject()->name,
            " lacks some of its four wheel colliders: it stays parked");
    return false;
  }
  return true;
}

void CarControllerC::Awake() {
  // Designers often leave the wheels unset: take the car's own wheel colliders in child order.
  if (!frontLeft && !frontRight && !rearLeft && !rearRight) {
    std::vector<WheelCollider*> found = gameObject()->GetComponentsInChildren<WheelCollider>(true);
    Ref<WheelCollider>* slots[] = {&frontLeft, &frontRight, &rearLeft, &rearRight};
    for (size_t i = 0; i < found.size() && i < 4; ++i) *slots[i] = found[i];
  }
  if (!enabled()) Park();
}

void CarControllerC::OnEnable() {
  if (AudioSource* a = engineSound.get()) {
    a->loop = true;
    if (!a->isPlaying()) a->Play();
  }
}

void CarControllerC::OnDisable() {
  throttleInput = steerInput = 0;
  speed = 0;
  handbrake = false;
  Park();
  if (AudioSource* a = engineSound.get()) a->Stop();
}

void CarControllerC::Park() {
  for (WheelCollider* w : Wheels()) {
    w->motorTorque = 0;
    w->brakeTorque = parkBrakeTorque;
    w->steerAngle = 0;
  }
}

void CarControllerC::FixedUpdate() {
  auto* rb = GetComponent<Rigidbody>();
  Transform* t = transform();
  Vec3 v = rb ? rb->velocity() : Vec3(0);
  forwardSpeed_ = glm::dot(v, t->forward()) * kMsToKmh;
  speed = glm::length(v) * kMsToKmh;
  if (!usable()) return;

  float dt = Time::fixedDeltaTime;
  float vertical = std::clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
  float horizontal = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
  handbrake = Input::GetButton("Brake");
  throttleInput = vertical;
  steerInput = horizontal;

  // Pedals: the throttle drives forward and brakes a car rolling back; the brake pedal brakes a car
  // rolling forward and, once it is nearly stopped, reverses.
  float motor = 0, brake = 0;
  if (vertical > 0) {
    if (forwardSpeed_ < -kGearChangeSpeed) brake = vertical * maxBrakeTorque;
    else if (forwardSpeed_ < maxSpeed) motor = vertical * maxMotorTorque;
  } else if (vertical < 0) {
    if (forwardSpeed_ > kGearChangeSpeed) brake = -vertical * maxBrakeTorque;
    else if (-forwardSpeed_ < maxReverseSpeed) motor = vertical * maxMotorTorque * 0.6f;
  }

  // Steering narrows with speed so a full lock at speed does not throw the car over.
  float k = std::clamp(speed / std::max(1.0f, maxSpeed), 0.0f, 1.0f);
  float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * k;
  steer_ += (horizontal * lock - steer_) * std::min(1.0f, steerSharpness * dt);

  WheelCollider* front[] = {frontLeft.get(), frontRight.get()};
  WheelCollider* rear[] = {rearLeft.get(), rearRight.get()};
  for (WheelCollider* w : front) {
    w->steerAngle = steer_;
    w->motorTorque = allWheelDrive ? motor : 0;
    w->brakeTorque = brake;
  }
  for (WheelCollider* w : rear) {
    w->steerAngle = 0;
    w->motorTorque = handbrake ? 0 : motor;
    w->brakeTorque = handbrake ? std::max(brake, handbrakeTorque) : brake;
  }

  if (rb) {
    bool grounded = false;
    for (WheelCollider* w : Wheels()) grounded = grounded || w->isGrounded();
    if (grounded) rb->AddForce(-t->up() * downforce * speed);
    // Roll stabiliser: a torque about the forward axis back towards level, damped by the roll rate.
    Vec3 fwd = t->forward();
    float roll = std::asin(std::clamp(glm::dot(t->right(), Vec3(0, 1, 0)), -1.0f, 1.0f));
    float rollRate = glm::dot(rb->angularVelocity(), fwd);
    rb->AddTorque(-fwd * (roll + rollRate * 0.15f) * rollStiffness);
  }
}

void CarControllerC::Update() {
  PlaceModels();
  if (AudioSource* a = engineSound.get()) {
    float k = std::clamp(speed / std::max(1.0f, maxSpeed), 0.0f, 1.0f);
    a->pitch = minPitch + (maxPitch - minPitch) * k;
  }
}

void CarControllerC::PlaceModels() {
  const Ref<WheelCollider>* wheels[] = {&frontLeft, &frontRight, &rearLeft, &rearRight};
  const Ref<Transform>* models[] = {&frontLeftModel, &frontRightModel, &rearLeftModel, &rearRightModel};
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = wheels[i]->get();
    Transform* m = models[i]->get();
    if (!w || !m) continue;
    Vec3 p;
    Quat q;
    w->GetWorldPose(p, q);
    m->SetPosition(p);
    m->SetRotation(q);
  }
}

VZ_REFLECT(CarControllerC) {
  VZ_FIELD(frontLeft);
  VZ_FIELD(frontRight);
  VZ_FIELD(rearLeft);
  VZ_FIELD(rearRight);
  VZ_FIELD(allWheelDrive);
  VZ_FIELD(frontLeftModel);
  VZ_FIELD(frontRightModel);
  VZ_FIELD(rearLeftModel);
  VZ_FIELD(rearRightModel);
  VZ_FIELD(maxMotorTorque);
  VZ_FIELD(maxBrakeTorque);
  VZ_FIELD(handbrakeTorque);
  VZ_FIELD(parkBrakeTorque);
  VZ_FIELD(maxSteerAngle);
  VZ_FIELD(highSpeedSteerAngle);
  VZ_FIELD(maxSpeed);
  VZ_FIELD(maxReverseSpeed);
  VZ_FIELD(steerSharpness);
  VZ_FIELD(downforce);
  VZ_FIELD(rollStiffness);
  VZ_FIELD(minPitch);
  VZ_FIELD(maxPitch);
  VZ_FIELD(engineSound);
  VZ_FIELD(speed);
}

}  // namespace vz
