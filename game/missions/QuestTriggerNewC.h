// A quest giver's zone with an immediate-mode window: E inside the zone asks "Are you ready to start a
// quest ?", Yes shows the quest text, and CheckQuestSequence moves on past the givers whose quests the
// hero has finished (through the character-action kit's quest records).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/GUI.h"

class QuestTriggerNewC : public vz::Component {
 public:
  std::vector<vz::Ref<vz::GameObject>> questClients = std::vector<vz::Ref<vz::GameObject>>(2);
  int questStep = 0;
  vz::ui::GUIStyle textStyle;
  std::string button;      // picture of the proximity hint
  std::string textWindow;  // picture behind the window
  // ---- set by code ----
  vz::Ref<vz::GameObject> player;
  bool enter = false, showWindow = false, showQuest = false, showSuccess = false;
  std::string questDescription;

  // The kit's quest records, reached through these until the kit provides them; while any is empty
  // CheckQuestSequence is skipped with a log line. Reset with each new world.
  struct QuestRecords {
    std::function<int(vz::GameObject* giver)> questNumber;               // below 0: the giver has none
    std::function<int(int questNumber)> finishProgress;                  // the quest data's finishProgress
    std::function<int(vz::GameObject* hero, int questNumber)> progress;  // the hero's quest status
    std::function<std::string(vz::GameObject* giver)> description;       // optional: the quest text
  };
  static QuestRecords& records();

  // The window's rectangles in window pixels for a W x H screen.
  struct Layout {
    vz::ui::Rect window, label, yes, no, ok, hint;
  };
  static Layout LayoutFor(float W, float H);
  static constexpr const char* kQuestion = "Are you ready to start a quest ?";
  static constexpr const char* kSuccess = "Congratz you won\nwithout any hussle !";

  void Update() override;
  void OnGUI() override;

  // The zone's enter and leave (a collider tagged "Player" entering; any collider leaving).
  void Entered(vz::GameObject* other);
  void Left(vz::GameObject* other);
  void OnTriggerEnter(vz::Collider& other) override;
  void OnTriggerExit(vz::Collider& other) override;

  void deactivateGui() { showWindow = false; }
  void getQuest();
  void CheckQuestSequence();
};
