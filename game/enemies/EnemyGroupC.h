// Puts a file's enemies under a mission's enemy group object, so the mission controller shows and hides them
// with the group; the enemy content lives apart from the mission content that names the groups.
#pragma once
#include "engine/core/World.h"

class EnemyGroupC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> group;  // the mission's group object (Zone1Enemies ...)

  // Before any Start, so the controller's first hiding and showing of groups already includes them.
  void Awake() override;
};
