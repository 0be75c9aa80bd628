// The success celebration's camera: orbits the hero while looking at the hero's model.
#pragma once
#include "engine/core/World.h"

class QuestProgress : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player;       // the hero the camera orbits (the controller's active hero when unset)
  vz::Ref<vz::Transform> rotatePoint;   // its object is what the camera looks at (the hero when unset)
  vz::Ref<vz::GameObject> rotationCam;  // the celebration camera
  bool allowRotate = false;
  // Where the camera starts its orbit, in the hero's own axes (in front of the hero, a little above,
  // so the success pose faces it). A zero offset keeps the camera where the content put it.
  vz::Vec3 startOffset{0, 2.0f, 5.0f};
  float degreesPerSecond = 50;
  // Without a rotatePoint the camera looks this high above the hero's feet (its chest).
  float lookHeight = 1.1f;

  void Start() override;
  void Update() override;
  void EnableRotateCamera();
  void DisableRotateCamera();

 private:
  vz::Ref<vz::GameObject> model_;
  vz::Vec3 LookPoint() const;
};
