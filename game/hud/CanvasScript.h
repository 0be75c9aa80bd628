// The HUD's notifier and dialog box: the new-quest and time-up dialogs, the eat prompt of food
// zones, and a step-by-step notifier tutorial that runs only when "tutorialAccess" is "true".
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CanvasScript : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> playerList;  // the three heroes
  vz::Ref<vz::GameObject> player;                   // the active one, taken on the first frame
  vz::Ref<vz::GameObject> minimap, health, panel;
  // A picture with a text child and an animated child holding "Notifier_Open" and "Notifier_Close".
  vz::Ref<vz::GameObject> notifier;
  vz::Ref<vz::GameObject> DialogBox;  // a picture with a text child
  vz::Ref<vz::GameObject> infoButton;
  vz::Ref<vz::ui::Text> showText;  // the dialog's text
  std::vector<std::string> dialogs = std::vector<std::string>(8);
  vz::Ref<vz::GameObject> Eat;
  vz::Ref<vz::ui::Image> EatBAR;

  // ---- set by code ----
  std::string tutorialAccess;
  bool startFlow = true;
  bool newQuest = false;
  bool StartAgain = false;
  float eatProgress = 1.0f;
  bool allowEat = true;
  // The hero input component (found in the scene at start when the content leaves it empty); its
  // `tutorialprogress` counts the notifier tutorial's steps and its `tutorial` flag allows it.
  vz::Ref<vz::Component> playerClass;
  vz::Ref<vz::Component> qm;  // the mission flow (MissionEvents)

  void Start() override;
  void Update() override;

  void StartNewQuest(int newQuest);
  void closeDialog();
  void TimeUpStartAgain();
  void showEat();
  void hideEat();
  bool Eatbar();

  // The notifier tutorial's step counter (the hero input's, or this component's own without one).
  int tutorialProgress() const;
  bool notifierTutorialRunning() const { return notifierStarted_; }

 private:
  int localProgress_ = 0;
  bool notifierStarted_ = false;
  int* ProgressCounter();
  void SetDialogText(const std::string& text);
  void OpenDialog();
  void Resume();
  void PlayNotifier(const char* clip);
  vz::Coroutine NotifierStart();
  vz::Coroutine NotifierStep(int step);
};
