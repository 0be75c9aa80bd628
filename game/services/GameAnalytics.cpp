// The game's analytics events, recorded through the analytics client.
#include "game/services/GameAnalytics.h"

#include <string>

#include "engine/clients/Analytics.h"

namespace services {

using vz::analytics::Client;
using vz::analytics::Params;

// Copies the name into its own string, so the caller's text need only last for the call.
void SendActionButtonPressedEvent(std::string_view buttonName) {
  Client::RecordEvent("Button_Pressed", Params{{"buttonName", std::string(buttonName)}});
}

// The moment is the parameter's key, so mission 0 at "Start" records "Start" = 1. Widening before
// the + 1 avoids int overflow.
void SendStoryModeLevel(std::string_view moment, int missionNumber) {
  Client::RecordEvent("Story_Mode_Level", Params{{std::string(moment), int64_t(missionNumber) + 1}});
}

void SendLevelPlay(int savedQuest) { Client::RecordEvent("Level Play" + std::to_string(savedQuest)); }
void SendLevelSuccess() { Client::RecordEvent("Level Success"); }
void SendLevelFailed() { Client::RecordEvent("Level Failed"); }

}  // namespace services
