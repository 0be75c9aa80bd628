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
  Vec3 headUp{0, 1, 0};  // the head's way up when the neck gives none
};

// Levels of detail by Renderer::ViewDistance. Near: every limb, a ball on each joint, the head. Beyond
// kMiddleDistance the joint balls go (a limb is under three pixels wide there, so the rounded bends
// do not show). Beyond kFarDistance the spine is one limb and each arm and leg two (a figure under
// twenty pixels tall). ShadowOnly: the far limbs and head, casting a shadow into a view they are not in.
enum class Detail : uint8_t { Near, Middle, Far, ShadowOnly };
inline constexpr float kMiddleDistance = 30.0f, kFarDistance = 60.0f;
// The far figure's limbs.
inline constexpr Limb kFarLimbs[] = {{Hips, Neck},       {Neck, Head},       {Chest, LowerArmL}, {LowerArmL, HandL},
                                     {Chest, LowerArmR}, {LowerArmR, HandR}, {Hips, LowerLegL},  {LowerLegL, FootL},
                                     {Hips, LowerLegR},  {LowerLegR, FootR}};
// A sphere round a figure standing or moving about its hips.
inline constexpr float kReachFromHips = 1.3f;

// The level of detail for a figure whose hips are at `hips`, as the frame's declared views see it.
Detail DetailFor(const Renderer& renderer, const Vec3& hips, float headRadius, uint32_t layerMask, bool* seen);

// Draws the limbs between the joints, one ball per joint and a round head above the Head joint, in the
// given detail. `found` (optional) leaves out joints that are missing and the limbs that touch them.
void Submit(Renderer& renderer, const Vec3 (&joints)[kJointCount], const Style& style, Detail detail = Detail::Near,
            const bool* found = nullptr);
// Draws the figure as the frame's views need it, or nothing when no view sees it or its shadow.
void SubmitSeen(Renderer& renderer, const Vec3 (&joints)[kJointCount], const Style& style);

// A walking pose for demos and benchmarks: feet on the ground at root, facing yaw (degrees, 0 is +Z),
// phase in radians through the stride.
void WalkPose(const Vec3& root, float yawDegrees, float phase, Vec3 (&joints)[kJointCount]);

}  // namespace vz::gfx::stickman
