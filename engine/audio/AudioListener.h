// AudioListener: where the game hears from (2D: anywhere), and the global pause and volume of all sound.
#pragma once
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
};

}  // namespace vz
