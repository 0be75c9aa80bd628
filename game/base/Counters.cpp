// Saturating stored counts.
#include "game/base/Counters.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace counters {

// Counts are read clamped, summed in 64 bits and written back, so an add also replaces a damaged
// stored value, while a plain read writes nothing.
int SaturatingAdd(int a, int b) {
  int64_t sum = int64_t(a) + int64_t(b);
  return int(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// A missing key returns absent as given, even outside lo to hi; lo must not exceed hi.
int ReadStored(std::string_view key, int lo, int hi, int absent) {
  if (!vz::PrefStore::HasKey(key)) return absent;
  int v = vz::PrefStore::GetInt(key, absent);
  int clamped = std::clamp(v, lo, hi);
  if (clamped != v) vz::LogWarning("Saved progress: '", key, "' holds ", v, ", outside ", lo, " to ", hi, "; read as ", clamped);
  return clamped;
}

int AddToStored(std::string_view key, int delta) {
  // With 30 stored, a delta of -50 gives -20, stored as 0.
  int sum = std::max(0, SaturatingAdd(ReadStored(key, 0, INT_MAX), delta));
  vz::PrefStore::SetInt(key, sum);
  return sum;
}

}  // namespace counters
