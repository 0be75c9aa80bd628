// The mode panel: career mode (through the loadout) or free mode (straight to loading), the latter
// locked until the stored next mission has passed 8.
#pragma once
#include "engine/core/World.h"

namespace vz::ui {
class Canvas;
}

class Modes : public vz::Component {
 public:
  vz::Ref<vz::GameObject> CnvFreeMode;
  vz::Ref<vz::GameObject> lockImage;

  void Start() override;
  void playCareerMode();
  void playFreeMode();
  void showCnvFreeMode();
  void hideCnvFreeMode();
  void hideLocker();

  // True once free mode has been earned ("FreeModeLock" = "unlocked").
  static bool FreeModeUnlocked();
};
