// The privacy panel's accepted state, kept in the preference store.
#include "game/frontend/PrivacyPolicy.h"

#include "engine/platform/App.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"

// Holds the menu back until "PrivacyPolicy" is stored as 1. With that value Awake shows the menu
// and closes the panel; without it Start hides the menu until AcceptPolicy brings it back.
void PrivacyPolicy::Awake() {
  if (vz::PrefStore::GetInt("PrivacyPolicy", 0) != 1) return;
  if (auto* m = main.get()) m->SetActive(true);
  if (auto* m = Model.get()) m->SetActive(true);
  gameObject()->SetActive(false);
}

// Relies on Awake having switched this object off after an earlier acceptance; running then, it
// would hide the menu again.
void PrivacyPolicy::Start() {
  if (auto* m = main.get()) m->SetActive(false);
}

void PrivacyPolicy::AcceptPolicy() {
  vz::PrefStore::SetInt("PrivacyPolicy", 1);
  if (auto* m = Model.get()) m->SetActive(true);
  if (auto* m = main.get()) m->SetActive(true);
  gameObject()->SetActive(false);
}

void PrivacyPolicy::Exit() { vz::platform::Quit(); }

VZ_REFLECT(PrivacyPolicy) {
  VZ_FIELD(main);
  VZ_FIELD(Model);
  t.Op("AcceptPolicy", &PrivacyPolicy::AcceptPolicy);
  t.Op("Exit", &PrivacyPolicy::Exit);
}
