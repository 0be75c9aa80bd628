// A character's voice: a clip played on the audio source of the character's own object.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace voice {

// Plays `clip` on the audio source of `owner`'s object; an empty name, no source or no such clip plays nothing.
void PlayOn(const vz::Component& owner, const vz::Asset<vz::AudioClip>& clip);

}  // namespace voice
