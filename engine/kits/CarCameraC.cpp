// The car-controller kit's follow camera.
#include "engine/kits/CarCameraC.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
// Fraction of the remaining gap to close in dt seconds. The exponential makes two half steps leave
// the same remainder as one whole step, so the motion doesn't depend on frame rate. Sharpness 8
// over 1/60 s closes about 12%.
float Ease(float sharpness, float dt) { return 1.0f - std::exp(-std::max(0.0f, sharpness) * dt); }
float YawOf(const Vec3& fwd) { return glm::degrees(std::atan2(fwd.x, fwd.z)); }
}  // namespace

// Makes the next placement jump behind the car instead of gliding there from wherever the camera
// stood.
void CarCameraC::OnEnable() { placed_ = false; }

void CarCameraC::Snap() { Place(0, true); }

void CarCameraC::LateUpdate() {
  if (!target) {
    LogOnce(Str("CarCamera.noTarget.", gameObject()->name), "Car camera ", gameObject()->name, " has no target: it stays put");
    return;
  }
  Place(Time::deltaTime, !placed_);
}

void CarCameraC::Place(float dt, bool snap) {
  Transform* car = target.get();
  if (!car) return;
  Vec3 fwd = car->forward();
  float carYaw = YawOf(Vec3(fwd.x, 0, fwd.z));
  if (snap) yaw_ = carYaw;
  else yaw_ += DeltaAngle(yaw_, carYaw) * Ease(headingSharpness, dt);

  float r = glm::radians(yaw_);
  // Heading 0 is +Z and 90 is +X, so at yaw 90 this points to -X.
  Vec3 back(-std::sin(r), 0, -std::cos(r));
  Vec3 focus = car->position() + Vec3(0, lookHeight, 0);
  Vec3 want = car->position() + back * distance + Vec3(0, height, 0);

  // Keep out of buildings: a sphere cast from the focus towards where the camera wants to stand.
  Vec3 dir = want - focus;
  float len = glm::length(dir);
  if (len > 1e-4f) {
    dir /= len;
    RaycastHit hit;
    uint32_t mask = 0;
    for (const std::string& name : collisionLayers) mask |= LayerMask::Of(Layers::NameToLayer(name)).value;
    // The cast stops at the wanted position, so obstacles beyond it don't count. A hit at 4 m puts
    // the camera 4 m from the focus; one at 0.8 m is held at minDistance, 1.5 by default.
    if (Physics::SphereCast(focus, collisionRadius, dir, hit, len, mask, QueryTriggerInteraction::Ignore))
      want = focus + dir * std::max(minDistance, hit.distance);
  }

  Transform* self = transform();
  Vec3 pos = snap ? want : glm::mix(self->position(), want, Ease(followSharpness, dt));
  self->SetPosition(pos);
  // Aims from the position actually reached, so the car stays centred while the camera lags. The
  // length test skips the case where there is no direction to look in.
  if (glm::length(focus - pos) > 1e-3f) self->SetRotation(LookRotation(focus - pos, Vec3(0, 1, 0)));
  placed_ = true;
}

VZ_REFLECT(CarCameraC) {
  VZ_FIELD(target);
  VZ_FIELD(distance);
  VZ_FIELD(height);
  VZ_FIELD(lookHeight);
  VZ_FIELD(followSharpness);
  VZ_FIELD(headingSharpness);
  VZ_FIELD(minDistance);
  VZ_FIELD(collisionRadius);
  VZ_FIELD(collisionLayers);
  t.Op("Snap", &CarCameraC::Snap);
}

}  // namespace vz
