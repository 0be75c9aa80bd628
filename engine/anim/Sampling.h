// Key sampling shared by clips and the pose mixer, inline because it is the hottest loop of animation.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Clip.h"

namespace vz::anim::sampling {

// Both key kinds are sampled as four floats (a position has w = 0), with plain inline arithmetic: this
// is the hottest loop of animation, and quaternion operators do not always inline.
struct V4 {
  float x, y, z, w;
};
inline V4 operator+(V4 a, V4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline V4 operator-(V4 a, V4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline V4 operator*(V4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float Dot(V4 a, V4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline V4 Get(const RotationKey& k) { return {k.value.x, k.value.y, k.value.z, k.value.w}; }
inline V4 Get(const PositionKey& k) { return {k.value.x, k.value.y, k.value.z, 0}; }

// Rotations keep to the hemisphere of a reference so blending takes the short way round.
template <class K>
inline bool Opposite(V4 v, V4 ref);
template <>
inline bool Opposite<RotationKey>(V4 v, V4 ref) {
  return Dot(v, ref) < 0;
}
template <>
inline bool Opposite<PositionKey>(V4, V4) {
  return false;
}
template <class K>
inline V4 Align(V4 v, V4 ref) {
  return Opposite<K>(v, ref) ? v * -1.0f : v;
}
template <class K>
inline V4 Done(V4 v);
template <>
inline V4 Done<RotationKey>(V4 v) {
  float l2 = Dot(v, v);
  return l2 > 1e-12f ? v * (1.0f / std::sqrt(l2)) : V4{0, 0, 0, 1};
}
template <>
inline V4 Done<PositionKey>(V4 v) {
  return v;
}
template <class K>
inline V4 Straight(V4 a, V4 b, float s);
template <>
inline V4 Straight<RotationKey>(V4 a, V4 b, float s) {
  float d = std::min(1.0f, Dot(a, b));
  if (d > 0.9995f) return Done<RotationKey>(a + (b - a) * s);  // nearly equal: lerp is exact enough
  float th = std::acos(d), sn = std::sin(th);
  return a * (std::sin((1 - s) * th) / sn) + b * (std::sin(s * th) / sn);
}
template <>
inline V4 Straight<PositionKey>(V4 a, V4 b, float s) {
  return a + (b - a) * s;
}

// Key k of a track (k may run past either end): a loop repeats its keys every period, otherwise the
// ends clamp.
struct KeyAt {
  V4 value;
  double time;
  bool clamped;
};

template <class K>
inline KeyAt Key(const std::vector<K>& keys, long k, bool wraps, double period) {
  long n = long(keys.size());
  if (wraps) {
    double shift = 0;
    while (k < 0) k += n, shift -= period;
    while (k >= n) k -= n, shift += period;
    return {Get(keys[size_t(k)]), keys[size_t(k)].time + shift, false};
  }
  bool clamped = k < 0 || k >= n;
  long i = std::clamp(k, 0L, n - 1);
  return {Get(keys[size_t(i)]), keys[size_t(i)].time, clamped};
}

// Catmull-Rom slope at each key from its neighbours' values and times (uneven spacing does not
// overshoot); the ends of a track that does not wrap get none, so they ease in and out.
template <class K>
void ComputeSlopes(std::vector<K>& keys, float period) {
  long n = long(keys.size());
  for (long i = 0; i < n; ++i) {
    for (int wraps = 0; wraps < 2; ++wraps) {
      V4 m{0, 0, 0, 0};
      if (n > 1) {
        KeyAt a = Key(keys, i - 1, wraps, period), b = Key(keys, i + 1, wraps, period);
        V4 p = Get(keys[size_t(i)]);
        double dt = b.time - a.time;
        if (!a.clamped && !b.clamped && dt > 1e-6) m = (Align<K>(b.value, p) - Align<K>(a.value, p)) * float(1.0 / dt);
      }
      keys[size_t(i)].slope[wraps] = Vec4(m.x, m.y, m.z, m.w);
    }
  }
}

template <class K>
inline V4 SampleKeys(const std::vector<K>& keys, float t, bool wraps, float period) {
  size_t n = keys.size();
  if (n == 1) return Get(keys[0]);
  // Index of the key at or before t (-1: before the first key); tracks are short, so a scan is fastest.
  long i = -1;
  while (i + 1 < long(n) && keys[size_t(i + 1)].time <= t) ++i;
  if (!wraps) {
    if (i < 0) return Get(keys[0]);
    if (i >= long(n) - 1) return Get(keys[n - 1]);
  }
  // The segment's two keys; in a loop the one before the first key is the last, a period earlier.
  const K& a = keys[size_t(i < 0 ? long(n) - 1 : i)];
  const K& b = keys[size_t(i + 1 >= long(n) ? 0 : i + 1)];
  float ta = i < 0 ? a.time - period : a.time;
  float tb = i + 1 >= long(n) ? b.time + period : b.time;
  float h = tb - ta;
  if (a.interp == Interp::Step || h <= 1e-6f) return Get(a);
  float s = std::clamp((t - ta) / h, 0.0f, 1.0f);
  V4 p1 = Get(a), p2 = Get(b);
  bool flip = Opposite<K>(p2, p1);  // only across a loop's wrap, Finish aligns the others
  if (flip) p2 = p2 * -1.0f;
  if (a.interp == Interp::Linear) return Straight<K>(p1, p2, s);
  const Vec4 &sa = a.slope[wraps], &sb = b.slope[wraps];
  V4 m1{sa.x * h, sa.y * h, sa.z * h, sa.w * h};
  V4 m2{sb.x * h, sb.y * h, sb.z * h, sb.w * h};
  if (flip) m2 = m2 * -1.0f;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return Done<K>(p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11);
}

}  // namespace vz::anim::sampling
