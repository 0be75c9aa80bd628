// A zone that sends the hero to another scene, to a named spawn point there.
#pragma once
#include <string>

#include "engine/core/World.h"

class TeleporterC : public vz::Component {
 public:
  std::string teleportToMap = "Level1";
  std::string spawnPointName = "PlayerSpawn1";

  void OnTriggerEnter(vz::Collider& other) override;
  void Entered(vz::GameObject* other);
};
