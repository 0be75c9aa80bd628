// Keeps one audio object alive across scene loads; a later copy of it removes itself.
#pragma once
#include "engine/core/World.h"

class AudioManager : public vz::Component {
 public:
  static inline vz::Ref<AudioManager> current;

  void Awake() override;
  void OnDestroy() override;
};
