// The city's sound bed: day or night, through the sound manager's ambience channel.
#include "game/world/CityAmbience.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/AppSoundManager.h"
#include "game/world/DayNight.h"

// Compares the lighting state with the last requested bed each frame and asks the sound manager
// for a loop only when they differ. Want records the request, so a change of light starts one fade
// instead of one per frame.
bool CityAmbience::night() const {
  DayNight* dn = dayNight.get();
  return dn && dn->Night && dn->Night->activeSelf();
}

void CityAmbience::Want(bool isNight, float seconds) {
  playingNight_ = isNight;
  AppSoundManager::Get()->PlayAmbience(isNight ? nightClip : dayClip, seconds);
}

void CityAmbience::Start() {
  if (!dayNight) dayNight = vz::Ref<DayNight>(vz::FindObjectOfType<DayNight>());
  started_ = true;
  Want(night(), fade);
}

void CityAmbience::OnEnable() {
  // An enable before Start leaves the request to Start, which first looks up dayNight; later
  // enables bring back the bed OnDisable stopped.
  if (started_) Want(night(), fade);
}

void CityAmbience::OnDisable() {
  if (AppSoundManager* m = AppSoundManager::instance.get()) m->StopAmbience(fadeOut);
}

void CityAmbience::Update() {
  if (bool n = night(); n != playingNight_) Want(n, fade);
}

VZ_REFLECT(CityAmbience) {
  VZ_FIELD(dayClip);
  VZ_FIELD(nightClip);
  VZ_FIELD(dayNight);
  VZ_FIELD(fade);
  VZ_FIELD(fadeOut);
}
