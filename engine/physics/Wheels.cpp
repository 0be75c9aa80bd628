// Wheels: a suspension ray, spring and damper, and a simple tyre per wheel, applied to a dynamic chassis.
//
// Each step, before the solver, every wheel casts its suspension ray down the chassis' up axis. A
// grounded wheel pushes the chassis up with spring and damper, drives and brakes along its rolling
// direction and resists sliding across it. Tyre forces aim to cancel the contact's slip within the
// step, shared between the grounded wheels and weighted by the chassis' effective mass at the
// contact, so they cannot overshoot; they are capped by the grip times the load (a friction ellipse),
// which is where drifting comes from.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/SceneImpl.h"

namespace vz::phys {

namespace {

// How much of the tyre's roll and pitch lever is kept: forces act between the contact and the centre
// of mass height, as a real car's anti-roll geometry would do.
constexpr float kRollInfluence = 0.1f;
constexpr float kPitchInfluence = 0.5f;
constexpr float kRollingResistance = 0.015f;  // of the load
constexpr float kAirSpinDecay = 0.99f;
constexpr float kTwoPi = 6.2831853f;

bool ValidWheel(const WheelDesc& d) {
  return Finite(d.mountPoint) && Finite(d.radius) && d.radius > 0 && Finite(d.targetPosition) && Finite(d.suspensionRestLength) &&
         d.suspensionRestLength >= 0 && Finite(d.spring) && d.spring >= 0 && Finite(d.damper) && d.damper >= 0 &&
         Finite(d.forwardGrip) && d.forwardGrip >= 0 && Finite(d.sidewaysGrip) && d.sidewaysGrip >= 0 && Finite(d.mass) &&
         d.mass > 0;
}

}  // namespace

WheelId PhysicsScene::AddWheel(BodyId chassis, const WheelDesc& desc) {
  Impl& I = *impl_;
  Body* b = I.Get(chassis);
  if (!b) return {};
  if (b->type != BodyType::Dynamic || b->controller) {
    LogError("physics: a wheel needs a dynamic chassis (body ", chassis.index, ")");
    return {};
  }
  if (!ValidWheel(desc)) {
    LogError(
        "physics: wheel refused: radius and mass must be positive, lengths, spring, damper and grip "
        "finite and not negative");
    return {};
  }
  uint32_t slot;
  if (!I.freeWheels.empty()) {
    slot = I.freeWheels.back();
    I.freeWheels.pop_back();
  } else {
    slot = uint32_t(I.wheels.size());
    I.wheels.emplace_back();
  }
  Wheel& w = I.wheels[slot];
  uint32_t generation = w.generation;
  w = Wheel{};
  w.generation = generation;
  w.alive = true;
  w.chassis = chassis.index;
  w.desc = desc;
  w.state.suspensionLength = desc.suspensionRestLength;
  if (b->wheels.empty()) I.chassisList.push_back(chassis.index);
  b->wheels.push_back(slot);
  return WheelId{slot, w.generation};
}

void PhysicsScene::RemoveWheel(WheelId id) {
  Impl& I = *impl_;
  Wheel* w = I.GetWheel(id);
  if (!w) return;
  Body& b = I.bodies[w->chassis];
  b.wheels.erase(std::remove(b.wheels.begin(), b.wheels.end(), id.index), b.wheels.end());
  if (b.wheels.empty()) {
    I.chassisList.erase(std::remove(I.chassisList.begin(), I.chassisList.end(), w->chassis), I.chassisList.end());
  }
  w->alive = false;
  if (++w->generation == 0) w->generation = 1;
  I.freeWheels.push_back(id.index);
}

bool PhysicsScene::IsValid(WheelId id) const { return impl_->GetWheel(id) != nullptr; }

void PhysicsScene::SetWheelDesc(WheelId id, const WheelDesc& desc) {
  Wheel* w = impl_->GetWheel(id);
  if (!w) return;
  if (!ValidWheel(desc)) {
    LogError("physics: wheel settings refused: radius and mass must be positive, the rest finite and not negative");
    return;
  }
  w->desc = desc;
}

WheelDesc PhysicsScene::GetWheelDesc(WheelId id) const {
  const Wheel* w = impl_->GetWheel(id);
  return w ? w->desc : WheelDesc{};
}

void PhysicsScene::SetMotorTorque(WheelId id, float t) {
  Impl& I = *impl_;
  Wheel* w = I.GetWheel(id);
  if (!w) return;
  if (!Finite(t)) {
    LogOnce("physics-motor-nonfinite", "physics: SetMotorTorque refused a non-finite torque");
    return;
  }
  if (t != w->motor) I.bodies[w->chassis].rb->activate(true);
  w->motor = t;
}

void PhysicsScene::SetBrakeTorque(WheelId id, float t) {
  Impl& I = *impl_;
  Wheel* w = I.GetWheel(id);
  if (!w) return;
  if (!Finite(t)) {
    LogOnce("physics-brake-nonfinite", "physics: SetBrakeTorque refused a non-finite torque");
    return;
  }
  w->brake = std::max(0.0f, t);
}

void PhysicsScene::SetSteerAngle(WheelId id, float degrees) {
  Impl& I = *impl_;
  Wheel* w = I.GetWheel(id);
  if (!w) return;
  if (!Finite(degrees)) {
    LogOnce("physics-steer-nonfinite", "physics: SetSteerAngle refused a non-finite angle");
    return;
  }
  if (degrees != w->steer) I.bodies[w->chassis].rb->activate(true);
  w->steer = degrees;
}

float PhysicsScene::MotorTorque(WheelId id) const {
  const Wheel* w = impl_->GetWheel(id);
  return w ? w->motor : 0.0f;
}
float PhysicsScene::BrakeTorque(WheelId id) const {
  const Wheel* w = impl_->GetWheel(id);
  return w ? w->brake : 0.0f;
}
float PhysicsScene::SteerAngle(WheelId id) const {
  const Wheel* w = impl_->GetWheel(id);
  return w ? w->steer : 0.0f;
}

WheelState PhysicsScene::GetWheelState(WheelId id) const {
  const Wheel* w = impl_->GetWheel(id);
  return w ? w->state : WheelState{};
}

void PhysicsScene::Impl::UpdateWheels(float dt) {
  for (uint32_t cs : chassisList) {
    Body& b = bodies[cs];
    if (!b.inWorld || b.type != BodyType::Dynamic) {
      for (uint32_t wi : b.wheels) wheels[wi].state.grounded = false;
      continue;
    }
    btRigidBody& rb = *b.rb;
    if (!rb.isActive()) {
      bool driven = false;
      for (uint32_t wi : b.wheels) driven = driven || wheels[wi].motor != 0.0f;
      if (!driven) continue;  // parked and asleep: leave it be
      rb.activate(true);
    }
    const btTransform& T = rb.getWorldTransform();
    const btMatrix3x3& basis = T.getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 bodyForward = basis.getColumn(2);
    const btVector3 comPos = rb.getCenterOfMassPosition();
    QueryFilter wheelFilter;
    wheelFilter.layerMask = layerMatrix[b.layer];
    wheelFilter.ignore = IdOf(cs);

    // Rays first: the load is shared between the wheels that touch.
    int grounded = 0;
    for (uint32_t wi : b.wheels) {
      Wheel& w = wheels[wi];
      const WheelDesc& d = w.desc;
      btVector3 mount = T * (ToBt(d.mountPoint) - b.com);
      RaycastHit hit;
      bool touch = RayClosest(mount, -up, d.suspensionRestLength + d.radius, wheelFilter, &hit);
      w.state.grounded = touch;
      if (touch) {
        ++grounded;
        w.state.suspensionLength = std::clamp(hit.distance - d.radius, 0.0f, d.suspensionRestLength);
        w.state.point = hit.point;
        w.state.normal = hit.normal;
        w.state.ground = hit.body;
        w.state.groundUserId = hit.userId;
      } else {
        w.state.suspensionLength = d.suspensionRestLength;
        w.state.point = ToVz(mount - up * (d.suspensionRestLength + d.radius));
        w.state.normal = ToVz(up);
        w.state.ground = BodyId{};
        w.state.groundUserId = 0;
        w.state.suspensionForce = 0;
        w.state.forwardSlip = 0;
        w.state.sidewaysSlip = 0;
      }
      w.state.center = ToVz(mount - up * w.state.suspensionLength);
    }

    const float share = grounded > 0 ? 1.0f / float(grounded) : 0.0f;
    const float weightShare = b.mass * gravity.length() / float(b.wheels.size());
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    for (uint32_t wi : b.wheels) {
      Wheel& w = wheels[wi];
      const WheelDesc& d = w.desc;
      const float steerRad = w.steer * 0.017453292519943295f;
      const btQuaternion steerRot(up, steerRad);
      if (w.state.grounded) {
        btVector3 point = ToBt(w.state.point);
        btVector3 n = ToBt(w.state.normal);
        btVector3 r = point - comPos;
        btVector3 v = rb.getVelocityInLocalPoint(r);

        // Suspension: the wheel's share of the weight at the target position, the spring around it,
        // the damper on the speed along the suspension axis.
        float compression = d.suspensionRestLength - w.state.suspensionLength;
        float target = std::clamp(d.targetPosition, 0.0f, 1.0f) * d.suspensionRestLength;
        float load = std::max(0.0f, weightShare + d.spring * (compression - target) - d.damper * v.dot(up));
        rb.applyForce(up * load, r);
        w.state.suspensionForce = load;

        // Tyre frame on the ground.
        btVector3 fwd = quatRotate(steerRot, bodyForward);
        fwd -= n * fwd.dot(n);
        if (fwd.length2() < 1e-8f) fwd = bodyForward;
        fwd.normalize();
        btVector3 side = n.cross(fwd).normalized();
        w.state.forward = ToVz(fwd);
        w.state.sideways = ToVz(side);
        float vLong = v.dot(fwd), vLat = v.dot(side);
        auto effectiveMass = [&](const btVector3& dir) {
          btVector3 rc = r.cross(dir);
          float inv = rb.getInvMass() + rc.dot(invI * rc);
          return inv > 0 ? 1.0f / inv : 0.0f;
        };
        float stopLong = -vLong * effectiveMass(fwd) * share / dt;  // force that stops the contact this step
        float stopLat = -vLat * effectiveMass(side) * share / dt;

        float drive = w.motor / d.radius;
        float brake = 0.0f;
        if (w.brake > 0.0f) {
          float maxBrake = w.brake / d.radius;
          brake = std::clamp(stopLong - drive, -maxBrake, maxBrake);
        }
        float rolling = std::clamp(stopLong, -kRollingResistance * load, kRollingResistance * load);
        float fLong = drive + brake + rolling;
        float fLat = stopLat;
        // Friction ellipse: the tyre gives at most grip times the load.
        float maxLong = d.forwardGrip * load, maxLat = d.sidewaysGrip * load;
        float ex = maxLong > 0 ? fLong / maxLong : (fLong != 0 ? 1e9f : 0.0f);
        float ey = maxLat > 0 ? fLat / maxLat : (fLat != 0 ? 1e9f : 0.0f);
        float e = std::sqrt(ex * ex + ey * ey);
        if (e > 1.0f) {
          fLong /= e;
          fLat /= e;
        }
        float h = r.dot(up);  // negative: the contact is below the centre of mass
        btVector3 longAt = r - up * (h * (1.0f - kPitchInfluence));
        btVector3 latAt = r - up * (h * (1.0f - kRollInfluence));
        rb.applyForce(fwd * fLong, longAt);
        rb.applyForce(side * fLat, latAt);

        // What the car presses into a moving ground comes back to it.
        Body* ground = Get(w.state.ground);
        if (ground && ground->type == BodyType::Dynamic && ground->inWorld) {
          btRigidBody& g = *ground->rb;
          g.applyForce(-(up * load + fwd * fLong + side * fLat), point - g.getCenterOfMassPosition());
          g.activate(true);
        }

        bool locked = w.brake > 0.0f && w.brake / d.radius >= maxLong && std::fabs(vLong) > 0.05f;
        w.omega = locked ? 0.0f : vLong / d.radius;
        w.state.forwardSlip = vLong - w.omega * d.radius;
        w.state.sidewaysSlip = vLat;
      } else {
        w.state.forward = ToVz(quatRotate(steerRot, bodyForward));
        w.state.sideways = ToVz(up.cross(quatRotate(steerRot, bodyForward)));
        float inertia = 0.5f * d.mass * d.radius * d.radius;
        w.omega += w.motor / inertia * dt;
        float brakeStep = w.brake / inertia * dt;
        w.omega = std::fabs(w.omega) <= brakeStep ? 0.0f : w.omega - std::copysign(brakeStep, w.omega);
        w.omega *= kAirSpinDecay;
      }
      w.spin = std::fmod(w.spin + w.omega * dt, kTwoPi);
      w.state.compression =
          d.suspensionRestLength > 0 ? (d.suspensionRestLength - w.state.suspensionLength) / d.suspensionRestLength : 0.0f;
      w.state.rpm = w.omega * 60.0f / kTwoPi;
      btQuaternion pose = T.getRotation() * btQuaternion(btVector3(0, 1, 0), steerRad) * btQuaternion(btVector3(1, 0, 0), w.spin);
      w.state.rotation = ToVz(pose);
    }
  }
}

}  // namespace vz::phys
