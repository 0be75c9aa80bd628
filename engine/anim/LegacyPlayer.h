// The legacy clip player: clips by name on numbered layers; play, cross-fade, queue, stop; events.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/PoseMixer.h"

namespace vz::anim {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

// An event reached during the last Advance.
struct FiredEvent {
  std::string clip;  // name of the clip (state) that fired it
  std::string operation;
  EventArg arg;
  float time = 0;  // the event's time in the clip
};

// One clip's playback state inside a player. Fields are the player's knobs: change them freely.
class ClipState {
 public:
  int layer = 0;                       // higher layers override lower ones by their weight
  float speed = 1;                     // negative plays backwards
  float weight = 0;                    // its share of its layer; CrossFade and Blend move it
  bool enabled = false;                // playing
  WrapMode wrapMode = WrapMode::Once;  // starts as the clip's own
  double time = 0;              // seconds played; keeps growing over loops (normalizedTime 2.5 = half way through the third)
  JointMask mask = kAllJoints;  // joints it may move

  const std::string& name() const { return name_; }
  const Clip& clip() const { return *clip_; }
  const std::shared_ptr<const Clip>& clipPtr() const { return clip_; }
  float length() const { return clip_->length; }
  float normalizedTime() const { return float(time / clip_->length); }
  void SetNormalizedTime(float t) { time = double(t) * clip_->length; }
  bool fading() const { return fading_; }
  // Limits the clip to a joint (and, when recursive, everything below it); call again to add more.
  void AddMixingJoint(const Skeleton& skeleton, std::string_view joint, bool recursive = true);
  void ClearMixingJoints() { mask = kAllJoints; }

 private:
  friend class LegacyPlayer;
  std::string name_;
  std::shared_ptr<const Clip> clip_;
  float fadeTarget_ = 0, fadeRate_ = 0;
  bool fading_ = false, stopAfterFade_ = false;
  bool reachedEnd_ = false;  // ended, or finished a cycle, in the last step
};

class LegacyPlayer {
 public:
  using EventHandler = std::function<void(const FiredEvent&)>;

  explicit LegacyPlayer(const Skeleton& skeleton = Skeleton::Stickman());

  // Adds a clip under its own name or `name`; replaces a clip of the same name. Returns its state.
  ClipState* AddClip(std::shared_ptr<const Clip> clip, std::string name = {});
  bool RemoveClip(std::string_view name);
  ClipState* State(std::string_view name);
  const ClipState* State(std::string_view name) const;
  bool HasClip(std::string_view name) const { return State(name) != nullptr; }
  int clipCount() const { return int(states_.size()); }
  const std::vector<std::unique_ptr<ClipState>>& states() const { return states_; }

  // Plays a clip at full weight at once, stopping the others on its layer (or all). A clip already playing
  // goes on from where it is. False (logged once) for an unknown name.
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the clip in and the others on its layer (or all) out over fadeTime seconds.
  bool CrossFade(std::string_view name, float fadeTime = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  // Fades one clip's weight towards a target without touching the others.
  bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeTime = 0.3f);
  // CompleteOthers waits until every other clip on the layer (or all) has ended, or for a loop, finished its
  // cycle; PlayNow starts the clip from its beginning at once.
  bool PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers, PlayMode mode = PlayMode::StopSameLayer);
  // As PlayQueued, but fades in; with CompleteOthers the fade starts fadeTime before the others end.
  bool CrossFadeQueued(std::string_view name, float fadeTime = 0.3f, QueueMode queue = QueueMode::CompleteOthers,
                       PlayMode mode = PlayMode::StopSameLayer);
  // Stops a clip (rewinding it) and drops it from the queue.
  void Stop(std::string_view name);
  void Stop();
  bool Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool IsPlaying() const;
  int queuedCount() const { return int(queue_.size()); }

  // Moves every playing clip on by dt seconds and returns the blended pose. With nothing playing the pose
  // stays as it was. Events are handed to the handler after the pose is made, so it may play clips.
  const Pose& Advance(float dt);
  const Pose& pose() const { return pose_; }
  // Events reached in the last Advance, in order.
  const std::vector<FiredEvent>& events() const { return events_; }
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  const Skeleton& skeleton() const { return *skeleton_; }

 private:
  struct Queued {
    std::string name;
    PlayMode mode;
    float fade;
    bool crossFade;
  };
  bool InScope(const ClipState& s, const ClipState& target, PlayMode mode) const {
    return mode == PlayMode::StopAll || s.layer == target.layer;
  }
  void StopState(ClipState& s);
  void FadeTo(ClipState& s, float target, float fadeTime, bool stopAfter);
  bool Queue(std::string_view name, float fade, bool crossFade, QueueMode queue, PlayMode mode);
  bool ReadyToStart(const Queued& q, const ClipState& target) const;
  void RunQueue();
  ClipState* Lookup(std::string_view name, const char* op);

  const Skeleton* skeleton_;
  std::vector<std::unique_ptr<ClipState>> states_;
  std::vector<Queued> queue_;
  Pose pose_;
  std::vector<FiredEvent> events_;
  std::vector<const ClipEvent*> scratchEvents_;
  EventHandler handler_;
  PoseMixer mixer_;
  std::vector<MixInput> inputs_;
  std::vector<MixLayer> layers_;
  std::vector<ClipState*> order_;
};

}  // namespace vz::anim
