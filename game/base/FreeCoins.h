// The free-coin cycle of every screen that credits a rewarded video (main menu, loadout): +100 a credit,
// three a cycle, then a one-day cool-down whose end is stored in "Firstdate".
#pragma once
#include <string>

#include "engine/platform/DateTime.h"

namespace freecoins {

constexpr int kCoinsPerCredit = 100;
constexpr int kCreditsPerCycle = 3;

// What a screen shows of the cycle after an update.
struct View {
  bool cooling = false;   // the timer text shows and the button is not interactable
  bool ended = false;     // the cool-down ended in this update: button back on, timer hidden
  bool credited = false;  // a pending "WatchYes" paid coins in this frame (Frame only)
  std::string timerText;  // "H:M:S" left, plain decimals, while cooling
};

// While fewer than three credits were taken in this cycle, pays 100 coins (never wrapping) and counts
// the credit; the third starts the cool-down ending a day after `now`. Answers whether coins were paid.
bool Credit(const vz::platform::DateTime& now);
// Runs Credit when "WatchYes" is 1, and clears it. Answers whether coins were paid.
bool ConsumeWatch(const vz::platform::DateTime& now);
// The cool-down update of every frame: the timer text, and the end of the cool-down at its time. A
// missing or damaged end is replaced by a day from `now` (logged), so the cool-down neither locks the
// button for ever nor ends early and pays the cycle twice.
View Update(const vz::platform::DateTime& now);
// A screen's frame: ConsumeWatch, then Update.
View Frame(const vz::platform::DateTime& now);

// The balance as screens show it: a negative stored value shows as 0 and is logged once.
int Balance();

// "H:M:S" of the remaining time within its day (9:5:7), 0:0:0 when none is left.
std::string TimerText(long long secondsLeft);

}  // namespace freecoins
