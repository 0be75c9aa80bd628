// Source: the main clip and one-shots of one emitter.
#include "engine/audio/Source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vz::audio {

// Turns one emitter's calls into voices on an AudioDevice, keeping only the voice ids: main_ for
// the clip, oneShots_ for the overlapping ones. A voice can end without a call here, so ids are
// tested with IsAlive and dead one-shots are dropped by Prune. Volume, mute and pitch are stored
// here and pushed to living voices, and later voices start with the stored values. The device must
// outlive the source, whose destructor still calls it.
Source::Source() : Source(AudioDevice::Shared()) {}
Source::Source(AudioDevice& device) : device_(&device) {}
Source::~Source() { Stop(); }

VoiceSettings Source::MainSettings() const {
  VoiceSettings s;
  s.volume = Gain(1);
  s.pitch = pitch_;
  s.loop = loop_;
  s.ignoreListenerPause = ignoreListenerPause_;
  s.bus = bus_;
  s.pan = pan_;
  return s;
}

// Const because isPlaying and voiceCount call it, which is why oneShots_ is mutable.
void Source::Prune() const {
  std::erase_if(oneShots_, [&](const OneShot& o) { return !device_->IsAlive(o.id); });
}

void Source::SetClip(Clip clip) {
  // Setting the same clip object again leaves it playing and keeps the start time.
  if (clip == clip_) return;
  device_->Stop(main_);
  main_ = {};
  startTime_ = 0;
  clip_ = std::move(clip);
}

void Source::StartMain(float delay) {
  device_->Stop(main_);
  main_ = {};
  // One flag pauses the main clip and the one-shots together, so restarting the main clip must
  // also release the held one-shots.
  if (paused_) {
    paused_ = false;
    Prune();
    for (auto& o : oneShots_) device_->SetPaused(o.id, false);
  }
  if (!clip_) return;
  float t = startTime_;
  // Used once: after SetTime(2) on a stopped source, Play starts at 2 s and the next Play at 0.
  startTime_ = 0;
  main_ = device_->Start(clip_, MainSettings(), false, t, delay);
}

void Source::Play() { StartMain(0); }
void Source::PlayDelayed(float seconds) { StartMain(std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f); }

void Source::PlayOneShot(const Clip& clip, float volumeScale) {
  if (!clip) {
    LogWarning("PlayOneShot was called without a clip");
    return;
  }
  float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
  VoiceSettings s;
  s.volume = Gain(scale);
  s.pitch = pitch_;
  s.ignoreListenerPause = ignoreListenerPause_;
  s.bus = bus_;
  s.pan = pan_;
  Prune();
  VoiceId id = device_->Start(clip, s, true);
  if (!device_->IsAlive(id)) return;
  if (paused_) device_->SetPaused(id, true);  // joins the pause, so UnPause brings it in
  oneShots_.push_back({id, scale});
}

void Source::Pause() {
  paused_ = true;
  device_->SetPaused(main_, true);
  Prune();
  for (auto& o : oneShots_) device_->SetPaused(o.id, true);
}

void Source::UnPause() {
  paused_ = false;
  device_->SetPaused(main_, false);
  Prune();
  for (auto& o : oneShots_) device_->SetPaused(o.id, false);
}

void Source::Stop() {
  device_->Stop(main_);
  main_ = {};
  for (auto& o : oneShots_) device_->Stop(o.id);
  oneShots_.clear();
  paused_ = false;
  startTime_ = 0;
}

bool Source::isPlaying() const {
  if (paused_) return false;
  if (device_->IsAlive(main_)) return true;
  Prune();
  return !oneShots_.empty();
}

float Source::time() const { return device_->IsAlive(main_) ? device_->Time(main_) : startTime_; }

void Source::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  seconds = std::max(0.0f, seconds);
  if (device_->IsAlive(main_)) {
    device_->SetTime(main_, seconds);
  } else {
    // Without a living voice there is nothing to seek, so the time waits for StartMain, capped at
    // the clip's length.
    startTime_ = clip_ ? std::min(seconds, clip_->length()) : 0.0f;
  }
}

void Source::ApplyGain() {
  device_->SetVolume(main_, Gain(1));
  Prune();
  for (auto& o : oneShots_) device_->SetVolume(o.id, Gain(o.scale));
}

void Source::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  ApplyGain();
}

void Source::SetMute(bool mute) {
  mute_ = mute;
  ApplyGain();
}

void Source::SetPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::max(0.0f, pitch) : 1.0f;
  device_->SetPitch(main_, pitch_);
  Prune();
  for (auto& o : oneShots_) device_->SetPitch(o.id, pitch_);
}

void Source::SetLoop(bool loop) {
  loop_ = loop;
  device_->SetLoop(main_, loop);
}

void Source::SetIgnoreListenerPause(bool ignore) {
  ignoreListenerPause_ = ignore;
  // Takes effect for voices started from now on; the listener pause is rare enough for that.
}

void Source::SetBus(Bus bus) {
  bus_ = bus;
  device_->SetBus(main_, bus);
  Prune();
  for (auto& o : oneShots_) device_->SetBus(o.id, bus);
}

void Source::SetPan(float pan) {
  pan_ = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  device_->SetPan(main_, pan_);
  Prune();
  for (auto& o : oneShots_) device_->SetPan(o.id, pan_);
}

float Source::EffectiveGain() const {
  Prune();
  float g = device_->EffectiveGain(main_);
  for (const auto& o : oneShots_) g = std::max(g, device_->EffectiveGain(o.id));
  return g;
}

int Source::voiceCount() const {
  Prune();
  return (device_->IsAlive(main_) ? 1 : 0) + int(oneShots_.size());
}

}  // namespace vz::audio
