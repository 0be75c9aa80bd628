// The kept audio object.
#include "game/audio/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

// Done at wake rather than at the first frame, so a copy never plays a frame of its own music.
void AudioManager::Awake() {
  if (auto* c = current.get(); c && c != this) {
    // Switched off first, so nothing else on the copy wakes (its sound manager, its music).
    gameObject()->SetActive(false);
    vz::Destroy(gameObject());
    return;
  }
  current = vz::Ref<AudioManager>(this);
  vz::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
  if (current.get() == this) current = {};
}

VZ_REFLECT(AudioManager) {
  vz::TypeRegistry::AddStaticReset([] { AudioManager::current = {}; });
}
