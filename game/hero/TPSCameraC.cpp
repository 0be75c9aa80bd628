// A third-person camera rig's clamped orbit.
#include "game/hero/TPSCameraC.h"

#include <algorithm>
#include <cmath>

#include "engine/kits/FollowCameraC.h"
#include "engine/reflect/Reflect.h"

namespace {
// Local Euler angles come back in 0..360; the clamps are about zero.
float Signed(float deg) {
  deg = std::fmod(deg, 360.0f);
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}
vz::Vec3 Current(const vz::Transform* t) {
  vz::Vec3 e = t->localEulerAngles();
  return {Signed(e.x), Signed(e.y), Signed(e.z)};
}
}  // namespace

void TPSCameraC::melee() {
  euler = Current(transform());
  lockOn = false;
}

void TPSCameraC::shoot() {
  euler = Current(transform());
  lockOn = true;
}

void TPSCameraC::Start() {
  rest_ = euler;
  restKnown_ = true;
}

void TPSCameraC::Recenter() {
  // Not started yet (its rig hidden since the scene began): nothing has turned it from the scene's angles.
  if (!restKnown_) Start();
  euler = vz::Vec3(rest_.x, 0, 0);
  RotLeftRight = RotUpDown = 0;
  transform()->SetLocalEulerAngles(euler);
  vz::FollowCameraC* rig = GetComponentInParent<vz::FollowCameraC>();
  vz::Transform* hero = target ? target.get() : (rig ? rig->target.get() : nullptr);
  if (!rig || !hero) return;
  vz::Vec3 f = hero->forward();
  f.y = 0;
  if (glm::length(f) > 1e-4f)
    rig->transform()->SetRotation(vz::QuatFromEuler(vz::Vec3(0, std::atan2(f.x, f.z) * vz::kRad2Deg, 0)));
  rig->Snap();
}

void TPSCameraC::Update() {
  if (!target) return;
  // The angles computed last frame are shown now.
  transform()->SetLocalEulerAngles(euler);
  euler.x = std::clamp(euler.x + RotUpDown, minx, maxx);
  euler.y = euler.y + RotLeftRight;
  if (euler.y >= maxY) euler.y = maxY;
  if (euler.y <= minY) euler.y = minY;
}

VZ_REFLECT(TPSCameraC) {
  VZ_FIELD(target);
  VZ_FIELD(minY);
  VZ_FIELD(maxY);
  VZ_FIELD(minx);
  VZ_FIELD(maxx);
  VZ_FIELD(lockOn);
  VZ_FIELD(RotLeftRight);
  VZ_FIELD(RotUpDown);
  VZ_FIELD(euler);
  t.Op("melee", &TPSCameraC::melee);
  t.Op("shoot", &TPSCameraC::shoot);
  t.Op("Recenter", &TPSCameraC::Recenter);
}
