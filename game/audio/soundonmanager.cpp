// The menu sound toggle. One state, kept in "mute" and in the listener pause, so it holds across
// scenes and runs; the icons always say what a press will do.
#include "game/audio/soundonmanager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"

void soundonmanager::Start() {
  if (!vz::PrefStore::HasKey("mute")) vz::PrefStore::SetInt("mute", 1);
  const int stored = vz::PrefStore::GetInt("mute");
  if (stored != 0 && stored != 1)
    vz::LogWarning("Sound toggle: stored \"mute\" = ", stored, " is neither 0 nor 1; treated as muted");
  mute = stored != 0;
  Apply();
}

void soundonmanager::Buttonpressed() {
  mute = !mute;
  vz::PrefStore::SetInt("mute", mute ? 1 : 0);
  Apply();
}

void soundonmanager::Apply() {
  vz::AudioListener::SetPause(mute);
  if (auto* on = soundon.get()) on->SetActive(mute);
  if (auto* off = soundoff.get()) off->SetActive(!mute);
}

VZ_REFLECT(soundonmanager) {
  VZ_FIELD(soundon);
  VZ_FIELD(soundoff);
  VZ_FIELD(mute);
  t.Op("Buttonpressed", &soundonmanager::Buttonpressed);
}
