// Animation: the legacy clip player as a component; clips by name on numbered layers, played,
// cross-faded and queued, their events calling operations on the object's components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/LegacyPlayer.h"
#include "engine/core/World.h"

namespace vz {

class Skeleton;

// Poses the object's Skeleton (added if the object has none). A name that is not in the clip list is
// looked up in the resource store and added, so content may play any clip of content/anim.
class Animation : public Component {
 public:
  Asset<anim::Clip> clip;                // the default clip: played at start when playAutomatically
  std::vector<Asset<anim::Clip>> clips;  // the clips it knows, by their names
  bool playAutomatically = true;

  // Plays the default clip.
  bool Play();
  bool Play(std::string_view name, anim::PlayMode mode = anim::PlayMode::StopSameLayer);
  bool CrossFade(std::string_view name, float fadeTime = 0.3f, anim::PlayMode mode = anim::PlayMode::StopSameLayer);
  bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeTime = 0.3f);
  bool PlayQueued(std::string_view name, anim::QueueMode queue = anim::QueueMode::CompleteOthers,
                  anim::PlayMode mode = anim::PlayMode::StopSameLayer);
  bool CrossFadeQueued(std::string_view name, float fadeTime = 0.3f, anim::QueueMode queue = anim::QueueMode::CompleteOthers,
                       anim::PlayMode mode = anim::PlayMode::StopSameLayer);
  void Stop();
  void Stop(std::string_view name);
  bool Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // A clip's state (layer, speed, weight, time, normalizedTime, length, wrapMode, enabled), nullptr
  // (logged once) for a clip it does not know and cannot find.
  anim::ClipState* State(std::string_view name);
  anim::ClipState* operator[](std::string_view name) { return State(name); }
  anim::ClipState* AddClip(std::shared_ptr<const anim::Clip> c, std::string name = {});
  anim::ClipState* AddClip(const Asset<anim::Clip>& c);
  void RemoveClip(std::string_view name);
  int GetClipCount() const;
  anim::LegacyPlayer& player();

  // The same, by name, for content, buttons and messages.
  void PlayClip(std::string name);
  void CrossFadeClip(std::string name);
  void PlayQueuedClip(std::string name);
  void CrossFadeQueuedClip(std::string name);
  void StopClip(std::string name);  // "" stops every clip
  void RewindClip(std::string name);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // One frame of playback; the animation system calls it.
  void Step(float dt);

 private:
  void EnsureReady();
  void AddListedClips();
  anim::ClipState* Known(std::string_view name);
  std::unique_ptr<anim::LegacyPlayer> player_;
  Ref<Skeleton> skeleton_;
  bool wasPlaying_ = false;
};

}  // namespace vz
