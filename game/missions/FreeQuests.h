// Side notes of the free-roam mode, written into the HUD's side notifier.
#pragma once
#include <vector>

#include "engine/core/World.h"

class FreeQuests : public vz::Component {
 public:
  vz::Ref<vz::GameObject> sideNotifier;                    // has a text child
  std::vector<int> FreeQuestVar = std::vector<int>(4, 0);  // kept for designers, not read

  void StartFreeQuest(int quest);
};
