// The mission flow's analytics events; each is logged too, so a run's events can be read back from its log.
#pragma once
#include <string>
#include <string_view>

class MissionAnalytics {
 public:
  // "Story_Mode_Level" for a moment of mission questId ("Start", "Success", "Failed", ...).
  static void Story(const char* moment, int questId);
  static void LevelPlay(int savedQuest);
  static void LevelSuccess();
  static void LevelFailed();
  static void ActionButtonPressed(std::string_view buttonName);
};
