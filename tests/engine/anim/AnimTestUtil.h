// Small helpers shared by the animation tests: clips from text and rotation comparisons.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/ClipLoader.h"
#include "engine/core/Log.h"

namespace vz::anim::testing {

// A clip parsed from text; fails the test on a parse error.
inline std::shared_ptr<const Clip> MakeClip(const std::string& text) {
  Loaded<Clip> c = ParseClip(text, "test.clip");
  EXPECT_TRUE(c) << c.error;
  return c.value;
}

// A clip turning one joint about Y from `from` to `to` degrees over `length` seconds, linearly.
inline std::shared_ptr<const Clip> YawClip(const std::string& name, const std::string& joint, float from, float to,
                                           float length = 1, const std::string& wrap = "once", const std::string& extra = "") {
  return MakeClip("clip " + name + "\nlength " + std::to_string(length) + "\nwrap " + wrap + "\npose 0 linear\n  " + joint +
                  " 0 " + std::to_string(from) + " 0\npose " + std::to_string(length) + "\n  " + joint + " 0 " +
                  std::to_string(to) + " 0\n" + extra);
}

// Yaw in degrees of a rotation that turns about Y only.
inline float YawOf(const Quat& q) {
  Vec3 f = q * Vec3(0, 0, 1);
  return std::atan2(f.x, f.z) * kRad2Deg;
}

// Angle in degrees between two rotations.
inline float AngleBetween(const Quat& a, const Quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(1.0f, d)) * kRad2Deg;
}

inline std::string ContentDir() { return std::string(VZ_SOURCE_DIR) + "/content/anim"; }

// Turns off log echo for the test and clears what earlier tests captured.
class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
  }
};

}  // namespace vz::anim::testing
