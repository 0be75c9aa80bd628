// A scene's music: asks the sound manager for it at start, unless it is already playing.
#pragma once
#include "engine/core/World.h"
#include "game/audio/AppSoundManager.h"

class SceneMusic : public vz::Component {
 public:
  Music::Type music = Music::Type::MenuMusic;
  bool loop = true;

  void Start() override;
};
