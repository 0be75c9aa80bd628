// The furious attack: target markers on the enemies, a tap picks one, the hero dashes to it in slow
// motion under an orbiting action camera and finishes it with a two-hit combo.
#pragma once
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/core/World.h"

class FuriousAttack : public vz::Component {
 public:
  vz::Ref<vz::GameObject> mainModel;
  std::vector<vz::Ref<vz::GameObject>> Enemies;
  vz::Ref<vz::GameObject> ActionCamera;
  std::vector<vz::Ref<vz::GameObject>> Cams, players;
  vz::Ref<vz::GameObject> player;
  vz::Asset<vz::anim::Clip> running{"run"}, attack{"punch3"};  // states played by these clips' names
  vz::Ref<vz::GameObject> MainCam;
  vz::Ref<vz::GameObject> biteImage;
  vz::Ref<vz::GameObject> PreyObject;
  bool enableAttack = false;
  bool run = true;
  bool rotate = false;
  bool startFollow = true;
  vz::Ref<vz::Component> questM;  // the mission controller (through the mission flow's port)

  static constexpr float kDashSpeed = 14, kArrive = 3, kOrbitDegrees = 70, kSlowMotion = 0.5f;
  static constexpr float kCloseFov = 22, kWideFov = 31;

  void OnEnable() override;
  void Update() override;

  void showTargets();
  void cancelCompilation();
  // Picks the prey under a screen point (pixels from the top left) while the markers show; true
  // when an enemy was hit. The tap handler and the bot use it.
  bool PickAt(vz::Vec2 screenPoint);

 private:
  bool started_ = false;
  bool comboRunning_ = false;
  void Markers(bool on);
  void StartDash();
  void Approach();
  vz::Coroutine Combo();
  vz::Coroutine Bite();
  void SetFov(float fov);
  void Motor(bool on);
  void Hud(bool on);
};
