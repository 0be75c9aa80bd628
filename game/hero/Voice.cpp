// A character's voice on its own audio source.
#include "game/hero/Voice.h"

#include <memory>

#include "engine/audio/AudioSource.h"

namespace voice {

void PlayOn(const vz::Component& owner, const vz::Asset<vz::AudioClip>& clip) {
  if (clip.name.empty()) return;
  auto* src = owner.GetComponent<vz::AudioSource>();
  std::shared_ptr<vz::AudioClip> data = clip.shared();
  if (!src || !data) return;
  src->SetClip(data);
  src->Play();
}

}  // namespace voice
