// AudioListener: where the game hears from (2D: anywhere), and the global pause and volume of all sound.
#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace vz {

class AudioListener : public Component {
 public:
  // Holds every sound where it is (menus keep theirs with ignoreListenerPause); reset by a new World.
  static void SetPause(bool paused);
  static bool pause();
  // Master volume 0..1.
  static void SetVolume(float volume);
  static float volume();

  // The mix on the shared device: a gain per bus and the side-chain duck (reset by a new World).
  static void SetBusGain(audio::Bus bus, float gain);
  static float busGain(audio::Bus bus);
  static void SetDuck(const audio::DuckSettings& duck);
  static const audio::DuckSettings& duck();
  // The gain the duck applies to a bus now: 1 when it is not ducked.
  static float DuckGain(audio::Bus bus);
  static float duckDb();
  // Voices a player would hear now (see audio::AudioDevice::EffectiveGain).
  static int audibleCount();

  // Where the player hears from: the listener enabled last among those still enabled on active
  // objects (the camera in use carries it); null when there is none.
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vz
