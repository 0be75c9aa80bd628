// The gameplay scene's HUD start-up: the chosen hero model, the coin balance, the banner placement,
// and the class-wide hero index and failure-panel counter.
#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/base/HeroIndex.h"

class gameplay : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player1, player2, player3;  // the three hero models
  vz::Ref<vz::ui::Text> score, carprice;
  // Leftover shop controls, switched off at start.
  vz::Ref<vz::GameObject> prices, maincanvas;
  vz::Ref<vz::ui::Button> buy;
  vz::Ref<vz::ui::Canvas> buycar, notEnoughscr, notavail;
  vz::Asset<vz::AudioClip> sound_touch;

  // Index into the mission controller's per-hero lists: 0 at program start and at each start here.
  static inline int& count = heroindex::active;
  // How often the failure panel was offered in this visit of the gameplay scene.
  static inline int skipCounter = 0;
  static inline std::string weapon = "Hammer";  // kept for designers, not read

  void Start() override;

  void Backtomenu();
  void Rateus();
  void BUYCAR() {}
  void SendActionButtonPressedEvent(const std::string& buttonName);
  void Play_ButtonClickSound();
};
