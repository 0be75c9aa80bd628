// The daily reward, on "DailyRewardDay" (the row's next day) and "DailyRewardDate" (the last claim).
#include "game/frontend/DailyReward.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Counters.h"

using vz::PrefStore;
namespace platform = vz::platform;

namespace {
// Two stored values, the next day of the row and the date of the last claim, decide everything
// shown and paid. StateFor turns them and the current time into a State without writing anything.
// Refresh draws the panel from that State; Claim works it out afresh, pays, stores both values and
// refreshes.
platform::DateTime DateOnly(platform::DateTime t) {
  t.hour = t.minute = t.second = 0;
  return t;
}
}  // namespace

DailyReward::State DailyReward::StateFor(const platform::DateTime& now) {
  State s;
  const std::string text = PrefStore::GetString("DailyRewardDate");
  // With no claim stored, the default State stands: day 0, open.
  if (text.empty()) return s;
  auto last = platform::ParseDateTime(text);
  if (!last) {
    vz::LogWarning("Daily reward: the stored claim date \"", text, "\" cannot be read; the row starts again");
    return s;
  }
  // Times are cut to midnight first, so a claim at 23:50 and a look at 00:10 count as one day
  // apart, not zero.
  const long long days = platform::SecondsBetween(DateOnly(*last), DateOnly(now)) / 86400;
  int next = PrefStore::GetInt("DailyRewardDay");
  if (next < 0 || next > 6) next = 0;
  if (days <= 0) {
    // Claimed today (or a clock set back): nothing more until tomorrow.
    s.day = next;
    s.open = false;
  } else {
    // Exactly one day later the row goes on; a gap of two or more restarts it at day 0.
    s.day = days == 1 ? next : 0;
  }
  return s;
}

// After a claim the stored day is already the next one, so this steps back: 3 gives 2, and 0 gives
// 6, the seventh card.
int DailyReward::TodaysDay(const State& s) { return s.open ? s.day : (s.day + 6) % 7; }

void DailyReward::OnEnable() { Refresh(); }

void DailyReward::Refresh() {
  const State s = StateFor(platform::Now());
  const int today = TodaysDay(s);
  for (int i = 0; i < int(days.size()); ++i) {
    vz::GameObject* tile = days[size_t(i)].get();
    if (!tile) continue;
    // Once today's prize is taken its own card is claimed too (also the seventh, after which the row wraps).
    const bool claimed = s.open ? i < s.day : i <= today;
    if (vz::Transform* mark = tile->transform()->Find("Claimed")) mark->gameObject()->SetActive(claimed);
    if (vz::Transform* mark = tile->transform()->Find("Today")) mark->gameObject()->SetActive(i == today);
  }
  if (auto* b = claimButton.get()) b->interactable = s.open;
  if (auto* t = status.get()) {
    const int prize = s.day < int(prizes.size()) ? prizes[size_t(s.day)] : 0;
    t->text = s.open ? "Day " + std::to_string(s.day + 1) + ": claim " + std::to_string(prize) + " coins"
                     : "Come back tomorrow for day " + std::to_string(s.day + 1);
  }
}

void DailyReward::Claim() {
  const platform::DateTime now = platform::Now();
  const State s = StateFor(now);
  if (!s.open) {
    vz::Log("Daily reward: already claimed today");
    return;
  }
  // A day beyond the prize list pays 0, yet the row still advances.
  const int prize = s.day < int(prizes.size()) ? prizes[size_t(s.day)] : 0;
  counters::AddToStored("TotalScore", prize);
  // Wraps after the seventh day: 6 becomes 0.
  PrefStore::SetInt("DailyRewardDay", (s.day + 1) % 7);
  PrefStore::SetString("DailyRewardDate", platform::FormatDateTime(now));
  vz::Log("Daily reward: day ", s.day + 1, " paid ", prize, " coins");
  Refresh();
}

VZ_REFLECT(DailyReward) {
  VZ_FIELD(prizes);
  VZ_FIELD(days);
  VZ_FIELD(claimButton);
  VZ_FIELD(status);
  t.Op("Claim", &DailyReward::Claim);
}
