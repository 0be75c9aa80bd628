// Fills the mission controller's unlock call with the loadout's unlock pop-up (game/powers), the one that
// lives for the whole run.
#include "engine/core/Log.h"
#include "game/missions/QuestManager.h"
#include "game/powers/ChangeGadgetsUnlock.h"

namespace {

// Defined after the controller's own field in this file, so it is set after that field is made.
const bool installed = [] {
  QuestManager::unlockAnnouncer = [](int number, int level, int show) {
    if (ChangeGadgetsUnlock* popup = ChangeGadgetsUnlock::instance.get()) {
      popup->UnlockedObjects(number, level, show);
      return;
    }
    vz::LogOnce("unlock.noPopup", "No unlock pop-up in this run: unlock of level ", level, " stored only");
  };
  return true;
}();

}  // namespace
