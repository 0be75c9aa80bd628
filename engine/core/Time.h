// Game time, as the world advances it each frame. Reset for each new World.
#pragma once
#include <cstdint>

namespace vz {

struct Time {
  // Scaled seconds of this frame (the fixed step inside FixedUpdate).
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  // Scaled seconds since the world began.
  static inline float time = 0;
  static inline float unscaledTime = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0;
  // A frame's scaled time never exceeds this, so a stall does not run dozens of fixed steps.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline int64_t frameCount = 0;
  // 0 stops scaled time and fixed steps; 0.001 slows both a thousandfold.
  static inline float timeScale = 1.0f;
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    timeScale = 1.0f;
    inFixedTimeStep = false;
  }
};

}  // namespace vz
