// The click-sound toggle.
#include "game/audio/soundimage.h"

#include "engine/reflect/Reflect.h"

vz::AudioSource* soundimage::Source() {
  if (!audio_) audio_ = vz::Ref<vz::AudioSource>(GetComponent<vz::AudioSource>());
  return audio_.get();
}

// The overlay and the source follow the flag, which outlives the scene that set it.
void soundimage::Start() {
  if (auto* o = on.get()) o->SetActive(ismute);
  if (auto* s = Source()) s->mute = ismute;
}

void soundimage::Play_ButtonClickSound() {
  if (auto* s = Source()) s->PlayOneShot(sound_touch, 0.7f);
}

void soundimage::pressed() {
  ismute = !ismute;
  if (auto* o = on.get()) o->SetActive(ismute);
  if (auto* s = Source()) s->mute = ismute;
  Play_ButtonClickSound();
}

VZ_REFLECT(soundimage) {
  t.Static("ismute", &soundimage::ismute);
  VZ_FIELD(on);
  VZ_FIELD(sound_touch);
  t.Op("Play_ButtonClickSound", &soundimage::Play_ButtonClickSound);
  t.Op("pressed", &soundimage::pressed);
}
