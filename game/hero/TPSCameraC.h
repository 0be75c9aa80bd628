// A third-person camera rig's clamped orbit: pitch and yaw increments applied to its local rotation.
//
// The increments RotLeftRight / RotUpDown (degrees per frame) come from the scene's drag control
// (the kit's CameraDragC); the follow rig (FollowCameraC) moves the rig with the hero.
#pragma once
#include "engine/core/World.h"

class TPSCameraC : public vz::Component {
 public:
  vz::Ref<vz::Transform> target;  // the rig does nothing while unset
  float minY = -30, maxY = 30;    // yaw limits, degrees
  float minx = -30, maxx = 30;    // pitch limits, degrees
  bool lockOn = false;
  float RotLeftRight = 0, RotUpDown = 0;
  vz::Vec3 euler{0, 0, 0};  // the rig's local rotation (pitch, yaw, roll)

  void melee();
  void shoot();
  // Back to the rest angles of the scene and, on a follow rig, the rig turned to the way the target
  // faces and placed at once: a form change hands the player a view from straight behind the hero.
  void Recenter();
  void Start() override;
  void Update() override;

 private:
  vz::Vec3 rest_{0, 0, 0};  // the angles the scene set
  bool restKnown_ = false;
};
