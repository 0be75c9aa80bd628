// The stickman rig and joint matrix maths.
#include "engine/anim/Rig.h"

#include <unordered_set>

#include "engine/core/Log.h"

namespace vz::anim {

// Holds a joint tree as a flat list with parents before children. Build enforces that order, and
// the rest leans on it: subtree masks are folded in one backward pass, and world transforms are
// chained in one forward pass. A list that fails a check is logged and leaves the skeleton as it
// was. LocalMatrices turns a pose into parent-relative transforms for WorldMatrices to chain,
// while WorldPositions works straight from the pose.
bool Skeleton::Build(std::vector<Joint> joints) {
  if (joints.empty() || int(joints.size()) > kMaxJoints) {
    LogError("Skeleton: needs 1 to ", kMaxJoints, " joints, got ", joints.size());
    return false;
  }
  std::unordered_set<std::string> names;
  for (size_t i = 0; i < joints.size(); ++i) {
    const Joint& jt = joints[i];
    // True when the first joint has no parent and when a later joint has one; a second root fails
    // here.
    bool rootOk = (i == 0) == (jt.parent < 0);
    if (!rootOk || jt.parent >= int(i)) {
      LogError("Skeleton: joint '", jt.name, "' must have an earlier parent (only the first joint is the root)");
      return false;
    }
    if (jt.name.empty() || !names.insert(jt.name).second) {
      LogError("Skeleton: joint names must be unique and not empty ('", jt.name, "')");
      return false;
    }
  }
  joints_ = std::move(joints);
  subtree_.assign(joints_.size(), 0);
  // Children come after parents, so walking backwards folds each subtree into its parent.
  for (int j = jointCount() - 1; j >= 0; --j) {
    // A joint's mask is complete before it goes to the parent: Hand.L (7) joins LowerArm.L (6),
    // then both join UpperArm.L (5).
    subtree_[size_t(j)] |= JointBit(j);
    int p = joints_[size_t(j)].parent;
    if (p >= 0) subtree_[size_t(p)] |= subtree_[size_t(j)];
  }
  return true;
}

const Skeleton& Skeleton::Stickman() {
  // Built once, on first use, and shared by all callers. Parent numbers are positions in this
  // list, so inserting or moving a joint means renumbering them.
  static const Skeleton rig = [] {
    // Bind offsets from the parent joint, in units (about metres). Left is +X.
    std::vector<Joint> t = {
        {"Hips", -1, {0.0f, 1.00f, 0.0f}},        {"Spine", 0, {0.0f, 0.15f, 0.0f}},    {"Chest", 1, {0.0f, 0.23f, 0.0f}},
        {"Neck", 2, {0.0f, 0.12f, 0.0f}},         {"Head", 3, {0.0f, 0.15f, 0.0f}},     {"UpperArm.L", 2, {0.18f, 0.08f, 0.0f}},
        {"LowerArm.L", 5, {0.0f, -0.28f, 0.0f}},  {"Hand.L", 6, {0.0f, -0.26f, 0.0f}},  {"UpperArm.R", 2, {-0.18f, 0.08f, 0.0f}},
        {"LowerArm.R", 8, {0.0f, -0.28f, 0.0f}},  {"Hand.R", 9, {0.0f, -0.26f, 0.0f}},  {"UpperLeg.L", 0, {0.10f, -0.05f, 0.0f}},
        {"LowerLeg.L", 11, {0.0f, -0.45f, 0.0f}}, {"Foot.L", 12, {0.0f, -0.45f, 0.0f}}, {"UpperLeg.R", 0, {-0.10f, -0.05f, 0.0f}},
        {"LowerLeg.R", 14, {0.0f, -0.45f, 0.0f}}, {"Foot.R", 15, {0.0f, -0.45f, 0.0f}},
    };
    Skeleton s;
    s.Build(std::move(t));
    return s;
  }();
  return rig;
}

int Skeleton::Find(std::string_view name) const {
  for (size_t i = 0; i < joints_.size(); ++i)
    if (joints_[i].name == name) return int(i);
  return -1;
}

JointMask Skeleton::Subtree(int j) const {
  // An index of -1 from a failed Find gives an empty mask.
  if (j < 0 || j >= jointCount()) return 0;
  return subtree_[size_t(j)];
}

Pose Skeleton::BindPose() const {
  Pose p;
  p.rotations.assign(joints_.size(), Quat(1, 0, 0, 0));
  return p;
}

void Skeleton::LocalMatrices(const Pose& pose, Mat4* out) const {
  // Written out rather than through the generic quaternion-to-matrix path: it runs for every joint of
  // every character each frame.
  for (int j = 0; j < jointCount(); ++j) {
    // The formulas assume a unit quaternion; any other length would add scale or skew.
    const Quat& q = pose.rotations[size_t(j)];
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Vec3 t = LocalPosition(pose, j);
    Mat4& m = out[j];
    // Each m[n] is a column: three rotated axes, then the translation.
    m[0] = Vec4(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0);
    m[1] = Vec4(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0);
    m[2] = Vec4(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0);
    m[3] = Vec4(t, 1);
  }
}

void Skeleton::WorldMatrices(const Mat4* local, Mat4* out) const {
  for (int j = 0; j < jointCount(); ++j) {
    int p = joints_[size_t(j)].parent;
    if (p < 0) {
      out[j] = local[j];
      continue;
    }
    // Both are rigid transforms, so the bottom rows stay (0, 0, 0, 1).
    const Mat4& a = out[p];
    const Mat4& b = local[j];
    Mat4& m = out[j];
    for (int c = 0; c < 4; ++c) {
      // Only the translation column has a 1 in its last row, so only it picks up the parent's
      // position.
      Vec4 col = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2];
      if (c == 3) col += a[3];
      m[c] = col;
    }
  }
}

void Skeleton::WorldPositions(const Pose& pose, Vec3* out, Quat* rotations) const {
  std::vector<Quat> local;
  Quat* rot = rotations;
  // Children need their parent's world rotation, so a scratch array stands in when the caller
  // wants positions only.
  if (!rot) {
    local.resize(joints_.size());
    rot = local.data();
  }
  for (int j = 0; j < jointCount(); ++j) {
    int p = joints_[size_t(j)].parent;
    Vec3 lp = LocalPosition(pose, j);
    if (p < 0) {
      rot[j] = pose.rotations[size_t(j)];
      out[j] = lp;
    } else {
      rot[j] = rot[p] * pose.rotations[size_t(j)];
      // The offset is turned by the parent's rotation, not the joint's own, so rotating a joint
      // moves its children but not itself.
      out[j] = out[p] + rot[p] * lp;
    }
  }
}

}  // namespace vz::anim
