// A death hook of the flying form: its one operation does nothing.
#pragma once
#include "engine/core/World.h"

class FlightOnDead : public vz::Component {
 public:
  void OnDead(vz::GameObject* killer) { (void)killer; }
};
