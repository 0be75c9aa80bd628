// In the gameplay scene: puts the hero at the spawn point it asked for (a teleporter names one), or
// creates the hero here when the scene has none.
#pragma once
#include <string>

#include "engine/core/World.h"

class SpawnPlayerC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player;  // hero template, created when no "Player" is in the scene
  vz::Ref<vz::Transform> mainCam;  // found: the camera the created hero plays with

  // The spawn point a teleporter asked for on its way out of the last scene; the hero of the next
  // scene is a new object, so the name waits here for it. Taken by the next SpawnPlayerC.
  static inline std::string pendingSpawnPoint;

  void Start() override;
};
