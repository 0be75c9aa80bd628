// Quest-giver window.
#include "game/missions/QuestTriggerNewC.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UI.h"
#include "game/base/HudCursor.h"

// Runs a quest giver's zone: trigger events record the hero and whether the zone is occupied,
// Update turns key presses into window flags, and OnGUI draws the one window those flags select.
// Opening a window sets the global timeScale to 0, and the buttons that close it set it back to 1.
// questStep links the window to the sequence: CheckQuestSequence advances it, and answering Yes
// uses it to pick the giver whose text is shown. The operations are registered by name, so they
// can be called from outside the class.
VZ_REFLECT(QuestTriggerNewC) {
  VZ_FIELD(questClients);
  VZ_FIELD(questStep);
  VZ_FIELD(textStyle);
  VZ_FIELD(button);
  VZ_FIELD(textWindow);
  VZ_FIELD(player);
  VZ_FIELD(enter);
  VZ_FIELD(showWindow);
  VZ_FIELD(showQuest);
  VZ_FIELD(showSuccess);
  VZ_FIELD(questDescription);
  t.Op("deactivateGui", &QuestTriggerNewC::deactivateGui);
  t.Op("getQuest", &QuestTriggerNewC::getQuest);
  t.Op("CheckQuestSequence", &QuestTriggerNewC::CheckQuestSequence);
}

using vz::ui::GUI;
using vz::ui::Rect;

// One set of callbacks serves every trigger. The static initialiser registers the reset on the
// first call only; without the reset, callbacks from an earlier world would stay in place.
QuestTriggerNewC::QuestRecords& QuestTriggerNewC::records() {
  static QuestRecords r;
  static const bool reset = [] {
    vz::TypeRegistry::AddStaticReset([] { r = QuestRecords{}; });
    return true;
  }();
  (void)reset;
  return r;
}

// Only the hint depends on W. At 1920 x 1080 the window starts at y 825 (1080 - 255) and the 260
// wide hint at x 830 (960 - 130), which centres it.
QuestTriggerNewC::Layout QuestTriggerNewC::LayoutFor(float W, float H) {
  Layout l;
  l.window = {80, H - 255, 615, 220};
  l.label = {125, H - 220, 500, 200};
  l.yes = {200, H - 100, 80, 30};
  l.no = {400, H - 100, 80, 30};
  l.ok = {300, H - 100, 80, 30};
  l.hint = {W / 2 - 130, H - 120, 260, 80};
  return l;
}

void QuestTriggerNewC::Entered(vz::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  player = other;
  enter = true;
}

void QuestTriggerNewC::Left(vz::GameObject*) { enter = false; }

void QuestTriggerNewC::Update() {
  if (enter && vz::Input::GetKeyDown(vz::KeyCode::E)) {
    showWindow = true;
    vz::Time::timeScale = 0.0f;
    hudcursor::Lock(false);
  }
  // The window is only drawn once a hero has been in the zone: without one, stopping time would
  // leave the game frozen with nothing on screen to resume it.
  if (player && vz::Input::GetKeyDown(vz::KeyCode::U)) {
    showWindow = true;
    showSuccess = true;
    questDescription = kSuccess;
    vz::Time::timeScale = 0.0f;
  }
}

// Left does not clear player, so an open window stays usable after the zone is left; only the hint
// depends on enter.
void QuestTriggerNewC::OnGUI() {
  if (!player) return;
  vz::ui::UISystem* ui = vz::ui::UISystem::Current();
  const float W = ui ? float(ui->screenWidth()) : 1920.0f;
  const float H = ui ? float(ui->screenHeight()) : 1080.0f;
  const Layout l = LayoutFor(W, H);
  auto windowPicture = [&] {
    if (!textWindow.empty()) GUI::DrawTexture(l.window, textWindow);
    else GUI::Box(l.window);
  };

  // Success is tested first because U can raise it while showQuest is still set.
  if (showWindow && showSuccess) {
    windowPicture();
    GUI::Label(l.label, questDescription, &textStyle);
    if (GUI::Button(l.ok, "Ok")) {
      showSuccess = false;
      showWindow = false;
      vz::Time::timeScale = 1.0f;
    }
  } else if (showWindow && showQuest) {
    windowPicture();
    GUI::Label(l.label, questDescription, &textStyle);
    if (GUI::Button(l.ok, "Ok")) {
      showWindow = false;
      showQuest = false;
      vz::Time::timeScale = 1.0f;
    }
  } else if (showWindow) {
    windowPicture();
    GUI::Label(l.label, kQuestion, &textStyle);
    // Yes keeps time stopped: the next OnGUI takes the showQuest branch, whose Ok resumes it.
    if (GUI::Button(l.yes, "Yes")) {
      showQuest = true;
      // Cleared first, so a missing callback, a step outside the list or an empty giver slot gives
      // a blank text, not the previous one.
      questDescription.clear();
      // The current giver's quest text, when the kit's records can tell it.
      const QuestRecords& r = records();
      if (r.description && questStep >= 0 && size_t(questStep) < questClients.size())
        if (vz::GameObject* giver = questClients[size_t(questStep)].get()) questDescription = r.description(giver);
    }
    if (GUI::Button(l.no, "No")) {
      vz::Time::timeScale = 1.0f;
      hudcursor::Lock(true);
      showWindow = false;
    }
  }
  if (enter && !button.empty()) GUI::DrawTexture(l.hint, button);
}

void QuestTriggerNewC::getQuest() {
  vz::Time::timeScale = 1.0f;
  hudcursor::Lock(true);
}

void QuestTriggerNewC::CheckQuestSequence() {
  const QuestRecords& r = records();
  if (!r.questNumber || !r.finishProgress || !r.progress) {
    vz::LogOnce("QuestTriggerNewC.records",
                "QuestTriggerNewC: the kit's quest records are not in this build: quest sequence not checked");
    return;
  }
  const int n = int(questClients.size());
  if (n == 0) return;
  if (questStep < 0) questStep = 0;
  // Walks on from the current step and stops at the first giver that does not pass. With three
  // givers, step 0 and only the first passed, questStep ends at 1.
  for (int i = questStep; i < n; ++i) {
    vz::GameObject* giver = questClients[size_t(i)].get();
    int quest = giver ? r.questNumber(giver) : -1;
    if (quest < 0 || !player) {
      vz::LogOnce("QuestTriggerNewC.giver", "QuestTriggerNewC: quest giver ", i,
                  " has no quest (or no hero yet): sequence stops there");
      break;
    }
    if (r.progress(player.get(), quest) < r.finishProgress(quest) + 9) break;
    questStep = i + 1;
  }
  // Passing the last of three givers leaves questStep at 3; it is pulled back to 2 to stay a valid
  // index. The empty list returned earlier, so this cannot give -1.
  if (questStep >= n) questStep = n - 1;
}

void QuestTriggerNewC::OnTriggerEnter(vz::Collider& other) { Entered(other.gameObject()); }
void QuestTriggerNewC::OnTriggerExit(vz::Collider& other) { Left(other.gameObject()); }
