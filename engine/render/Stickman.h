// Stickman figures: the joint names of their skeletons, the limbs between joints, and drawing them.
#pragma once
#include <string_view>

#include "engine/render/Renderer.h"

namespace vz::gfx::stickman {

enum Joint : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  FootL,
  UpperLegR,
  LowerLegR,
  FootR,
  kJointCount
};

// "Hips", "Spine", ..., "UpperArm.L", ..., "Foot.R": the names of the skeleton's objects.
const char* JointName(int joint);
// -1 when the name is not a joint.
int JointFromName(std::string_view name);

struct Limb {
  int from, to;
};
// The sixteen limbs: spine and neck, shoulders, arms, hips and legs.
inline constexpr Limb kLimbs[] = {{Hips, Spine},          {Spine, Chest},         {Chest, Neck},          {Neck, Head},
                                  {Chest, UpperArmL},     {UpperArmL, LowerArmL}, {LowerArmL, HandL},     {Chest, UpperArmR},
                                  {UpperArmR, LowerArmR}, {LowerArmR, HandR},     {Hips, UpperLegL},      {UpperLegL, LowerLegL},
                                  {LowerLegL, FootL},     {Hips, UpperLegR},      {UpperLegR, LowerLegR}, {LowerLegR, FootR}};
inline constexpr int kLimbCount = int(sizeof(kLimbs) / sizeof(kLimbs[0]));

struct Style {
  MaterialId material = 0;
  Color colour = Color::White();
  float limbRadius = 0.065f;
  float headRadius = 0.16f;
  uint32_t layerMask = 1;
};

// Draws the limbs between the joints, one ball per joint and a round head above the Head joint.
void Submit(Renderer& renderer, const Vec3 (&joints)[kJointCount], const Style& style);

// A walking pose for demos and benchmarks: feet on the ground at root, facing yaw (degrees, 0 is +Z),
// phase in radians through the stride.
void WalkPose(const Vec3& root, float yawDegrees, float phase, Vec3 (&joints)[kJointCount]);

}  // namespace vz::gfx::stickman
