// AudioSource: a component that plays a clip and one-shots on the shared audio device.
//
// Fields are public, as content sets them; changes reach the sound when the source next acts and
// every frame (the audio system syncs them before it advances the clock). The clock is unscaled
// time: a time scale of 0 does not hold sounds; AudioListener's pause does.
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Source.h"
#include "engine/core/World.h"

namespace vz {

class AudioSource : public Component {
 public:
  Asset<AudioClip> clip;
  bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
  bool loop = false;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool mute = false;
  bool ignoreListenerPause = false;
  audio::Bus bus = audio::Bus::Effects;  // the mix group: Effects, Ui, Music or Ambience
  float panStereo = 0;                   // -1 left .. 1 right (mono clips)

  AudioSource();
  ~AudioSource() override;

  // Starts `clip` from the beginning (restarts it if playing).
  void Play();
  void PlayDelayed(float seconds);
  // Plays a clip once over whatever plays, at volume × volumeScale; each call overlaps the others.
  void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1);
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // By clip name, for buttons and scripts.
  void PlayOneShotNamed(const std::string& name);
  void Pause();
  void UnPause();
  void Stop();

  bool isPlaying() const;
  // What a player hears of this source now (0..1; 0 when muted, paused or silent; see
  // audio::AudioDevice::EffectiveGain).
  float EffectiveGain() const;
  // Seconds into `clip`.
  float time() const;
  void SetTime(float seconds);
  // Sets `clip` from code (content names it by the field).
  void SetClip(std::shared_ptr<AudioClip> c);

  // Pushes the fields to the sound; the audio system calls it each frame.
  void Sync();

  void OnEnable() override;
  void OnDisable() override;

 private:
  audio::Source& Src() const;
  std::shared_ptr<AudioClip> Resolve();
  mutable std::unique_ptr<audio::Source> source_;
  struct Pushed {
    float volume = -1, pitch = -1;
    bool loop = false, mute = false, ignoreListenerPause = false;
    audio::Bus bus = audio::Bus::Effects;
    float pan = 0;
    bool operator==(const Pushed&) const = default;
  } pushed_;
  std::shared_ptr<AudioClip> current_, codeClip_;
};

}  // namespace vz
