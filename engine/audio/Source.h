// A sound emitter: one main clip plus any number of overlapping one-shots, on an AudioDevice.
//
// What an AudioSource component wraps. Settings (volume, pitch, mute) apply to the main voice and
// to the one-shots alike; loop and time concern the main clip only. Not positioned (2D sound).
#pragma once
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace vz::audio {

class Source {
 public:
  // On the process-wide device.
  Source();
  explicit Source(AudioDevice& device);
  ~Source();  // stops what it plays
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Changing the clip stops the main clip (one-shots play on).
  void SetClip(Clip clip);
  const Clip& clip() const { return clip_; }

  // Starts the main clip from the beginning (or from the time set while stopped); restarts it if
  // it was playing or paused. Without a clip, does nothing.
  void Play();
  // As Play, sounding after `seconds` of audio clock; it reports playing meanwhile.
  void PlayDelayed(float seconds);
  // Plays a clip once over whatever plays, each call its own voice, at volume × volumeScale.
  void PlayOneShot(const Clip& clip, float volumeScale = 1);
  // Holds the main clip and the one-shots where they are.
  void Pause();
  void UnPause();
  // Ends the main clip and the one-shots; time goes back to 0.
  void Stop();

  // The main clip or a one-shot is sounding (false while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip. Set while stopped, it is where the next Play starts.
  float time() const;
  void SetTime(float seconds);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // 1 = normal speed; 0 holds the sound
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  // Silences without stopping: clocks run on and the sound comes back where it would be.
  void SetMute(bool mute);
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore);
  // The mix bus of the main clip and the one-shots, those playing included.
  Bus bus() const { return bus_; }
  void SetBus(Bus bus);
  // Left -1 .. right 1 for mono clips, the main clip and the one-shots alike.
  float pan() const { return pan_; }
  void SetPan(float pan);
  // The main clip's voice (empty while it does not play), for asking the device what is heard.
  VoiceId mainVoice() const { return main_; }
  // The loudest effective gain among this source's voices now (see AudioDevice::EffectiveGain).
  float EffectiveGain() const;

  // Voices now alive on the device for this source (main + one-shots).
  int voiceCount() const;
  AudioDevice& device() const { return *device_; }

 private:
  struct OneShot {
    VoiceId id;
    float scale;
  };
  VoiceSettings MainSettings() const;
  float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void Prune() const;
  void StartMain(float delay);
  void ApplyGain();

  AudioDevice* device_;
  Clip clip_;
  VoiceId main_;
  mutable std::vector<OneShot> oneShots_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false, paused_ = false, ignoreListenerPause_ = false;
  Bus bus_ = Bus::Effects;
  float pan_ = 0;
  float startTime_ = 0;
};

}  // namespace vz::audio
