// Animation component: the legacy player on a Skeleton, with clips from the resource store.
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Plays named clips on a Skeleton through one LegacyPlayer, which EnsureReady() makes on first
// use. Awake registers the asset loaders before the listed clips are resolved, and adds a skeleton
// if the object has none. Enabling hands the component to the world's animation system; Step()
// then advances the player and poses the joints. Requests to play go through Known(), which can
// fetch an unlisted clip from the resource store.
void Animation::Awake() {
  anim::RegisterAssetLoaders();
  skeleton_ = GetComponent<Skeleton>();
  if (!skeleton_) skeleton_ = gameObject()->AddComponent<Skeleton>();
  EnsureReady();
}

// Without a system the component still accepts requests but is not tracked; the next try comes
// when it is enabled again.
void Animation::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Track(this);
  else LogOnce("anim.nosystem", "Animation: no animation system in this world; nothing will move");
}

void Animation::Start() {
  AddListedClips();  // the list may have been filled in after Awake
  // The name is checked here so that an object without a default clip starts silently; Play() with
  // no name would log it.
  if (playAutomatically && !clip.name.empty()) Play(clip.name);
}

void Animation::EnsureReady() {
  if (player_) return;
  player_ = std::make_unique<anim::LegacyPlayer>();
  // The player must exist before AddListedClips(), which uses it unchecked. The handler captures
  // this, and the component owns the player.
  player_->SetEventHandler([this](const anim::FiredEvent& e) { anim::SendEvent(gameObject(), e); });
  AddListedClips();
}

// Can be called repeatedly: names the player already has are skipped, so of two clips with one
// name the first stays. A clip that does not load is passed over and tried again on the next call.
void Animation::AddListedClips() {
  auto add = [&](const Asset<anim::Clip>& a) {
    if (a.name.empty() || player_->HasClip(a.name)) return;
    if (auto c = a.shared()) player_->AddClip(c, a.name);
  };
  add(clip);
  for (const auto& a : clips) add(a);
}

anim::LegacyPlayer& Animation::player() {
  EnsureReady();
  return *player_;
}

anim::ClipState* Animation::Known(std::string_view name) {
  EnsureReady();
  if (anim::ClipState* s = player_->State(name)) return s;
  // Not in the list: any clip of the store will do (the store logs a missing one once).
  if (name.empty()) return nullptr;
  // Added under the requested name, so the next request for it ends at State() above without
  // another load.
  if (auto c = Resources::Load<anim::Clip>(std::string(name))) return player_->AddClip(c, std::string(name));
  return nullptr;
}

bool Animation::Play() {
  if (clip.name.empty()) {
    // The log key holds the object's name, so objects that share a name share one message.
    LogOnce(Str("anim.noclip.", gameObject()->name), "Animation on '", gameObject()->name, "': no default clip to play");
    return false;
  }
  return Play(clip.name);
}

// Known() must run first, because it may add the clip the player is about to look up. The result
// is false if the clip cannot be found or the player refuses; the four methods below work alike.
bool Animation::Play(std::string_view name, anim::PlayMode mode) { return Known(name) && player_->Play(name, mode); }

bool Animation::CrossFade(std::string_view name, float fadeTime, anim::PlayMode mode) {
  return Known(name) && player_->CrossFade(name, fadeTime, mode);
}

bool Animation::Blend(std::string_view name, float targetWeight, float fadeTime) {
  return Known(name) && player_->Blend(name, targetWeight, fadeTime);
}

bool Animation::PlayQueued(std::string_view name, anim::QueueMode queue, anim::PlayMode mode) {
  return Known(name) && player_->PlayQueued(name, queue, mode);
}

bool Animation::CrossFadeQueued(std::string_view name, float fadeTime, anim::QueueMode queue, anim::PlayMode mode) {
  return Known(name) && player_->CrossFadeQueued(name, fadeTime, queue, mode);
}

void Animation::Stop() { player().Stop(); }
void Animation::Stop(std::string_view name) { player().Stop(name); }
bool Animation::Rewind(std::string_view name) { return player().Rewind(name); }

// Being const, the queries do not create the player; before it exists they report nothing playing
// and, in GetClipCount(), zero clips.
bool Animation::IsPlaying(std::string_view name) const { return player_ && player_->IsPlaying(name); }
bool Animation::isPlaying() const { return player_ && player_->IsPlaying(); }

anim::ClipState* Animation::State(std::string_view name) { return Known(name); }

anim::ClipState* Animation::AddClip(std::shared_ptr<const anim::Clip> c, std::string name) {
  return player().AddClip(std::move(c), std::move(name));
}

anim::ClipState* Animation::AddClip(const Asset<anim::Clip>& c) {
  if (c.name.empty()) return nullptr;
  auto p = c.shared();
  return p ? player().AddClip(p, c.name) : nullptr;
}

void Animation::RemoveClip(std::string_view name) { player().RemoveClip(name); }
int Animation::GetClipCount() const { return player_ ? player_->clipCount() : 0; }

void Animation::PlayClip(std::string name) { Play(name); }
void Animation::CrossFadeClip(std::string name) { CrossFade(name); }
void Animation::PlayQueuedClip(std::string name) { PlayQueued(name); }
void Animation::CrossFadeQueuedClip(std::string name) { CrossFadeQueued(name); }
void Animation::StopClip(std::string name) {
  // An empty name selects the Stop() that takes no name.
  if (name.empty()) Stop();
  else Stop(name);
}
void Animation::RewindClip(std::string name) { Rewind(name); }

void Animation::Step(float dt) {
  EnsureReady();
  bool playing = player_->IsPlaying();
  // After a Stop() between steps, wasPlaying_ is still true, so one more pose is applied before
  // the joints are let go.
  if (!playing && !wasPlaying_) return;  // nothing moves: leave the joints to whoever else poses them
  const anim::Pose& pose = player_->Advance(dt);
  // Looked up again if the reference is empty, but not added here; with no skeleton the player
  // still advances and the pose is dropped.
  if (!skeleton_) skeleton_ = GetComponent<Skeleton>();
  if (Skeleton* s = skeleton_.get()) s->ApplyPose(pose);
  // Asked again after Advance(), which may have ended the last clip; its final pose is then
  // already applied.
  wasPlaying_ = player_->IsPlaying();
}

VZ_REFLECT(Animation) {
  VZ_FIELD(clip);
  VZ_FIELD(clips);
  VZ_FIELD(playAutomatically);
  // Operations bind the one-string wrappers because Play and Stop are overloaded; fade times and
  // modes take their defaults.
  t.Op("Play", &Animation::PlayClip);
  t.Op("CrossFade", &Animation::CrossFadeClip);
  t.Op("PlayQueued", &Animation::PlayQueuedClip);
  t.Op("CrossFadeQueued", &Animation::CrossFadeQueuedClip);
  t.Op("Stop", &Animation::StopClip);
  t.Op("Rewind", &Animation::RewindClip);
}

}  // namespace vz
