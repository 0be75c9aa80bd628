// Free-roam side notes.
#include "game/missions/FreeQuests.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

// Only quest 4 has a note: StartFreeQuest writes it into the text found under sideNotifier and
// ignores other numbers; if no text is found, it logs that and changes nothing.
VZ_REFLECT(FreeQuests) {
  VZ_FIELD(sideNotifier);
  VZ_FIELD(FreeQuestVar);
  t.Op("StartFreeQuest", &FreeQuests::StartFreeQuest);
}

void FreeQuests::StartFreeQuest(int quest) {
  if (quest != 4) return;
  vz::ui::Text* text = sideNotifier ? sideNotifier->GetComponentInChildren<vz::ui::Text>(true) : nullptr;
  if (!text) {
    vz::LogOnce("FreeQuests.noText", "FreeQuests: sideNotifier has no text: the side note is not shown");
    return;
  }
  text->text = "Go Sleep to get Baby Wolf";
}
