// A small, fast generator (xoshiro256**) seeded by splitmix64.
#include "engine/core/Random.h"

#include <cmath>

namespace vz {
namespace {
uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  for (auto& v : s) {
    // Four different inputs go through a one-to-one mix, so at most one word comes out zero. An
    // all-zero state would make Next() return 0 forever.
    seed += 0x9E3779B97F4A7C15ull;
    uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    v = z ^ (z >> 31);
  }
}

uint64_t Random::Next() {
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and nothing rounds up to 1.
float Random::value() { return float(Next() >> 40) / float(1ull << 24); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Taken in 64 bits because the span can exceed int: -2000000000 to 2000000000 gives 4000000000.
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
  return int(int64_t(lo) + int64_t(Next() % span));
}

float Random::Range(float lo, float hi) {
  // Dividing by 2^24 - 1 lets u reach exactly 1.
  float u = float(Next() >> 40) / float((1ull << 24) - 1);
  return lo + (hi - lo) * u;
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the cube's corners are redrawn, so the number of Next() calls per result varies.
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    float l = glm::length(v);
    if (l > 1e-3f) return v / l;
  }
}

}  // namespace vz
