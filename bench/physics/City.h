// A generated city for the physics benchmarks: a grid of buildings with props along the pavements,
// street positions for walkers and cars, all from a fixed seed so every run measures the same world.
#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace vz::phys::bench {

// Blocks of kSpacing metres; buildings stand in the middle of each, streets run between them.
inline constexpr int kBlocksX = 40;
inline constexpr int kBlocksZ = 25;
inline constexpr float kSpacing = 24.0f;

struct CityBox {
  Vec3 centre;
  Vec3 half;
  float yawDegrees;
};

struct CityLayout {
  std::vector<CityBox> boxes;    // 1,000 buildings and 1,000 props: 2,000 static boxes
  std::vector<Vec3> walkers;     // feet positions on streets
  std::vector<Vec3> walkerDirs;  // first heading of each walker
  std::vector<Vec3> cars;        // chassis positions on streets, driving along +z
};

// The middle of the street to the west of block (i, k): x lines run north-south.
inline float StreetX(int i) { return float(i) * kSpacing - kSpacing * 0.5f; }
inline float StreetZ(int k) { return float(k) * kSpacing - kSpacing * 0.5f; }

inline CityLayout MakeCity(int walkers = 200, int cars = 50, uint32_t seed = 1234) {
  CityLayout c;
  std::mt19937 rng(seed);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  for (int i = 0; i < kBlocksX; ++i) {
    for (int k = 0; k < kBlocksZ; ++k) {
      float w = uni(5.0f, 8.0f), d = uni(5.0f, 8.0f), h = uni(4.0f, 30.0f);
      c.boxes.push_back({Vec3(float(i) * kSpacing, h, float(k) * kSpacing), Vec3(w, h, d), 0.0f});
    }
  }
  // Props: benches, bins, kiosks on the pavement edges, some turned.
  while (c.boxes.size() < 2000) {
    int i = int(rng() % kBlocksX), k = int(rng() % kBlocksZ);
    float along = uni(-9.0f, 9.0f);
    float edge = (rng() % 2) ? 9.5f : -9.5f;
    Vec3 centre = (rng() % 2) ? Vec3(float(i) * kSpacing + edge, 0, float(k) * kSpacing + along)
                              : Vec3(float(i) * kSpacing + along, 0, float(k) * kSpacing + edge);
    Vec3 half(uni(0.2f, 1.0f), uni(0.3f, 1.2f), uni(0.2f, 1.0f));
    centre.y = half.y;
    c.boxes.push_back({centre, half, uni(0.0f, 90.0f)});
  }
  for (int n = 0; n < walkers; ++n) {
    bool alongX = rng() % 2;
    float a = uni(kSpacing, kSpacing * float(kBlocksX - 2)), b;
    Vec3 p;
    if (alongX) {
      b = StreetZ(1 + int(rng() % (kBlocksZ - 2)));
      p = Vec3(a, 0.1f, b + uni(-3.0f, 3.0f));
    } else {
      b = StreetX(1 + int(rng() % (kBlocksX - 2)));
      p = Vec3(b + uni(-3.0f, 3.0f), 0.1f, std::fmod(a, kSpacing * float(kBlocksZ - 2)) + kSpacing);
    }
    c.walkers.push_back(p);
    float yaw = uni(0.0f, 6.2831853f);
    c.walkerDirs.push_back(Vec3(std::sin(yaw), 0, std::cos(yaw)));
  }
  for (int n = 0; n < cars; ++n) {
    float x = StreetX(1 + (n % (kBlocksX - 2))) + 2.0f;
    float z = StreetZ(2 + (n * 7) % (kBlocksZ - 6)) + 4.0f;
    c.cars.push_back(Vec3(x, 0.8f, z));
  }
  return c;
}

}  // namespace vz::phys::bench
