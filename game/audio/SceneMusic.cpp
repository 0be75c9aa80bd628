// Scene music through the sound manager, so a kept manager carries it from scene to scene.
#include "game/audio/SceneMusic.h"

#include "engine/core/Resources.h"
#include "engine/reflect/Reflect.h"

void SceneMusic::Start() {
  AppSoundManager* m = AppSoundManager::Get();
  const auto& playing = m->musicClip();
  // The same loop going on from the scene before is not restarted: no gap, no click.
  if (m->isMusicPlaying() && playing && playing->name() == Music::Name(music)) return;
  if (loop) m->PlayMusic(music);
  else m->PlayMusicNotLoop(music);
}

VZ_REFLECT(SceneMusic) {
  VZ_FIELD(music);
  VZ_FIELD(loop);
}
