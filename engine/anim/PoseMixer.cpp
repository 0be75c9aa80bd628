// Pose blending by layer priority.
#include "engine/anim/PoseMixer.h"

#include "engine/anim/Sampling.h"

#include <algorithm>
#include <cmath>

namespace vz::anim {

namespace {
// Adds a weighted rotation, flipped into the hemisphere of what is there already.
template <class A, class Q>
inline void AddAligned(A& acc, const Q& q, float w) {
  // A quaternion and its negation are the same rotation, but summing opposite signs would cancel
  // them out. Negating the weight flips q as it is added. The first rotation meets an all-zero
  // sum, so its dot product is 0 and it goes in unflipped.
  if (acc.x * q.x + acc.y * q.y + acc.z * q.z + acc.w * q.w < 0) w = -w;
  acc.x += w * q.x;
  acc.y += w * q.y;
  acc.z += w * q.z;
  acc.w += w * q.w;
}
}  // namespace

void PoseMixer::Mix(const Skeleton& sk, const MixLayer* layers, int layerCount, Pose& out) {
  const int n = sk.jointCount();
  for (int j = 0; j < n; ++j) {
    acc_[size_t(j)] = {0, 0, 0, 0};
    remaining_[size_t(j)] = 1;
    sum_[size_t(j)] = 0;
  }
  Vec3 rootAcc(0);
  float rootRemaining = 1;

  for (int L = 0; L < layerCount; ++L) {
    const MixLayer& layer = layers[L];
    float lw = std::clamp(layer.weight, 0.0f, 1.0f);
    if (lw <= 0) continue;
    float rootSum = 0;
    // The bit test below writes sum_ just for joints in this mask, so skipping a layer that
    // touched nothing leaves no stale sums for the next one.
    JointMask touched = 0;
    for (int i = 0; i < layer.count; ++i) {
      const MixInput& in = layer.inputs[i];
      if (!in.clip || in.weight <= 0) continue;
      JointMask m = in.clip->animated & in.mask;
      touched |= m;
      for (const JointTrack& tr : in.clip->tracks)
        if (m & JointBit(tr.joint)) sum_[size_t(tr.joint)] += in.weight;
      if (in.clip->hasRoot() && (in.mask & JointBit(0))) rootSum += in.weight;
    }
    if (!touched && rootSum <= 0) continue;
    for (int j = 0; j < n; ++j) {
      float s = sum_[size_t(j)];
      // Two clips of weight 0.5 and 1.5 sum to 2, so with everything remaining and a full layer
      // the factor is 0.5 and they add 0.25 and 0.75. A lone clip of 0.5 gets factor 1, adds 0.5
      // and leaves 0.5 below.
      factor_[size_t(j)] = s > 0 ? remaining_[size_t(j)] * lw * std::min(1.0f, s) / s : 0.0f;
    }
    float rootFactor = rootSum > 0 ? rootRemaining * lw * std::min(1.0f, rootSum) / rootSum : 0.0f;
    for (int i = 0; i < layer.count; ++i) {
      const MixInput& in = layer.inputs[i];
      if (!in.clip || in.weight <= 0) continue;
      JointMask m = in.clip->animated & in.mask;
      for (const JointTrack& tr : in.clip->tracks) {
        if (!(m & JointBit(tr.joint))) continue;
        float w = factor_[size_t(tr.joint)] * in.weight;
        if (w <= 0) continue;
        AddAligned(acc_[size_t(tr.joint)],
                   sampling::SampleKeys(tr.keys, in.localTime, in.wrap == WrapMode::Loop, in.clip->length), w);
      }
      if (rootFactor > 0 && in.clip->hasRoot() && (in.mask & JointBit(0)))
        rootAcc += rootFactor * in.weight * in.clip->SampleRoot(in.localTime, in.wrap);
    }
    for (int j = 0; j < n; ++j) {
      float s = sum_[size_t(j)];
      // This waits until the layer's clips are added, since their factors came from the old
      // remainder.
      if (s > 0) remaining_[size_t(j)] -= remaining_[size_t(j)] * lw * std::min(1.0f, s);
      sum_[size_t(j)] = 0;
    }
    if (rootSum > 0) rootRemaining -= rootRemaining * lw * std::min(1.0f, rootSum);
  }

  out.rotations.resize(size_t(n));
  const Quat bind(1, 0, 0, 0);
  for (int j = 0; j < n; ++j) {
    Acc a = acc_[size_t(j)];
    // The untaken share pulls towards bind: a lone clip at 0.25 is mixed with 0.75 of identity.
    if (remaining_[size_t(j)] > 0) AddAligned(a, bind, remaining_[size_t(j)]);
    float l2 = a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w;
    float k = l2 > 1e-12f ? 1.0f / std::sqrt(l2) : 0.0f;
    out.rotations[size_t(j)] = l2 > 1e-12f ? Quat(a.w * k, a.x * k, a.y * k, a.z * k) : Quat(1, 0, 0, 0);
  }
  out.rootOffset = rootAcc;  // the bind offset is zero, so what remains adds nothing
}

}  // namespace vz::anim
