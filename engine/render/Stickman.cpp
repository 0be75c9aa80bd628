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

void Submit(Renderer& r, const Vec3 (&j)[kJointCount], const Style& s) {
  for (const Limb& l : kLimbs) r.SubmitLimb(j[l.from], j[l.to], s.limbRadius, s.material, s.colour, s.layerMask, false);
  // Joint balls only round off the bends; the limbs' shadows already cover theirs.
  for (int i = 0; i < kJointCount; ++i)
    if (i != Head) r.SubmitSphere(j[i], s.limbRadius, s.material, s.colour, s.layerMask, false);
  Vec3 up = Normalized(j[Head] - j[Neck]);
  if (SqrMagnitude(up) < 0.5f) up = Vec3(0, 1, 0);
  r.SubmitSphere(j[Head] + up * (s.headRadius * 0.75f), s.headRadius, s.material, s.colour, s.layerMask);
}

void WalkPose(const Vec3& root, float yawDegrees, float phase, Vec3 (&j)[kJointCount]) {
  // Built facing +Z with +X to the right, then turned by yaw about the feet.
  float sw = std::sin(phase), cw = std::cos(phase);
  auto swing = [](float length, float degrees) {  // a bone hanging down, swung forward by degrees
    float a = degrees * kDeg2Rad;
    return Vec3(0, -length * std::cos(a), length * std::sin(a));
  };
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
    int ua = side == 0 ? UpperArmL : UpperArmR;
    p[ua] = p[Chest] + Vec3(0.19f * x, -0.03f, 0);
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
