// AudioListener's global pause and volume, on the shared device.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/reflect/Reflect.h"

namespace vz {

void AudioListener::SetPause(bool paused) { audio::AudioDevice::Shared().SetListenerPaused(paused); }
bool AudioListener::pause() { return audio::AudioDevice::Shared().listenerPaused(); }
void AudioListener::SetVolume(float v) { audio::AudioDevice::Shared().SetListenerVolume(v); }
float AudioListener::volume() { return audio::AudioDevice::Shared().listenerVolume(); }

VZ_REFLECT(AudioListener) {}

}  // namespace vz
