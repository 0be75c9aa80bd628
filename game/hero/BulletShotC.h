// Moves a projectile straight ahead for its lifetime and ends it on walls.
#pragma once
#include <string>

#include "engine/core/World.h"

class BulletShotC : public vz::Component {
 public:
  float Speed = 20;                     // units per second
  vz::Vec3 relativeDirection{0, 0, 1};  // in the projectile's own frame
  float duration = 1;                   // seconds
  std::string shooterTag = "Player";
  vz::Ref<vz::GameObject> hitEffect;  // taken from the projectile's damage object at start

  void Start() override;
  void Update() override;
  void OnTriggerEnter(vz::Collider& other) override;
  // A collider's object entered the projectile's zone.
  void Touched(vz::GameObject* other);

 private:
  bool ended_ = false;
};
