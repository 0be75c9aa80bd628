// The stickman rig: names the renderer relies on, proportions, and joint matrices.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Rig.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace vz::anim {
namespace {

using testing::QuietLog;

// The names are looked up one at a time, so a missing joint is reported by name through the
// streamed message. The count of 17 matches the table, so an extra joint fails as well.
TEST(Skeleton, StickmanHasTheNamedJointsWithParentsFirst) {
  const Skeleton& s = Skeleton::Stickman();
  const char* names[] = {"Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm.L",
                         "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L",
                         "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R"};
  ASSERT_EQ(s.jointCount(), 17);
  for (const char* n : names) EXPECT_GE(s.Find(n), 0) << n;
  EXPECT_EQ(s.joint(0).parent, -1);
  // Starts at 1 because joint 0 is the root. Each parent index must be below its child's, so one
  // pass in index order meets every parent before its children.
  for (int j = 1; j < s.jointCount(); ++j) EXPECT_LT(s.joint(j).parent, j);
  EXPECT_EQ(s.joint(s.Find("Hand.L")).parent, s.Find("LowerArm.L"));
  EXPECT_EQ(s.joint(s.Find("UpperLeg.R")).parent, s.Find("Hips"));
}

TEST(Skeleton, BindPoseStandsOnTheGroundFacingForward) {
  const Skeleton& s = Skeleton::Stickman();
  std::vector<Vec3> p(size_t(s.jointCount()));
  // Writes through a raw pointer, so the vector must already hold one entry per joint.
  s.WorldPositions(s.BindPose(), p.data());
  auto at = [&](const char* n) { return p[size_t(s.Find(n))]; };
  EXPECT_NEAR(at("Hips").y, 1.0f, 0.05f);
  EXPECT_NEAR(at("Foot.L").y, 0.05f, 0.03f);
  EXPECT_NEAR(at("Foot.R").y, 0.05f, 0.03f);
  EXPECT_GT(at("Head").y, 1.55f);
  EXPECT_LT(at("Head").y, 1.72f);
  EXPECT_GT(at("UpperArm.L").x, 0.1f);  // left on +X
  EXPECT_LT(at("UpperArm.R").x, -0.1f);
  for (const Vec3& v : p) EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST(Skeleton, WorldMatricesAgreeWithWorldPositions) {
  const Skeleton& s = Skeleton::Stickman();
  Pose pose = s.BindPose();
  // Two bent joints on one arm chain plus a moved root make both routes accumulate rotation and
  // offset; a bind pose would hide a difference in multiplication order.
  pose.rotations[size_t(s.Find("Spine"))] = QuatFromEuler(Vec3(20, 30, 0));
  pose.rotations[size_t(s.Find("UpperArm.L"))] = QuatFromEuler(Vec3(-90, 0, 10));
  pose.rootOffset = Vec3(0.1f, -0.2f, 0.3f);
  std::vector<Mat4> local(size_t(s.jointCount())), world(size_t(s.jointCount()));
  std::vector<Vec3> pos(size_t(s.jointCount()));
  s.LocalMatrices(pose, local.data());
  s.WorldMatrices(local.data(), world.data());
  s.WorldPositions(pose, pos.data());
  for (int j = 0; j < s.jointCount(); ++j) {
    // Column 3 of a glm matrix is its translation, here the joint's position.
    Vec3 m(world[size_t(j)][3]);
    EXPECT_NEAR(glm::distance(m, pos[size_t(j)]), 0.0f, 1e-5f) << s.joint(j).name;
  }
  // The raised arm's hand is in front of the shoulder at shoulder height.
  Vec3 shoulder = pos[size_t(s.Find("UpperArm.L"))], hand = pos[size_t(s.Find("Hand.L"))];
  // A turn of -90 about X swings an arm hanging along -Y towards +Z.
  EXPECT_GT(hand.z - shoulder.z, 0.3f);
}

TEST(Skeleton, SubtreeMasksCoverDescendantsOnly) {
  const Skeleton& s = Skeleton::Stickman();
  JointMask spine = s.Subtree(s.Find("Spine"));
  EXPECT_TRUE(spine & JointBit(s.Find("Hand.R")));
  EXPECT_TRUE(spine & JointBit(s.Find("Head")));
  EXPECT_FALSE(spine & JointBit(s.Find("Hips")));
  EXPECT_FALSE(spine & JointBit(s.Find("Foot.L")));
  // A subtree includes the joint it starts from, or the root's mask would lack the Hips bit.
  EXPECT_EQ(s.Subtree(s.Find("Hips")), s.allJoints());
}

// The same object is built five times: after four refusals the last table still gives exactly its
// own two joints.
TEST_F(QuietLog, SkeletonRefusesBadTables) {
  Skeleton s;
  EXPECT_FALSE(s.Build({}));
  EXPECT_FALSE(s.Build({{"A", -1, {}}, {"B", 2, {}}, {"C", 1, {}}}));  // parent after child
  EXPECT_FALSE(s.Build({{"A", -1, {}}, {"A", 0, {}}}));                // duplicate name
  EXPECT_FALSE(s.Build({{"A", -1, {}}, {"B", -1, {}}}));               // two roots
  EXPECT_TRUE(s.Build({{"A", -1, {}}, {"B", 0, {0, 1, 0}}}));
  EXPECT_EQ(s.jointCount(), 2);
}

}  // namespace
}  // namespace vz::anim
