// The flight kit's craft: flies a rigid body from control values (pitch and roll or yaw, turn, speed
// up), keeps it inside the world's box and above the ground, and can lock its motion.
//
// `SimpleControl` flies like an arcade craft: the x input yaws and banks, y pitches. Otherwise x rolls
// and the bank turns the craft. `FixedX`/`FixedY`/`FixedZ` hold the craft level about that axis (no
// pitch, no yaw, no roll). `DirectVelocity` (0..1 per step) is how quickly the velocity takes the
// craft's heading. The controls are read again every step; set them from a controller each frame.
#pragma once
#include "engine/core/World.h"

namespace vz {

class FlightCraftC : public Component {
 public:
  bool SimpleControl = true;
  bool FixedX = false, FixedY = false, FixedZ = true;
  float DirectVelocity = 0.5f;
  float Speed = 22;  // m/s, cruise
  float SpeedMin = 6, SpeedMax = 45;
  float SpeedPedal = 10;  // m/s per second at a full SpeedUp
  float PitchRate = 60;   // degrees per second at full input
  float YawRate = 70;
  float RollRate = 90;
  float BankAngle = 30;  // degrees of bank at a full turn (look only in simple control)
  // The world's box the craft is brought back into, and the lowest height above the ground.
  Vec3 worldMin{-170, 0, -170}, worldMax{170, 160, 170};
  float minHeight = 2.0f;

  // ---- the controls ----
  void AxisControl(Vec2 axis);
  void AxisControl(float x, float y) { AxisControl(Vec2(x, y)); }
  void TurnControl(float value);
  void SpeedUp(float value);
  // Holds the craft where it is (every axis frozen) or lets it go.
  void Lock(bool locked);
  bool locked() const { return locked_; }
  // Times the craft was put back inside the world since it started.
  int returns() const { return returns_; }

  void FixedUpdate() override;

 private:
  Vec2 axis_{0, 0};
  float turn_ = 0, speedUp_ = 0;
  bool locked_ = false;
  int returns_ = 0;
  float bank_ = 0;
  void KeepInWorld();
};

}  // namespace vz
