// Animator: the state-machine animator as a component, running a controller asset on the object's
// Skeleton; its clips' events call operations on the object's components.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/World.h"

namespace vz {

class Skeleton;

// What GetCurrentAnimatorStateInfo tells about a layer's state.
using AnimatorStateInfo = anim::StateInfo;

class Animator : public Component {
 public:
  Asset<anim::Controller> controller;
  float speed = 1;

  bool Play(std::string_view state, int layer = -1, float normalizedTime = anim::Animator::kKeepTime);
  bool CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = anim::Animator::kKeepTime);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  bool HasParameter(std::string_view name);

  int layerCount();
  int GetLayerIndex(std::string_view name);
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  // How many clips play on the layer: 1, 2 while blending, 0 for an empty state.
  int GetCurrentAnimatorClipInfoCount(int layer);
  bool IsInTransition(int layer);
  bool IsInState(std::string_view state, int layer = 0);
  bool HasState(std::string_view state, int layer = -1);
  // The running state machine; nullptr while there is no controller.
  anim::Animator* machine();

  // By name, for content, buttons and messages.
  void PlayState(std::string state);
  void SetTriggerByName(std::string name);
  void ResetTriggerByName(std::string name);

  void Awake() override;
  void OnEnable() override;
  // `applyPose` false advances states and events only and leaves the joints as they are: for a
  // character nobody can see.
  void Step(float dt, bool applyPose = true);

 private:
  anim::Animator* Ready(const char* op);
  std::unique_ptr<anim::Animator> machine_;
  Ref<Skeleton> skeleton_;
  std::string loaded_;  // the controller name the machine was made from (or failed to be)
  bool tried_ = false;
};

}  // namespace vz
