// The daily-reward panel: a prize for each of seven days in a row, claimed once a calendar day; a day
// missed starts the row again. The prize is added to "TotalScore".
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/DateTime.h"

namespace vz::ui {
class Button;
class Text;
}  // namespace vz::ui

class DailyReward : public vz::Component {
 public:
  std::vector<int> prizes{100, 150, 200, 250, 300, 400, 500};
  std::vector<vz::Ref<vz::GameObject>> days;  // one tile per prize; children "Claimed" (taken) and "Today" (lit)
  vz::Ref<vz::ui::Button> claimButton;
  vz::Ref<vz::ui::Text> status;

  void OnEnable() override;
  void Claim();

  // The row's day (0-based) that a claim today would pay, and whether today's prize is still open.
  struct State {
    int day = 0;
    bool open = true;
  };
  static State StateFor(const vz::platform::DateTime& now);
  // The card that stands for today: the prize still open, or the one taken today.
  static int TodaysDay(const State& s);

 private:
  void Refresh();
};
