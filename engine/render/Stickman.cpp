// Stickman drawing and a procedural walk for demos.
#include "engine/render/Stickman.h"

#include <cmath>

namespace vz::gfx::stickman {

namespace {
constexpr const char* kNames[kJointCount] = {"Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm.L",
                                             "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L",
                                             "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R"};
}

const char* JointName(int j) { return j >= 0 && j < kJointCount ? kNames[j] : "?"; }

int JointFromName(std::string_view name) {
  for (int i = 0; i < kJointCount; ++i)
    if (name == kNames[i]) return i;
  return -1;
}

Detail DetailFor(const Renderer& r, const Vec3& hips, float headRadius, uint32_t layerMask, bool* seen) {
  Renderer::Seen v = r.InView(hips, kReachFromHips + headRadius, layerMask);
  *seen = v != Renderer::Seen::No;
  if (v == Renderer::Seen::ShadowOnly) return Detail::ShadowOnly;
  float d = r.ViewDistance(hips);
  return d > kFarDistance ? Detail::Far : d > kMiddleDistance ? Detail::Middle : Detail::Near;
}

void Submit(Renderer& r, const Vec3 (&j)[kJointCount], const Style& s, Detail detail, const bool* found) {
  auto ok = [&](int i) { return !found || found[i]; };
  DrawItem d;
  d.material = s.material;
  d.tint = s.colour;
  d.layerMask = s.layerMask;
  d.mesh = r.LimbMesh();
  d.shadowOnly = detail == Detail::ShadowOnly;
  auto limbs = [&](auto& list) {
    for (const Limb& l : list)
      if (ok(l.from) && ok(l.to) && Renderer::LimbModel(j[l.from], j[l.to], s.limbRadius, d.model)) r.Submit(d);
  };
  if (detail == Detail::Near || detail == Detail::Middle) limbs(kLimbs);
  else limbs(kFarLimbs);
  if (detail == Detail::Near) {
    // Joint balls only round off the bends; the limbs' shadows already cover theirs.
    d.mesh = r.BallMesh(s.limbRadius);
    d.castsShadow = false;
    // A second camera further off (the map) leaves them out; the room above the switch distance is for
    // balls a limb's length further than the hips the detail was chosen by.
    d.detailDistance = kMiddleDistance * 1.5f;
    float lr = s.limbRadius;
    for (int i = 0; i < kJointCount; ++i)
      if (i != Head && ok(i)) {
        d.model = Mat4(Vec4(lr, 0, 0, 0), Vec4(0, lr, 0, 0), Vec4(0, 0, lr, 0), Vec4(j[i], 1));
        r.Submit(d);
      }
  }
  if (!ok(Head) || !(s.headRadius > 0)) return;
  Vec3 up = ok(Neck) ? Normalized(j[Head] - j[Neck]) : Vec3(0);
  if (SqrMagnitude(up) < 0.5f) up = s.headUp;
  float hr = s.headRadius;
  d.detailDistance = 0;
  d.mesh = r.BallMesh(hr);
  d.castsShadow = true;
  d.model = Mat4(Vec4(hr, 0, 0, 0), Vec4(0, hr, 0, 0), Vec4(0, 0, hr, 0), Vec4(j[Head] + up * (hr * 0.75f), 1));
  r.Submit(d);
}

void SubmitSeen(Renderer& r, const Vec3 (&j)[kJointCount], const Style& s) {
  bool seen = false;
  Detail detail = DetailFor(r, j[Hips], s.headRadius, s.layerMask, &seen);
  if (seen) Submit(r, j, s, detail);
}

void WalkPose(const Vec3& root, float yawDegrees, float phase, Vec3 (&j)[kJointCount]) {
  // Built facing +Z with +X to the right, then turned by yaw about the feet.
  float sw = std::sin(phase), cw = std::cos(phase);
  auto swing = [](float length, float degrees) {  // a bone hanging down, swung forward by degrees
    float a = degrees * kDeg2Rad;
    return Vec3(0, -length * std::cos(a), length * std::sin(a));
  };
  // The body is highest when the thighs hang straight. At phase 0 the left foot joint is at 0.98 -
  // 0.04 - 0.45 - 0.42 = 0.07, just above the default limb radius.
  float bob = 0.03f * std::fabs(cw);
  Vec3 p[kJointCount];
  p[Hips] = Vec3(0, 0.95f + bob, 0);
  p[Spine] = p[Hips] + Vec3(0, 0.16f, 0.01f);
  p[Chest] = p[Spine] + Vec3(0, 0.28f, 0.02f);
  p[Neck] = p[Chest] + Vec3(0, 0.12f, 0.0f);
  p[Head] = p[Neck] + Vec3(0, 0.08f, 0.0f);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.0f : 1.0f;  // left is -X
    float s = side == 0 ? sw : -sw;
    // Upper, lower and end joints are consecutive in Joint; ua + 1 and ua + 2 depend on that.
    int ua = side == 0 ? UpperArmL : UpperArmR;
    p[ua] = p[Chest] + Vec3(0.19f * x, -0.03f, 0);
    // The minus sign swings each arm against the leg on its side.
    p[ua + 1] = p[ua] + swing(0.29f, -26.0f * s) + Vec3(0.03f * x, 0, 0);
    p[ua + 2] = p[ua + 1] + swing(0.26f, -26.0f * s + 25.0f);
    int ul = side == 0 ? UpperLegL : UpperLegR;
    p[ul] = p[Hips] + Vec3(0.11f * x, -0.04f, 0);
    float thigh = 28.0f * s;
    float knee = 38.0f * std::max(0.0f, side == 0 ? -cw : cw);
    p[ul + 1] = p[ul] + swing(0.45f, thigh);
    p[ul + 2] = p[ul + 1] + swing(0.42f, thigh - knee);
  }
  Quat turn = glm::angleAxis(yawDegrees * kDeg2Rad, Vec3(0, 1, 0));
  for (int i = 0; i < kJointCount; ++i) j[i] = root + turn * p[i];
}

}  // namespace vz::gfx::stickman
