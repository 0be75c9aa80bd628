// The guided tutorial of a first play: pages of control instructions, then the saved mission.
//
// Sits on the game-manager object beside QuestManager, which runs its first step at creation when
// "Tutorial" is 1. The pages and the skip button are MainScene.tutorial.json's (found under their
// default paths when the fields are empty); the rest points at the HUD's controls:
//   {"type": "Tutorials", "fields": {"panel": "ControlsCanvas", "info": "HudCanvas/InfoButton",
//    "pause": "HudCanvas/PauseButton", "health": "HeroBars/Panel", "moverope": <the rope button's Image>}}
// The attack button must stay on screen (not under `panel`): the second page waits for a punch.
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

class Tutorials : public vz::Component {
 public:
  vz::Ref<vz::GameObject> tutorialPanel;  // its children, in order, are the pages
  vz::Ref<vz::GameObject> panel;          // HUD control panel hidden while a page shows
  vz::Ref<vz::ui::Image> moverope, info, health, pause;
  vz::Ref<vz::GameObject> SkipButton;
  int progress = 0;  // index of the next page

  // Next page, or the end of the tutorial after the last one.
  void tutorialOk();
  // Ends the tutorial at once.
  void Skip();

  static constexpr const char* kDefaultPanel = "TutorialCanvas/TutorialPanel";
  static constexpr const char* kDefaultSkip = "TutorialCanvas/SkipButton";

  int pageCount() const;
  bool ended() const { return ended_; }

 private:
  bool ended_ = false;
  // Graphics this component switched off, so only those come back on.
  std::vector<vz::Ref<vz::ui::Graphic>> switchedOff_;
  void ControlsOn(bool on);
  void StartMission();
  void FindDefaults();
  vz::GameObject* Page(int i) const;
};
