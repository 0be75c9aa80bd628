// The mission flow's analytics events through the analytics port.
#include "game/missions/MissionAnalytics.h"

#include "engine/core/Log.h"
#include "game/base/Services.h"

// Sends mission events to the analytics port when one is present and drops them otherwise, looking
// the port up anew on each call. Events other than ActionButtonPressed are also logged, with or
// without a port. Story passes the port a mission number counted from zero but logs it from one.
void MissionAnalytics::Story(const char* moment, int questId) {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->StoryModeLevel(moment, questId);
  vz::Log("Analytics: Story_Mode_Level ", moment, " = ", questId + 1);
}

void MissionAnalytics::LevelPlay(int savedQuest) {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->LevelPlay(savedQuest);
  vz::Log("Analytics: ", "Level Play" + std::to_string(savedQuest));
}

void MissionAnalytics::LevelSuccess() {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->LevelSuccess();
  vz::Log("Analytics: ", "Level Success");
}

void MissionAnalytics::LevelFailed() {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->LevelFailed();
  vz::Log("Analytics: ", "Level Failed");
}

void MissionAnalytics::ActionButtonPressed(std::string_view buttonName) {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->ActionButtonPressed(buttonName);
}
