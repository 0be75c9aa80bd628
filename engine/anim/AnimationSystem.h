// The animation world system: advances every Animation and Animator by scaled time after the components'
// Update (so LateUpdate sees this frame's pose), and calls animation events by name.
#pragma once
#include <vector>

#include "engine/anim/LegacyPlayer.h"
#include "engine/core/World.h"

namespace vz {

class Animation;
class Animator;

class AnimationSystem : public WorldSystem {
 public:
  AnimationSystem();
  void Update() override;
  void Track(Animation* a);
  void Track(Animator* a);
  static AnimationSystem* Current();

 private:
  std::vector<Ref<Animation>> legacy_;
  std::vector<Ref<Animator>> machines_;
};

namespace anim {
void Install(World& world);
// Calls an event's operation on the components of the object (as SendMessage does); an event nobody
// takes is logged once.
void SendEvent(GameObject* target, const FiredEvent& e);
}  // namespace anim

}  // namespace vz
