// The mode panel and the free-mode unlock.
#include "game/frontend/Modes.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"

using vz::PrefStore;

// Starts career or free play by storing "Scene" and "FreeMode" before the next scene loads, and
// keeps the free-mode lock. The lock's state lives in the preference store, and the lock image is
// set from it in Start.
bool Modes::FreeModeUnlocked() { return PrefStore::HasKey("FreeModeLock") && PrefStore::GetString("FreeModeLock") == "unlocked"; }

void Modes::Start() {
  // Has to come before the image is set, so that a newly earned unlock shows on this same entry. A
  // "Quest" of 9 unlocks, 8 does not. Nothing here takes the mark back if "Quest" drops later.
  if (PrefStore::GetInt("Quest") > 8) PrefStore::SetString("FreeModeLock", "unlocked");
  if (auto* l = lockImage.get()) l->SetActive(!FreeModeUnlocked());
}

void Modes::playCareerMode() {
  PrefStore::SetString("Scene", "CutScene");
  PrefStore::SetInt("FreeMode", 0);
  vz::Log("Career Mode");
  vz::SceneManager::LoadScene("InAppPurchase");
}

void Modes::playFreeMode() {
  PrefStore::SetString("Scene", "CutScene");
  PrefStore::SetInt("FreeMode", 1);
  vz::Log("Free Mode");
  vz::SceneManager::LoadScene("Loading");
}

void Modes::showCnvFreeMode() {
  if (auto* c = CnvFreeMode.get()) c->SetActive(true);
}

void Modes::hideCnvFreeMode() {
  if (auto* c = CnvFreeMode.get()) c->SetActive(false);
}

// Changes only what is on screen: "FreeModeLock" is not written, so the next Start shows the lock
// again unless free mode is unlocked.
void Modes::hideLocker() {
  if (auto* c = CnvFreeMode.get()) c->SetActive(false);
  if (auto* l = lockImage.get()) l->SetActive(false);
}

VZ_REFLECT(Modes) {
  VZ_FIELD(CnvFreeMode);
  VZ_FIELD(lockImage);
  t.Op("playCareerMode", &Modes::playCareerMode);
  t.Op("playFreeMode", &Modes::playFreeMode);
  t.Op("showCnvFreeMode", &Modes::showCnvFreeMode);
  t.Op("hideCnvFreeMode", &Modes::hideCnvFreeMode);
  t.Op("hideLocker", &Modes::hideLocker);
}
