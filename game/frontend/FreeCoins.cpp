// The free-coin cycle on "WatchYes", "watchv", "watchtime", "Firstdate" and "TotalScore".
#include "game/frontend/FreeCoins.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/Counters.h"

using vz::PrefStore;
namespace platform = vz::platform;

namespace coincycle {

int Balance() {
  const int coins = PrefStore::GetInt("TotalScore");
  if (coins < 0) {
    vz::LogOnce("coincycle.negative", "Stored \"TotalScore\" = ", coins, " is negative; shown as 0");
    return 0;
  }
  return coins;
}

bool Credit() {
  const int taken = PrefStore::GetInt("watchv");
  if (taken > kCreditsPerCycle - 1) return false;
  // A balance at the top of the range stays there rather than wrapping to a debt.
  counters::AddToStored("TotalScore", kCoinsPerCredit);
  const int now = (taken < 0 ? 0 : taken) + 1;
  PrefStore::SetInt("watchv", now);
  if (now == kCreditsPerCycle) {
    PrefStore::SetInt("watchtime", 1);
    PrefStore::SetString("Firstdate", platform::FormatDateTime(platform::AddDays(platform::Now(), 1)));
  }
  vz::Log("Free coins: +", kCoinsPerCredit, " (", now, " of ", kCreditsPerCycle, " in this cycle)");
  return true;
}

bool ConsumeWatch() {
  if (PrefStore::GetInt("WatchYes") != 1) return false;
  PrefStore::SetInt("WatchYes", 0);
  return Credit();
}

std::string TimerText(long long secondsLeft) {
  if (secondsLeft < 0) secondsLeft = 0;
  const long long inDay = secondsLeft % 86400;
  return std::to_string(inDay / 3600) + ":" + std::to_string(inDay / 60 % 60) + ":" + std::to_string(inDay % 60);
}

namespace {

void EndCooldown() {
  PrefStore::SetInt("watchv", 0);
  PrefStore::SetInt("watchtime", 0);
  PrefStore::SetString("Firstdate", "");
}

}  // namespace

View Update(const platform::DateTime& now) {
  View v;
  std::string text = PrefStore::GetString("Firstdate");
  const int taken = PrefStore::GetInt("watchv");
  const bool cooling = PrefStore::GetInt("watchtime") == 1;
  if (!cooling && taken < kCreditsPerCycle) return v;
  std::optional<platform::DateTime> end = platform::ParseDateTime(text);
  // A missing or damaged end (or one further away than a day, which this game's clock never writes)
  // is replaced by a day from now: the cool-down still ends, and no credit is paid twice.
  if (!end || platform::SecondsBetween(now, *end) > 86400) {
    vz::LogWarning("Free coins: the stored cool-down end \"", text, "\" cannot be used; the cool-down ends a day from now");
    end = platform::AddDays(now, 1);
    text = platform::FormatDateTime(*end);
    PrefStore::SetString("Firstdate", text);
    PrefStore::SetInt("watchtime", 1);
    if (taken < kCreditsPerCycle) PrefStore::SetInt("watchv", kCreditsPerCycle);
  }
  const long long left = platform::SecondsBetween(now, *end);
  if (left <= 0) {
    EndCooldown();
    vz::Log("Free coins: the cool-down is over");
    return v;
  }
  v.cooling = true;
  v.timerText = TimerText(left);
  return v;
}

}  // namespace coincycle
