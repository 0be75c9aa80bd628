// A hazard zone: hurts the hero each time the hero walks in.
#pragma once
#include "engine/core/World.h"

class DamageAreaC : public vz::Component {
 public:
  int damage = 50;
  void OnTriggerEnter(vz::Collider& other) override;
  // A collider's object entered the zone.
  void Entered(vz::GameObject* other);
};
