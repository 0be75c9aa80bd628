// On the hero: the creature groups of the district's areas come out as the hero enters an area's zone,
// and the groups of the other areas go.
#pragma once
#include <string_view>

#include "engine/core/World.h"

class AreaSpawner : public vz::Component {
 public:
  vz::Ref<vz::GameObject> farmAnimals, jungleAnimals, jungle2Animals, hillAnimals, waterAnimals;

  void Start() override;
  void OnTriggerEnter(vz::Collider& other) override;
  // The hero came into the zone of this name; other names change nothing.
  void Entered(std::string_view zoneName);

  // A template cannot name the scene's objects: a group left unset is the scene object named like its
  // field ("farmAnimals", ...), when there is one.
  void FindUnsetGroups();
};
