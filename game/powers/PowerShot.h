// What the gadget moves share: the hero's launch point and attack values, and firing a damage object.
#pragma once
#include "engine/core/World.h"

namespace vz {
class Animator;
}

namespace powershot {

// The hero's attack values for a hit (its status' addAtk and addMatk), 0 without a status.
struct Attack {
  int str = 0, matk = 0;
};
Attack HeroAttack(const vz::GameObject* hero);
// The launch point of the hero's attack controller, else the hero itself.
vz::Transform* LaunchPoint(vz::GameObject* hero);
// The hero's animation state machine (on the attack controller's model, else below the hero).
vz::Animator* HeroAnimator(vz::GameObject* hero);
// Copies the template at the point and fixes its hit for the hero's side; nullptr without a template.
vz::GameObject* Fire(const vz::GameObject* prefab, const vz::Transform* at, int str, int matk, vz::GameObject* hero);
// The on-screen special button or its keyboard key, as the moves read them.
bool SpecialPressed(bool heldButton, const char* keyName);

}  // namespace powershot
