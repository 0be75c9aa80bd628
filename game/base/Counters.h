// Stored counts (coins, missions) that never wrap: a reward at the top of the range stays at the top.
#pragma once
#include <climits>
#include <string_view>

namespace counters {

// a + b clamped to the int range instead of wrapping.
int SaturatingAdd(int a, int b);
// Adds delta to the stored count at key and stores the sum, clamped to [0, INT_MAX]. A stored value
// below 0 (damage, an old bug) counts as 0, logged. Returns the stored sum.
int AddToStored(std::string_view key, int delta);
// The stored count at key, as the nearest value in [lo, hi] (logged when it was outside); the stored
// value itself is left as it is.
int ReadStored(std::string_view key, int lo, int hi, int absent = 0);

}  // namespace counters
