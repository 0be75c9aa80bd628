// AudioSystem: the per-frame step of sound, and its place among the engine modules.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Modules.h"
#include "engine/core/Time.h"

namespace vz {

AudioSystem::AudioSystem() {
  AudioClip::RegisterLoader();
  // A new world is a fresh start: no sound of the last one plays on, the listener is back to normal.
  audio::AudioDevice::Shared().Reset();
}

void AudioSystem::LateUpdate() {
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const auto& s : sources_) s->Sync();
  audio::AudioDevice::Shared().Update(Time::unscaledDeltaTime);
}

void AudioSystem::Track(AudioSource* source) {
  for (const auto& s : sources_)
    if (s == source) return;
  sources_.emplace_back(source);
}

AudioSystem* AudioSystem::Current() {
  World* w = World::Current();
  return w ? w->GetSystem<AudioSystem>() : nullptr;
}

namespace audio {
void Install(World& world) {
  if (!world.GetSystem<AudioSystem>()) world.AddSystem<AudioSystem>();
}
}  // namespace audio

namespace {
const ModuleRegistrar kAudio("audio", &audio::Install);
}  // namespace

}  // namespace vz
