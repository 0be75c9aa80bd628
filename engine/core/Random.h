// The game's random numbers: one seeded generator per world, so a headless run repeats exactly.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace vz {

class Random {
 public:
  static void InitState(uint64_t seed);
  // [min, max) for integers, [min, max] for floats.
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  static Vec3 onUnitSphere();
  static uint64_t Next();
};

}  // namespace vz
