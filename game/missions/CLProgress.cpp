// The level progress step on the preference store.
#include "game/missions/CLProgress.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"

using vz::PrefStore;

namespace {
// Stores the next level and answers it together with whether "SavedQuest" had to grow.
int StoreNext(const std::string& key, int currentLevel, bool& raised) {
  PrefStore::SetInt(key, currentLevel + 1);
  int stored = PrefStore::GetInt(key);
  raised = PrefStore::GetInt("SavedQuest") < stored;
  if (raised) PrefStore::SetInt("SavedQuest", stored);
  return stored;
}
}  // namespace

void CLProgress::updateLevel(const std::string& key, int currentLevel) {
  bool raised = false;
  StoreNext(key, currentLevel, raised);
  if (raised) vz::Log("Proceed to level : ", currentLevel + 1);
}

int CLProgress::getUpdatedLevel(const std::string& key, int currentLevel) {
  bool raised = false;
  return StoreNext(key, currentLevel, raised);
}

void CLProgress::ResetData() { PrefStore::SetInt("SavedQuest", 0); }

VZ_REFLECT(CLProgress) { t.Op("ResetData", &CLProgress::ResetData); }
