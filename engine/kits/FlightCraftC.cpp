// The flight kit's craft: attitude from the controls, velocity along the heading, world limits.
#include "engine/kits/FlightCraftC.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }
// Eases an angle (degrees) back towards 0 at `rate` degrees per second.
float Level(float a, float rate, float dt) { return MoveTowards(a, 0.0f, rate * dt); }
float Wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

void FlightCraftC::AxisControl(Vec2 axis) { axis_ = Vec2(Clamp1(axis.x), Clamp1(axis.y)); }
void FlightCraftC::TurnControl(float value) { turn_ = Clamp1(value); }
void FlightCraftC::SpeedUp(float value) { speedUp_ = Clamp1(value); }

void FlightCraftC::Lock(bool lockIt) {
  locked_ = lockIt;
  if (auto* rb = GetComponent<Rigidbody>()) {
    rb->constraints = lockIt ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
    if (lockIt) {
      rb->SetVelocity(Vec3(0));
      rb->SetAngularVelocity(Vec3(0));
    }
  }
}

void FlightCraftC::FixedUpdate() {
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) {
    LogOnce(Str("Flight.noBody.", gameObject()->name), "Flying craft ", gameObject()->name, " has no Rigidbody: it does not fly");
    return;
  }
  float dt = Time::fixedDeltaTime;
  // Frozen by a brake, a cutscene or a landing: hold still, but never outside the world.
  if (locked_ || rb->constraints == RigidbodyConstraints::FreezeAll) {
    rb->SetVelocity(Vec3(0));
    KeepInWorld();
    return;
  }
  Transform* t = transform();
  Vec3 e = t->eulerAngles();
  float pitch = Wrap180(e.x), yaw = e.y, roll = Wrap180(e.z);

  float pitchIn = axis_.y;  // positive: nose down
  if (SimpleControl) {
    yaw += (axis_.x + turn_) * YawRate * dt;
    bank_ = MoveTowards(bank_, -Clamp1(axis_.x + turn_) * BankAngle, BankAngle * 3 * dt);
    roll = FixedZ ? bank_ : roll;
  } else {
    roll -= axis_.x * RollRate * dt;
    // A banked craft turns towards its low wing.
    yaw += (turn_ - std::sin(glm::radians(roll)) * 0.8f) * YawRate * dt;
    if (FixedZ) roll = Level(roll, RollRate, dt);
  }
  pitch += pitchIn * PitchRate * dt;
  pitch = std::clamp(pitch, -70.0f, 70.0f);
  if (FixedX) pitch = Level(pitch, PitchRate, dt);
  if (FixedY) yaw = e.y;
  t->SetRotation(QuatFromEuler(Vec3(pitch, yaw, roll)));

  Speed = std::clamp(Speed + speedUp_ * SpeedPedal * dt, SpeedMin, SpeedMax);
  Vec3 want = t->forward() * Speed;
  Vec3 v = rb->velocity();
  rb->SetVelocity(glm::mix(v, want, std::clamp(DirectVelocity, 0.0f, 1.0f)));
  rb->SetAngularVelocity(Vec3(0));
  KeepInWorld();
}

void FlightCraftC::KeepInWorld() {
  Transform* t = transform();
  Vec3 p = t->position();
  Vec3 q = glm::clamp(p, worldMin, worldMax);
  // Never below the street under the craft (the street is on "Ground"; roofs are for landing).
  float floor = worldMin.y;
  RaycastHit hit;
  if (Physics::Raycast(Vec3(q.x, worldMax.y + 10, q.z), Vec3(0, -1, 0), hit, worldMax.y - worldMin.y + 20,
                       LayerMask::Of(Layers::NameToLayer("Ground")).value, QueryTriggerInteraction::Ignore))
    floor = std::max(floor, hit.point.y);
  q.y = std::max(q.y, floor + minHeight);
  if (q == p) return;
  ++returns_;
  t->SetPosition(q);
  if (auto* rb = GetComponent<Rigidbody>()) {
    Vec3 v = rb->velocity();
    // Take away the part of the velocity that carried it out.
    if (q.x != p.x) v.x = 0;
    if (q.z != p.z) v.z = 0;
    if (q.y != p.y) v.y = std::max(0.0f, v.y);
    rb->SetVelocity(v);
  }
  // Over an edge: turn back towards the middle of the world.
  if (q.x != p.x || q.z != p.z) {
    Vec3 in = (worldMin + worldMax) * 0.5f - q;
    in.y = 0;
    if (glm::length(in) > 1e-3f) t->SetRotation(LookRotation(glm::normalize(in)));
  }
}

VZ_REFLECT(FlightCraftC) {
  VZ_FIELD(SimpleControl);
  VZ_FIELD(FixedX);
  VZ_FIELD(FixedY);
  VZ_FIELD(FixedZ);
  VZ_FIELD(DirectVelocity);
  VZ_FIELD(Speed);
  VZ_FIELD(SpeedMin);
  VZ_FIELD(SpeedMax);
  VZ_FIELD(SpeedPedal);
  VZ_FIELD(PitchRate);
  VZ_FIELD(YawRate);
  VZ_FIELD(RollRate);
  VZ_FIELD(BankAngle);
  VZ_FIELD(worldMin);
  VZ_FIELD(worldMax);
  VZ_FIELD(minHeight);
  t.Op("TurnControl", &FlightCraftC::TurnControl);
  t.Op("SpeedUp", &FlightCraftC::SpeedUp);
}

}  // namespace vz
