// AudioListener's global pause and volume, on the shared device.
#include "engine/audio/AudioListener.h"

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
// Newest last; a listener of a world gone tests false and is dropped.
std::vector<Ref<AudioListener>>& Enabled() {
  // Made on the first call and kept for the whole process, so it outlives worlds; that is why the
  // functions using it drop stale refs first.
  static std::vector<Ref<AudioListener>> list;
  return list;
}
}  // namespace

void AudioListener::OnEnable() {
  auto& list = Enabled();
  // Taking this listener out before adding it keeps one entry per listener and moves a re-enabled
  // one to the end, where current() looks first.
  std::erase_if(list, [this](const Ref<AudioListener>& l) { return !l || l.get() == this; });
  list.emplace_back(this);
}

void AudioListener::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<AudioListener>& l) { return !l || l.get() == this; });
}

AudioListener* AudioListener::current() {
  auto& list = Enabled();
  // With dead refs gone, the loop below can dereference each entry. Walking from the back, if A
  // and then B were enabled and B's object is now inactive, A is returned.
  std::erase_if(list, [](const Ref<AudioListener>& l) { return !l; });
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return it->get();
  return nullptr;
}

// These forwards go through Shared(), which opens the device on first use, so even a getter can be
// the call that opens the output.
void AudioListener::SetPause(bool paused) { audio::AudioDevice::Shared().SetListenerPaused(paused); }
bool AudioListener::pause() { return audio::AudioDevice::Shared().listenerPaused(); }
void AudioListener::SetVolume(float v) { audio::AudioDevice::Shared().SetListenerVolume(v); }
float AudioListener::volume() { return audio::AudioDevice::Shared().listenerVolume(); }
void AudioListener::SetBusGain(audio::Bus bus, float gain) { audio::AudioDevice::Shared().SetBusGain(bus, gain); }
float AudioListener::busGain(audio::Bus bus) { return audio::AudioDevice::Shared().busGain(bus); }
void AudioListener::SetDuck(const audio::DuckSettings& duck) { audio::AudioDevice::Shared().SetDuck(duck); }
const audio::DuckSettings& AudioListener::duck() { return audio::AudioDevice::Shared().duck(); }
float AudioListener::DuckGain(audio::Bus bus) { return audio::AudioDevice::Shared().DuckGain(bus); }
float AudioListener::duckDb() { return audio::AudioDevice::Shared().duckDb(); }
int AudioListener::audibleCount() { return audio::AudioDevice::Shared().audibleCount(); }

VZ_REFLECT(AudioListener) {}

}  // namespace vz
