// A breakable plane: its wings and body break off (each gets a heavy rigid body, its collider on and
// its children hidden) when something enters their zones, or with the K key (the whole plane).
#pragma once
#include "engine/core/World.h"

class SmashyPlane : public vz::Component {
 public:
  vz::Ref<vz::GameObject> leftWing, rightWing, body;
  bool leftWingSmashed = false, rightWingSmashed = false;

  void Update() override;
  void smashLeftWing();
  void smashRightWing();
  void smashMiddle();

  // Breaks one part off.
  static void Smash(vz::GameObject* part);
};
