// The free-coin cycle on "WatchYes", "watchv", "watchtime", "Firstdate" and "TotalScore".
#include "game/base/FreeCoins.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/Counters.h"

using vz::PrefStore;
namespace platform = vz::platform;

namespace freecoins {

namespace {

constexpr long long kCooldownSeconds = 86400;

void EndCooldown() {
  PrefStore::SetInt("watchv", 0);
  PrefStore::SetInt("watchtime", 0);
  PrefStore::SetString("Firstdate", "");
}

}  // namespace

int Balance() {
  const int coins = PrefStore::GetInt("TotalScore");
  if (coins < 0) {
    vz::LogOnce("freecoins.negative", "Stored \"TotalScore\" = ", coins, " is negative; shown as 0");
    return 0;
  }
  return coins;
}

bool Credit(const platform::DateTime& now) {
  const int taken = PrefStore::GetInt("watchv");
  if (taken > kCreditsPerCycle - 1) return false;
  // A balance at the top of the range stays there rather than wrapping to a debt.
  counters::AddToStored("TotalScore", kCoinsPerCredit);
  const int count = (taken < 0 ? 0 : taken) + 1;
  PrefStore::SetInt("watchv", count);
  if (count == kCreditsPerCycle) {
    PrefStore::SetInt("watchtime", 1);
    PrefStore::SetString("Firstdate", platform::FormatDateTime(platform::AddDays(now, 1)));
  }
  vz::Log("Free coins: +", kCoinsPerCredit, " (", count, " of ", kCreditsPerCycle, " in this cycle)");
  return true;
}

bool ConsumeWatch(const platform::DateTime& now) {
  if (PrefStore::GetInt("WatchYes") != 1) return false;
  PrefStore::SetInt("WatchYes", 0);
  return Credit(now);
}

std::string TimerText(long long secondsLeft) {
  if (secondsLeft < 0) secondsLeft = 0;
  const long long inDay = secondsLeft % kCooldownSeconds;
  return std::to_string(inDay / 3600) + ":" + std::to_string(inDay / 60 % 60) + ":" + std::to_string(inDay % 60);
}

View Update(const platform::DateTime& now) {
  View v;
  std::string text = PrefStore::GetString("Firstdate");
  const int taken = PrefStore::GetInt("watchv");
  const bool cooling = PrefStore::GetInt("watchtime") == 1;
  if (!cooling && taken < kCreditsPerCycle) return v;
  std::optional<platform::DateTime> end = platform::ParseDateTime(text);
  // A missing or damaged end (or one further away than a day, which this game's clock never writes)
  // is replaced by a day from now: the cool-down still ends, and no credit is paid twice.
  if (!end || platform::SecondsBetween(now, *end) > kCooldownSeconds) {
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
    v.ended = true;
    return v;
  }
  v.cooling = true;
  v.timerText = TimerText(left);
  return v;
}

View Frame(const platform::DateTime& now) {
  const bool credited = ConsumeWatch(now);
  View v = Update(now);
  v.credited = credited;
  return v;
}

}  // namespace freecoins
