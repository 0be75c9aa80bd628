// The main menu's free-coin cycle on the keys the loadout shares: +100 per credit, three per cycle, then
// a one-day cool-down whose end is stored in "Firstdate"; a damaged or missing end still ends a day later.
#pragma once
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"

namespace coincycle {

constexpr int kCoinsPerCredit = 100;
constexpr int kCreditsPerCycle = 3;

// What a screen shows of the cycle after an update.
struct View {
  bool cooling = false;   // the timer text shows and the button is not interactable
  std::string timerText;  // "H:M:S" left, plain decimals
};

// A pending "WatchYes" is consumed and, while fewer than three credits were taken in this cycle,
// pays 100 coins; the third starts the cool-down. Answers whether coins were paid.
bool Credit();
// The cool-down update of every frame: the timer text, and the end of the cool-down at its time.
// A stored end that does not parse is logged once and ends the cool-down, so the button comes back.
View Update(const vz::platform::DateTime& now);
// Runs Credit when "WatchYes" is 1 (and clears it). Answers whether coins were paid.
bool ConsumeWatch();

// The balance as screens show it: a negative stored value shows as 0 and is logged once.
int Balance();

// "H:M:S" of the remaining time within its day (9:5:7), 0:0:0 when none is left.
std::string TimerText(long long secondsLeft);

}  // namespace coincycle
