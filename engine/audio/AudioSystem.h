// The audio world system: syncs the sources and advances the shared device by unscaled time each frame.
//
// The app configures the device before the first World (audio::AudioDevice::ConfigureShared, e.g.
// silent when headless) and installs the system with audio::Install (InstallModules does it).
#pragma once
#include <vector>

#include "engine/core/World.h"

namespace vz {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  AudioSystem();
  void LateUpdate() override;
  void Track(AudioSource* source);
  static AudioSystem* Current();

 private:
  std::vector<Ref<AudioSource>> sources_;
};

namespace audio {
void Install(World& world);
}

}  // namespace vz
