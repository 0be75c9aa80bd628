// The crowd-city workload, shared by its two versions (through the engine's components and straight
// against Bullet): the layout from a fixed seed and the walkers' street route, so both measure the same.
#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace crowdcity {

using Vec3 = glm::vec3;

// A 200 m square: 8 x 8 blocks of 25 m, one building in each, streets on the lines between them.
inline constexpr int kBlocks = 8;
inline constexpr float kPitch = 25.0f;
inline constexpr float kHalfSize = kBlocks * kPitch * 0.5f;  // 100
inline constexpr int kCars = 50;
inline constexpr float kDt = 0.02f;  // one frame is one fixed physics step in both versions
inline constexpr float kSpeed = 4.0f;
inline constexpr float kGravity = 9.81f;
inline constexpr float kQueryRadius = 8.0f;

struct Box {
  Vec3 centre, half;
};

// Street line n (0..kBlocks) runs at this x (or z).
inline float Line(int n) { return -kHalfSize + float(n) * kPitch; }

struct Layout {
  Box ground;  // 240 x 1 x 240 m, top at y = 0
  std::vector<Box> buildings;
  std::vector<Vec3> walkers;  // feet
  std::vector<Vec3> cars;     // chassis centres, heading +z
};

inline Layout MakeLayout(int walkers, uint32_t seed = 2024) {
  Layout l;
  std::mt19937 rng(seed);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  l.ground = {Vec3(0, -0.5f, 0), Vec3(120, 0.5f, 120)};
  for (int i = 0; i < kBlocks; ++i)
    for (int k = 0; k < kBlocks; ++k) {
      float h = uni(3.0f, 20.0f);
      l.buildings.push_back({Vec3(Line(i) + kPitch * 0.5f, h, Line(k) + kPitch * 0.5f), Vec3(uni(4, 7), h, uni(4, 7))});
    }
  for (int n = 0; n < walkers; ++n) {
    float along = uni(-kHalfSize + 2, kHalfSize - 2), across = uni(-3, 3);
    float line = Line(int(rng() % (kBlocks + 1))) + across;
    l.walkers.push_back(n % 2 ? Vec3(line, 0.05f, along) : Vec3(along, 0.05f, line));
  }
  // Cars on the north-south streets, a lane off the middle, spread along them.
  for (int n = 0; n < kCars; ++n) l.cars.push_back(Vec3(Line(1 + n % (kBlocks - 1)) + 2.5f, 0.6f, -80.0f + float(n / 7) * 22.0f));
  return l;
}

// A walker's errand: along its street to a crossing one to three blocks away, then along another.
struct Route {
  Vec3 goal{0};
  float stuck = 0;  // seconds without progress
  std::mt19937 rng;
  explicit Route(uint32_t seed) : rng(seed) {}

  static int Nearest(float v) { return std::clamp(int(std::lround((v + kHalfSize) / kPitch)), 0, kBlocks); }
  // The first goal is the nearest crossing, along the street the walker stands in.
  void Next(const Vec3& at, bool first = false) {
    int i = Nearest(at.x), k = Nearest(at.z);
    int steps = first ? 0 : 1 + int(rng() % 3);
    switch (rng() % 4) {
      case 0:
        i = std::min(kBlocks, i + steps);
        break;
      case 1:
        i = std::max(0, i - steps);
        break;
      case 2:
        k = std::min(kBlocks, k + steps);
        break;
      default:
        k = std::max(0, k - steps);
        break;
    }
    float off = std::uniform_real_distribution<float>(-3, 3)(rng);
    goal = Vec3(Line(i) + off, 0, Line(k) - off);
  }
  // The horizontal velocity for this frame; a new goal when reached, or after a second stuck.
  Vec3 Velocity(const Vec3& at, float movedThisFrame) {
    stuck = movedThisFrame < 0.25f * kSpeed * kDt ? stuck + kDt : 0;
    Vec3 d(goal.x - at.x, 0, goal.z - at.z);
    if (glm::dot(d, d) < 1.0f || stuck > 1.0f) {
      Next(at);
      stuck = 0;
      d = Vec3(goal.x - at.x, 0, goal.z - at.z);
    }
    float len = std::sqrt(glm::dot(d, d));
    return len > 1e-4f ? d * (kSpeed / len) : Vec3(0);
  }
};

// What the frames showed, so a reader can tell that the crowd really moved.
struct Tally {
  double frames = 0, onFloor = 0, moving = 0, speed = 0, hits = 0, queries = 0;
  void Walker(bool grounded, float moved) {
    onFloor += grounded ? 1 : 0;
    moving += moved > 0.001f ? 1 : 0;
    speed += moved / kDt;
    queries += 1;
  }
};

}  // namespace crowdcity
