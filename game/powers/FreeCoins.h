// The free-coin cycle shared by the main menu and the loadout screen: a credit per paid rewarded video,
// three per cycle, then a one-day cool-down. One implementation on the stored keys, two callers.
#pragma once
#include <string>

#include "engine/platform/DateTime.h"

namespace freecoins {

constexpr int kCoinsPerCredit = 100;
constexpr int kCreditsPerCycle = 3;

// What a screen shows after one frame of the cycle.
struct View {
  bool cooling = false;   // "watchtime" is 1: the button is off and the timer shows
  bool ended = false;     // the cool-down ended this frame: button back on, timer hidden
  bool credited = false;  // a credit was paid this frame
  std::string timer;      // "h:m:s" left, without leading zeros, while cooling
};

// One credit: nothing while the cycle is used up; else +100 coins and +1 "watchv", and the third
// credit starts the cool-down ending one day after `now`. True when coins were paid.
bool Credit(const vz::platform::DateTime& now);
// The timer text for a remaining time in seconds: the hours, minutes and seconds within its day.
std::string TimerText(long long secondsLeft);
// A frame of the cycle: consumes a pending "WatchYes" (a credit), then runs the cool-down.
View Frame(const vz::platform::DateTime& now);

}  // namespace freecoins
