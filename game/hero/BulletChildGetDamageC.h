// A child damage object that deals its master damage object's hit (split shots, area pieces).
#pragma once
#include "engine/core/World.h"

class BulletChildGetDamageC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> master;  // carries the master BulletStatusC
  void Start() override;
};
