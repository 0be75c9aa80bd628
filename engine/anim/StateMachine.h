// The state-machine animator: runs a controller's layers, parameters and transitions and blends the pose.
#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Controller.h"
#include "engine/anim/LegacyPlayer.h"
#include "engine/anim/PoseMixer.h"

namespace vz::anim {

// A layer's state as the game asks about it.
struct StateInfo {
  std::string name;          // "" when there is none
  float normalizedTime = 0;  // grows past 1 as a looping state repeats
  float length = 0;          // seconds of one pass at the current speed
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator {
 public:
  using ClipLookup = std::function<std::shared_ptr<const Clip>(std::string_view)>;
  using EventHandler = std::function<void(const FiredEvent&)>;
  static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();

  // Clips are looked up once, here; a state whose clip is missing is logged and plays nothing.
  Animator(std::shared_ptr<const Controller> controller, const ClipLookup& clips,
           const Skeleton& skeleton = Skeleton::Stickman());

  const Controller& controller() const { return *controller_; }

  // Jumps to a state at once. layer -1: the first layer that has it. Without a time, a state that is
  // already playing goes on; otherwise it starts at normalizedTime (0 by default).
  bool Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  // Blends to a state over `seconds`, as a transition would.
  bool CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = kKeepTime);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return controller_->FindParam(name) >= 0; }

  int layerCount() const { return int(layers_.size()); }
  int GetLayerIndex(std::string_view name) const { return controller_->FindLayer(name); }
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // The state playing (during a blend: the one being left); "" for a bad layer.
  const std::string& GetCurrentStateName(int layer = 0) const;
  // The state being blended to, "" when not in a transition.
  const std::string& GetNextStateName(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const { return GetCurrentStateName(layer) == state; }
  bool HasState(std::string_view state, int layer = -1) const;
  float GetCurrentStateNormalizedTime(int layer = 0) const;
  float GetCurrentStateLength(int layer = 0) const;
  StateInfo GetCurrentStateInfo(int layer = 0) const;
  // The state being blended to; an empty name when not in a transition.
  StateInfo GetNextStateInfo(int layer = 0) const;
  // Clips playing on a layer: 1, or 2 during a blend (states without a clip count none).
  int GetCurrentClipCount(int layer = 0) const;

  float speed = 1;  // scales every layer's playback

  // Steps states, transitions and events; `evaluate` false keeps the last pose (nobody sees this
  // character), which is most of the cost.
  const Pose& Advance(float dt, bool evaluate = true);
  const Pose& pose() const { return pose_; }
  const std::vector<FiredEvent>& events() const { return events_; }
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  const Skeleton& skeleton() const { return *skeleton_; }

 private:
  struct StateRt {
    std::shared_ptr<const Clip> clip;
    WrapMode wrap = WrapMode::ClampForever;
    float length = 1;  // seconds; an empty state lasts one second
  };
  struct Playing {
    int state = -1;
    double time = 0;  // seconds into the clip
  };
  struct LayerRt {
    std::vector<StateRt> states;
    Playing cur, next;
    bool inTransition = false;
    float blendDuration = 0, blendElapsed = 0;
    float weight = 1;
  };
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  int ParamIndex(std::string_view name, ParamType want, const char* op) const;
  int ResolveLayer(std::string_view state, int layer, const char* op) const;
  // Whether a transition may fire in a step taking the current state from normalized time `from` to `to`.
  bool Holds(const TransitionDef& t, const LayerRt& L, double from, double to) const;
  void Begin(int layer, int to, float blend, double startTime);
  void StepPlaying(const LayerDef& def, LayerRt& L, Playing& p, double dt, bool fire);
  StateInfo Info(int layer, const Playing& p) const;

  std::shared_ptr<const Controller> controller_;
  const Skeleton* skeleton_;
  std::vector<LayerRt> layers_;
  std::vector<Value> values_;
  Pose pose_;
  std::vector<FiredEvent> events_;
  std::vector<const ClipEvent*> scratch_;
  EventHandler handler_;
  PoseMixer mixer_;
  std::vector<MixInput> inputs_;
  std::vector<MixLayer> mixLayers_;
};

}  // namespace vz::anim
