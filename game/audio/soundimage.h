// The click-sound toggle: the class-wide ismute, read by other screens to mute their own sources.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

class soundimage : public vz::Component {
 public:
  static inline bool ismute = false;  // process-wide, not saved

  vz::Ref<vz::GameObject> on;  // the overlay shown while muted
  vz::Asset<vz::AudioClip> sound_touch;

  void Start() override;
  void Play_ButtonClickSound();
  void pressed();

 private:
  vz::AudioSource* Source();
  vz::Ref<vz::AudioSource> audio_;
};
