// Speed of the saved-progress store: reads from memory and writes committed to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

// Counts allocations so the read benchmarks can show that a read makes none.
// GCC cannot see that the replaced new and delete pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
namespace fs = std::filesystem;

// Runs read() in the benchmark loop and reports the allocations per read.
template <class F>
void Reads(benchmark::State& state, F read) {
  long before = gAllocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(read());
  state.counters["allocs_per_read"] =
      benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

// A store on disk holding about as many keys as a player's progress does.
struct StoreOnDisk {
  fs::path dir;
  StoreOnDisk() {
    vz::logsink::SetStderr(false);
    std::string templ = (fs::temp_directory_path() / "vz-prefs-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
    vz::PrefStore::Open((dir / "prefs.db").string());
    for (const char* k : {"Quest", "SavedQuest", "FreeMode", "Tutorial", "TotalScore", "WatchYes", "watchv", "watchtime",
                          "PlayerTypeObjects", "HeadObjects", "WeaponsObjects", "UnlockedObjects", "PlayerCounter", "car1",
                          "car2", "car3", "mute", "PrivacyPolicy", "ropeGenerator"})
      vz::PrefStore::SetInt(k, 1);
    vz::PrefStore::SetString("FreeModeLock", "unlocked");
    vz::PrefStore::SetString("Firstdate", "12/24/2026 07:05:01");
  }
  ~StoreOnDisk() {
    vz::PrefStore::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_GetInt(benchmark::State& state) {
  StoreOnDisk store;
  Reads(state, [] { return vz::PrefStore::GetInt("TotalScore"); });
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
  StoreOnDisk store;
  Reads(state, [] { return vz::PrefStore::GetInt("PlayerCounterX", 0); });
}
BENCHMARK(BM_GetIntAbsent);

void BM_GetString(benchmark::State& state) {
  StoreOnDisk store;
  Reads(state, [] { return vz::PrefStore::GetString("FreeModeLock"); });
}
BENCHMARK(BM_GetString);

void BM_HasKey(benchmark::State& state) {
  StoreOnDisk store;
  Reads(state, [] { return vz::PrefStore::HasKey("UnlockedObjects"); });
}
BENCHMARK(BM_HasKey);

// Each write is committed before it returns, so this is the disk's flush time; the median and the
// 99th percentile of single writes are reported next to the mean.
template <bool kText>
void BM_CommittedWrite(benchmark::State& state) {
  StoreOnDisk store;
  std::vector<double> micros;
  micros.reserve(100000);
  int n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if constexpr (kText) vz::PrefStore::SetString("Firstdate", (++n & 1) ? "12/24/2026 07:05:01" : "12/25/2026 08:00:00");
    else vz::PrefStore::SetInt("TotalScore", ++n);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_CommittedWrite<false>)->Name("BM_SetIntCommitted")->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_CommittedWrite<true>)->Name("BM_SetStringCommitted")->MinTime(2.0)->UseRealTime();

}  // namespace
