// A car's detector zone (a trigger child in front of the car): stops the car's brain while the hero
// stands in it, and lets it drive on when the hero leaves. A car the hero has taken ignores it.
#pragma once
#include "engine/core/World.h"

class CarAI;

class StopOnDetect : public vz::Component {
 public:
  void Start() override;
  void OnTriggerEnter(vz::Collider& other) override;
  void OnTriggerExit(vz::Collider& other) override;

 private:
  CarAI* Car() const;
};
