// The flight kit's weapon controller: a list of weapons, each a projectile template fired from a
// muzzle at its own rate; one is current.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz {

struct FlightWeapon {
  std::string name;
  Ref<GameObject> projectile;  // a template, copied at the muzzle facing the craft's heading
  float interval = 0.25f;      // seconds between two shots
  float speed = 60;            // m/s given to a projectile with a rigid body
};

class FlightWeaponsC : public Component {
 public:
  std::vector<FlightWeapon> weapons;
  Ref<Transform> muzzle;  // where shots start; the craft itself when unset
  int current = 0;

  void SwitchWeapon();
  // Fires the current weapon when its interval has passed; the shot, or nullptr.
  GameObject* LaunchWeapon();
  const FlightWeapon* currentWeapon() const;

 private:
  float nextShot_ = 0;
};

}  // namespace vz
