// Skeletons (named joints, hierarchy, bind offsets), poses and joint matrices; the stickman rig.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vz::anim {

// One bit per joint index; a rig has at most 64 joints.
using JointMask = std::uint64_t;
inline constexpr int kMaxJoints = 64;
inline constexpr JointMask kAllJoints = ~JointMask(0);
inline constexpr JointMask JointBit(int j) { return JointMask(1) << j; }

struct Joint {
  std::string name;
  int parent = -1;  // index of an earlier joint, -1 for the root
  Vec3 offset{0};   // bind position in the parent's space (the root's: in the model's space)
};

// A joint rotation per joint (local, relative to the parent, identity = bind) and the root offset that
// clips add to the root's bind position (jumps, rolls, falls).
struct Pose {
  std::vector<Quat> rotations;
  Vec3 rootOffset{0};
};

class Skeleton {
 public:
  // Joints must come parent before child. Returns false (and logs) on a bad table.
  bool Build(std::vector<Joint> joints);

  // The game's stickman: about 1.8 units tall, standing on y = 0 with the hips near y = 1, facing +Z,
  // its left side on +X.
  static const Skeleton& Stickman();

  int jointCount() const { return int(joints_.size()); }
  const Joint& joint(int j) const { return joints_[size_t(j)]; }
  const std::vector<Joint>& joints() const { return joints_; }
  // Index of a joint by exact name, -1 if none.
  int Find(std::string_view name) const;
  // The joint and every joint below it.
  JointMask Subtree(int j) const;
  JointMask allJoints() const { return joints_.size() >= 64 ? kAllJoints : (JointBit(jointCount()) - 1); }

  // A pose with every joint at its bind rotation and no root offset.
  Pose BindPose() const;
  Vec3 LocalPosition(const Pose& pose, int j) const {
    return j == 0 ? joints_[0].offset + pose.rootOffset : joints_[size_t(j)].offset;
  }
  // Joint-to-parent matrices, one per joint.
  void LocalMatrices(const Pose& pose, Mat4* out) const;
  // Joint-to-model matrices from local ones (parents come first, so one pass does it).
  void WorldMatrices(const Mat4* local, Mat4* out) const;
  // Joint positions (and, if asked, rotations) in model space.
  void WorldPositions(const Pose& pose, Vec3* out, Quat* rotations = nullptr) const;

 private:
  std::vector<Joint> joints_;
  std::vector<JointMask> subtree_;
};

}  // namespace vz::anim
