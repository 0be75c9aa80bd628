// The free-coin cycle on the stored keys "WatchYes", "watchv", "watchtime", "Firstdate" and "TotalScore".
#include "game/powers/FreeCoins.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace freecoins {

using vz::PrefStore;
namespace pf = vz::platform;

// Pays one credit unless the cycle's limit is reached, in which case nothing is written. The
// credit that reaches the limit also starts the cool-down and stores its end, one day after now,
// in Firstdate.
bool Credit(const pf::DateTime& now) {
  int taken = PrefStore::GetInt("watchv");
  if (taken > kCreditsPerCycle - 1) return false;
  PrefStore::SetInt("TotalScore", PrefStore::GetInt("TotalScore") + kCoinsPerCredit);
  PrefStore::SetInt("watchv", taken + 1);
  if (taken + 1 == kCreditsPerCycle) {
    PrefStore::SetInt("watchtime", 1);
    PrefStore::SetString("Firstdate", pf::FormatDateTime(pf::AddDays(now, 1)));
  }
  return true;
}

// Whole days are dropped and parts are not padded: 3661 gives "1:1:1" and 90000 gives "1:0:0". The
// second modulo keeps negatives in range, so -1 gives "23:59:59".
std::string TimerText(long long secondsLeft) {
  long long inDay = ((secondsLeft % 86400) + 86400) % 86400;
  return std::to_string(inDay / 3600) + ":" + std::to_string(inDay / 60 % 60) + ":" + std::to_string(inDay % 60);
}

View Frame(const pf::DateTime& now) {
  View v;
  if (PrefStore::GetInt("WatchYes") == 1) {
    // The flag is cleared before crediting, so one pay-out is handled once, even if Credit refuses
    // it.
    PrefStore::SetInt("WatchYes", 0);
    v.credited = Credit(now);
  }
  std::string first = PrefStore::GetString("Firstdate");
  std::optional<pf::DateTime> end;
  if (!first.empty()) {
    end = pf::ParseDateTime(first);
    if (!end) {
      // A damaged end time would keep the button off for ever: the cool-down ends now instead.
      vz::LogOnce("freecoins.badDate", "Free coins: the stored cool-down end \"", first, "\" is unreadable; it ends now");
      end = now;
    }
  }
  if (PrefStore::GetInt("watchtime") == 1) {
    v.cooling = true;
    v.timer = TimerText(end ? pf::SecondsBetween(now, *end) : 0);
  }
  // Resetting watchv makes this condition false on the next call, so ended is reported for a
  // single frame.
  if (end && PrefStore::GetInt("watchv") == kCreditsPerCycle && *end <= now) {
    PrefStore::SetInt("watchv", 0);
    PrefStore::SetInt("watchtime", 0);
    PrefStore::SetString("Firstdate", "");
    v.cooling = false;
    v.ended = true;
  }
  return v;
}

}  // namespace freecoins
