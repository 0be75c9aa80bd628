// Notifier, dialog box and eat prompt of the HUD.
//
// The notifier tutorial opens a dialog per step; each closeDialog raises the hero input's
// `tutorialprogress` and runs the step for the new value (2 to 8); 50 is past all of them, which is
// where the new-quest and time-up dialogs leave it.
#include "game/hud/CanvasScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UIAnimation.h"
#include "game/base/HudCursor.h"
#include "game/base/MissionEvents.h"
#include "game/hero/HeroLinks.h"

// Runs the HUD's dialog box, its eat prompt and a stepwise tutorial. Update launches NotifierStart
// once, which opens the first dialog and stops time. From there closeDialog drives the tutorial:
// it raises the step counter, lets time run again and launches NotifierStep, which prepares the
// next part of the HUD and opens the next dialog. The new-quest and time-up dialogs share the same
// box and the same closeDialog, which tells them apart by newQuest and StartAgain. The step
// counter lives in the hero input when there is one, otherwise in this component.
VZ_REFLECT(CanvasScript) {
  VZ_FIELD(playerList);
  VZ_FIELD(player);
  VZ_FIELD(minimap);
  VZ_FIELD(health);
  VZ_FIELD(panel);
  VZ_FIELD(notifier);
  VZ_FIELD(DialogBox);
  VZ_FIELD(infoButton);
  VZ_FIELD(showText);
  VZ_FIELD(dialogs);
  VZ_FIELD(Eat);
  VZ_FIELD(EatBAR);
  VZ_FIELD(tutorialAccess);
  VZ_FIELD(startFlow);
  VZ_FIELD(newQuest);
  VZ_FIELD(StartAgain);
  VZ_FIELD(eatProgress);
  VZ_FIELD(allowEat);
  VZ_FIELD(playerClass);
  VZ_FIELD(qm);
  t.Op("StartNewQuest", &CanvasScript::StartNewQuest);
  t.Op("closeDialog", &CanvasScript::closeDialog);
  t.Op("TimeUpStartAgain", &CanvasScript::TimeUpStartAgain);
  t.Op("showEat", &CanvasScript::showEat);
  t.Op("hideEat", &CanvasScript::hideEat);
  t.Op("Eatbar", &CanvasScript::Eatbar);
}

namespace {
void SetActive(const vz::Ref<vz::GameObject>& go, bool on) {
  if (vz::GameObject* g = go.get()) g->SetActive(on);
}
// Being above 0 it also keeps Update from starting the tutorial after a quest dialog was closed.
constexpr int kPastTheTutorial = 50;
}  // namespace

void CanvasScript::Start() {
  tutorialAccess = vz::PrefStore::GetString("tutorialAccess");
  if (!playerClass) playerClass = herolinks::PlayerInputControllerC.InScene();
  if (!qm)
    if (MissionEvents* events = MissionEvents::Find()) qm = events->Controller();
}

// Looks the counter up afresh on each call, so it switches from the local one to the hero input's
// as soon as playerClass is set. The result is never null.
int* CanvasScript::ProgressCounter() {
  if (int* c = herolinks::PlayerInputControllerC_tutorialprogress.Of(playerClass.get())) return c;
  return &localProgress_;
}

int CanvasScript::tutorialProgress() const {
  if (const int* c = herolinks::PlayerInputControllerC_tutorialprogress.Of(playerClass.get())) return *c;
  return localProgress_;
}

void CanvasScript::Update() {
  if (startFlow) {
    // Looks at the first three entries only; if several are active, the last one wins.
    for (size_t i = 0; i < playerList.size() && i < 3; ++i)
      if (playerList[i] && playerList[i]->activeInHierarchy()) player = playerList[i];
    startFlow = false;
  }
  // The notifier tutorial: only with the stored switch on and the hero input asking for it.
  if (notifierStarted_ || tutorialAccess != "true") return;
  // A counter above 0 means the tutorial or a quest dialog has already moved it, so nothing
  // starts. notifierStarted_ is not cleared again, which limits the tutorial to one run per
  // component.
  bool* allowed = herolinks::PlayerInputControllerC_tutorial.Of(playerClass.get());
  if (allowed && *allowed && *ProgressCounter() <= 0) {
    notifierStarted_ = true;
    StartCoroutine(NotifierStart(), "CanvasScript.NotifierStart");
  }
}

void CanvasScript::SetDialogText(const std::string& text) {
  vz::ui::Text* t = showText.get();
  if (!t && DialogBox) t = DialogBox->GetComponentInChildren<vz::ui::Text>(true);
  if (t) t->text = text;
  else vz::LogOnce("CanvasScript.noText", "CanvasScript: the dialog box has no text: ", text);
}

// Picks the text from the counter, so the counter must be raised before this call: step 1 shows
// dialogs[0], step 2 shows dialogs[1]. A step outside the list leaves the old text standing.
void CanvasScript::OpenDialog() {
  hudcursor::Lock(false);
  SetActive(DialogBox, true);
  int step = *ProgressCounter();
  if (step >= 1 && size_t(step) <= dialogs.size()) SetDialogText(dialogs[size_t(step - 1)]);
  vz::Time::timeScale = 0.0f;
}

void CanvasScript::Resume() {
  SetActive(DialogBox, false);
  vz::Time::timeScale = 1.0f;
  hudcursor::Lock(true);
}

void CanvasScript::PlayNotifier(const char* clip) {
  vz::ui::UIAnimation* anim = notifier ? notifier->GetComponentInChildren<vz::ui::UIAnimation>(true) : nullptr;
  if (anim) anim->Play(clip);
  else vz::LogOnce("CanvasScript.notifierClip", "CanvasScript: the notifier has no animated child: ", clip, " skipped");
}

// Clears the HUD down to the notifier, then takes the counter from 0 to 1 so that OpenDialog finds
// the first text.
vz::Coroutine CanvasScript::NotifierStart() {
  SetActive(health, false);
  SetActive(panel, false);
  SetActive(minimap, false);
  SetActive(DialogBox, false);
  SetActive(infoButton, false);
  SetActive(notifier, true);
  *ProgressCounter() += 1;
  co_await vz::Wait{2.0f};
  SetActive(health, true);
  OpenDialog();
}

void CanvasScript::StartNewQuest(int quest) {
  if (MissionEvents* q = MissionEvents::Of(qm.get())) q->NewQuestDialogShown();
  SetActive(DialogBox, true);
  SetDialogText("Get Ready For New Quest");
  hudcursor::Lock(false);
  vz::Time::timeScale = 0.0f;
  // Tells closeDialog that the open dialog belongs to a quest and not to a tutorial step.
  newQuest = quest != 0;
}

void CanvasScript::TimeUpStartAgain() {
  SetActive(DialogBox, true);
  SetDialogText("Time Up ! You have to start Quest from start !");
  StartAgain = true;
}

void CanvasScript::closeDialog() {
  // The reference writes straight into the shared counter, so the jumps to 50 below also end the
  // tutorial's count.
  int& counter = *ProgressCounter();
  counter += 1;
  if (StartAgain) {
    SetActive(DialogBox, false);
    StartAgain = false;
    counter = kPastTheTutorial;
    vz::Time::timeScale = 1.0f;
  }
  if (newQuest) {
    SetActive(DialogBox, false);
    newQuest = false;
    hudcursor::Lock(true);
    counter = kPastTheTutorial;
    vz::Time::timeScale = 1.0f;
  }
  // The two branches above leave the counter at 50, so a quest or time-up dialog falls through
  // here without running a step.
  if (counter >= 2 && counter <= 8) {
    // The closing clip goes before the dialog closes, the other steps after.
    if (counter == 4) PlayNotifier("Notifier_Close");
    // Time has to run again before the step starts, because its waits count game time and would
    // not end at a time scale of 0.
    Resume();
    StartCoroutine(NotifierStep(counter), "CanvasScript.NotifierStep");
  }
}

// Takes the step by value, so a counter that changes during a wait does not alter which case runs.
// Steps 2 to 7 end in OpenDialog and wait for the next closeDialog; step 8 opens nothing and hands
// over to mission 0.
vz::Coroutine CanvasScript::NotifierStep(int step) {
  switch (step) {
    case 2:
      co_await vz::Wait{1.0f};
      SetActive(minimap, true);
      OpenDialog();
      break;
    case 3:
      co_await vz::Wait{1.0f};
      if (notifier)
        if (auto* text = notifier->GetComponentInChildren<vz::ui::Text>(true))
          text->text = "Quests Notification will be displayed here";
      PlayNotifier("Notifier_Open");
      co_await vz::Wait{2.0f};
      OpenDialog();
      break;
    case 4:
      co_await vz::Wait{1.0f};
      SetActive(panel, true);
      OpenDialog();
      break;
    case 5:
      co_await vz::Wait{2.0f};
      SetActive(infoButton, true);
      OpenDialog();
      break;
    case 6:
      co_await vz::Wait{0.5f};
      OpenDialog();
      break;
    case 7:
      SetActive(infoButton, true);
      co_await vz::Wait{0.5f};
      OpenDialog();
      break;
    case 8:
      // Stored as well as set here, so that a later Start reads "false" and the tutorial does not
      // come back.
      vz::PrefStore::SetString("tutorialAccess", "false");
      tutorialAccess = "false";
      if (MissionEvents* q = MissionEvents::Of(qm.get())) q->StartMission(0);
      else vz::LogOnce("CanvasScript.noController", "CanvasScript: no QuestManager: mission 0 does not start");
      break;
    default:
      break;
  }
}

void CanvasScript::showEat() {
  // Searches again because Start may have run before a hero input was in the scene.
  if (!playerClass) playerClass = herolinks::PlayerInputControllerC.InScene();
  if (bool* eats = herolinks::PlayerInputControllerC_eats.Of(playerClass.get())) *eats = true;
  else vz::LogOnce("CanvasScript.eats", "CanvasScript: no hero input with eats: the eat flag is not set");
  SetActive(Eat, true);
}

void CanvasScript::hideEat() { SetActive(Eat, false); }

bool CanvasScript::Eatbar() {
  // Four steps of 0.2 leave 0.2000000x in floats; the fifth press must still find the bar empty.
  if (eatProgress > 0.2f + 1e-4f) {
    eatProgress -= 0.2f;
    if (EatBAR) EatBAR->fillAmount = eatProgress;
    allowEat = true;
    return true;
  }
  SetActive(Eat, false);
  eatProgress = 1.0f;
  allowEat = false;
  return false;
}
