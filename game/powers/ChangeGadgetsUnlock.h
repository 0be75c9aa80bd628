// The small persistent pop-up that announces a newly unlocked item after a mission; one lives for the
// whole run (later copies remove themselves). The mission controller's unlock call reaches `instance`
// (game/missions/UnlockAnnouncement.cpp).
//
// Content: an object with a Canvas (the pop-up), pictures of the unlockable items and a caption:
//   {"type": "ChangeGadgetsUnlock", "fields": {"MainCanvas": "UnlockPopup",
//     "UnlockedObjects_Images": ["UnlockPopup/Items/Helmet", ...], "UnlockedText": "UnlockPopup/Caption"}}
#pragma once
#include <vector>

#include "engine/core/World.h"

class ChangeGadgetsUnlock : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> UnlockedObjects_Images;
  vz::Ref<vz::GameObject> UnlockedText;
  vz::Ref<vz::GameObject> MainCanvas;
  int number = 0, levelnumber = 0;

  static inline vz::Ref<ChangeGadgetsUnlock> instance;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Announces item picture `Number` for unlock level `LevelNumber` (the mission reached) when `show`
  // is not 0; the picture shows only the first time that level is announced.
  void UnlockedObjects(int Number, int LevelNumber, int show);

 private:
  bool duplicate_ = false;
  bool enabledOnce_ = false;
  vz::Coroutine Announce(int Number, int LevelNumber);
  void SetCanvas(bool on);
};
