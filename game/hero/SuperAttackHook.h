// The hero's special-attack hook (component SpecialAttackC, the name content binds): it takes the special attack
// buttons' calls and launches nothing.
#pragma once
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/core/World.h"

class SpecialAttackC : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> attackPrefabs;
  std::vector<vz::Asset<vz::anim::Clip>> animations;
  vz::Ref<vz::GameObject> anim;
  bool allowAttack = true;

  // The hook of the "Fire2" / "Fire3" buttons: no special attack is built on it.
  void launchAttack(int attackType, vz::Transform* point, vz::GameObject* prefab) {}
  void freeControls() { allowAttack = true; }
};
