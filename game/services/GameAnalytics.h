// The game's analytics events, shared by every component that sends them.
//
// Components that carry SendActionButtonPressedEvent (mainmenu, gameplay, QuestManager, ChangeGadgets,
// menuinapp) call services::SendActionButtonPressedEvent from it, so the event is built in one place.
#pragma once
#include <string_view>

namespace services {

// "Button_Pressed" with "buttonName" = buttonName.
void SendActionButtonPressedEvent(std::string_view buttonName);

// "Story_Mode_Level" with one integer parameter named after the moment ("Start", "Success",
// "Failed", "Restart", "Home", "SuccessHome") holding the 0-based mission number + 1.
void SendStoryModeLevel(std::string_view moment, int missionNumber);

// The name-only event "Level Play" followed by savedQuest in decimal, no space: "Level Play0".
void SendLevelPlay(int savedQuest);
// "Level Success" and "Level Failed".
void SendLevelSuccess();
void SendLevelFailed();

}  // namespace services
