// AudioClip loading through the resource store.
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace vz {

// Turns a sound name into a loaded WAV clip, adding ".wav" when the name lacks it, and registers
// that loader with the resource store.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  if (name.empty()) return nullptr;
  bool hasExtension = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
  std::string path = Resources::FindFile("audio/" + name + (hasExtension ? "" : ".wav"));
  if (path.empty()) return nullptr;
  audio::ClipResult r = audio::LoadWav(path);
  if (!r) {
    LogError("Sound ", name, " cannot be loaded: ", r.error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(r.clip));
}

void AudioClip::RegisterLoader() {
  // The local static makes repeated calls harmless: registration runs once, whether kLoader or
  // another caller comes first.
  static const bool once = (Resources::RegisterLoader<AudioClip>(&AudioClip::Load), true);
  (void)once;
}

namespace {
const bool kLoader = (AudioClip::RegisterLoader(), true);
}  // namespace

}  // namespace vz
