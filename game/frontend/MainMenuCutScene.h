// The main menu's showcase: the camera orbits the hero model and the five gadgets take turns in its
// hand, each with its animation, every 3 s.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz {
class Animator;
class Animation;
}  // namespace vz

class MainMenuCutScene : public vz::Component {
 public:
  int Count = 0;
  vz::Ref<vz::GameObject> MainCamera;
  vz::Ref<vz::GameObject> Model;
  vz::Ref<vz::Animator> Anim;
  std::vector<std::string> Animation;  // the clips' names, one per gadget
  std::vector<vz::Ref<vz::GameObject>> Weapons;
  float orbitSpeed = 30;  // degrees per second
  // The height above the model's feet the camera looks at (metres). Below the hero's middle, it puts
  // the hero high on the screen: the name and price under him then leave his legs in view.
  float lookHeight = 1.0f;

  void Start() override;
  void Update() override;
  void Step();
};
