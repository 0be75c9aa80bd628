// Weighted blending of sampled clips into one pose, layer over layer by priority, with joint masks.
#pragma once
#include <array>

#include "engine/anim/Clip.h"

namespace vz::anim {

struct MixInput {
  const Clip* clip = nullptr;
  float localTime = 0;
  WrapMode wrap = WrapMode::Once;
  float weight = 0;
  JointMask mask = kAllJoints;
};

struct MixLayer {
  float weight = 1;  // how much of what remains this layer may take
  const MixInput* inputs = nullptr;
  int count = 0;
};

// Blends from the highest-priority layer down. On each joint a layer takes layer weight x its clips'
// summed weight (at most 1) of what the layers above left; its clips share that in proportion to their
// weights. Whatever no layer takes stays at the bind pose. Only joints a clip animates (and its mask
// allows) count, so an arms-only clip on a high layer leaves the legs to the clips below.
class PoseMixer {
 public:
  void Mix(const Skeleton& skeleton, const MixLayer* layersHighFirst, int layerCount, Pose& out);

 private:
  struct Acc {
    float x, y, z, w;
  };
  std::array<Acc, kMaxJoints> acc_;
  std::array<float, kMaxJoints> remaining_, sum_, factor_;
};

}  // namespace vz::anim
