// The menu's sound on/off toggle: "mute" (1 = muted) is applied to the listener pause and stored.
#pragma once
#include "engine/core/World.h"

class soundonmanager : public vz::Component {
 public:
  vz::Ref<vz::GameObject> soundon;   // shown while muted: the press turns the sound on
  vz::Ref<vz::GameObject> soundoff;  // shown while the sound plays: the press turns it off
  bool mute = false;

  void Start() override;
  void Buttonpressed();

 private:
  void Apply();
};
