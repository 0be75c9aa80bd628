// Maths helpers.
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace vz {

// Converts hex colours and supplies the rotation, angle and easing helpers, with angles in degrees
// at the interface. QuatFromEuler and EulerFromQuat must agree on the same Y * X * Z order.
// Degenerate input, such as a zero axis or direction, gets a plain fallback result where it would
// otherwise cause a division by zero.
bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0, 255
  // before scaling.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    char buf[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
    char* end = nullptr;
    long x = std::strtol(buf, &end, 16);
    if (end != buf + 2) return false;
    v[i] = unsigned(x);
  }
  out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
  return true;
}

Quat QuatFromEuler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
  return qy * qx * qz;
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -0.0001 would otherwise come out just under 360 instead of 0.
  if (a >= 359.9995f) a = 0;
  return a;
}

Vec3 EulerFromQuat(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Matrix of Y * X * Z; pull the pitch from the element that holds -sin(x).
  Mat4 m = glm::mat4_cast(q);
  float sx = -m[2][1];
  // Rounding can push the value slightly past 1, where asin returns NaN.
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near 90 degrees of pitch, yaw and roll turn about the same axis and cannot be told apart, so
  // the other branch puts the whole turn into yaw.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (SqrMagnitude(f) < 1e-10f) return Quat(1, 0, 0, 0);
  Vec3 u = up;
  // An up vector parallel to forward gives no usable cross product. World Y replaces it, or Z when
  // forward itself is close to vertical.
  if (std::fabs(glm::dot(f, Normalized(u))) > 0.9999f) u = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  Vec3 r = glm::normalize(glm::cross(u, f));
  Vec3 nu = glm::cross(f, r);
  glm::mat3 m(r, nu, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 a = Normalized(axis);
  if (SqrMagnitude(a) < 1e-10f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDeg2Rad, a);
}

float Angle(const Vec3& a, const Vec3& b) {
  float d = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (d < 1e-15f) return 0;
  return std::acos(Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  float ang = Angle(a, b);
  float s = glm::dot(axis, glm::cross(a, b));
  // Turning from X to Y about Z gives +90, and swapping a and b gives -90.
  return s < 0 ? -ang : ang;
}

float MoveTowards(float c, float t, float m) {
  if (std::fabs(t - c) <= m) return t;
  return c + (t > c ? m : -m);
}

Vec3 MoveTowards(const Vec3& c, const Vec3& t, float m) {
  Vec3 d = t - c;
  float l = glm::length(d);
  if (l <= m || l < 1e-7f) return t;
  return c + d / l * m;
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  // Brings the result into (-180, 180]. From 350 to 10, fmod leaves -340 and adding 360 gives 20,
  // the short way round.
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target from either side; it then lands exactly on it
  // and velocity becomes 0.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float d = glm::dot(from, to);
  // The dot product gives the cosine of half the angle, and q and -q are the same rotation, hence
  // fabs and the factor 2. For rotations 90 degrees apart and a limit of 30, the slerp factor is
  // 1/3.
  float angle = std::acos(std::min(std::fabs(d), 1.0f)) * 2.0f * kRad2Deg;
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace vz
