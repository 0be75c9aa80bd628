// Speed of the saved-progress store: reads from memory, writes committed to disk, frames while another
// program holds the file locked.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>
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

// Another process that takes the store's write lock (BEGIN EXCLUSIVE) when told and lets go when told.
// It is forked while no connection is open: SQLite's connections must not cross a fork.
struct LockHolder {
  pid_t pid = -1;
  int toChild = -1, fromChild = -1;
  explicit LockHolder(const fs::path& file) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(down[1]);
      close(up[0]);
      char c = 0;
      if (read(down[0], &c, 1) != 1) _exit(1);
      sqlite3* db = nullptr;
      c = 'x';
      if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        c = 'e';
      if (write(up[1], &c, 1) != 1 || c == 'e') _exit(1);
      if (read(down[0], &c, 1) < 0) _exit(2);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    toChild = down[1];
    fromChild = up[0];
  }
  bool Take() {
    char c = 'l';
    if (pid < 0 || write(toChild, &c, 1) != 1) return false;
    return read(fromChild, &c, 1) == 1 && c == 'x';
  }
  void Release() {
    if (toChild < 0) return;
    char c = 'r';
    if (write(toChild, &c, 1) != 1) std::abort();
    close(toChild);
    close(fromChild);
    toChild = fromChild = -1;
    int status = 0;
    waitpid(pid, &status, 0);
  }
  ~LockHolder() { Release(); }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

// Frames at 60 per second, each writing one changed value and calling the engine's retry, while another
// process holds the file locked for five seconds (300 frames), then 300 frames after it lets go. Reports
// the longest and 99th-percentile time the frame spent in the store, locked and free, and how many
// frames the pending writes took to land once the lock went (checked through a separate connection).
// arg 0: a write every frame; arg 1: one write when the lock is taken, then only the retries.
void BM_FrameWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
  const bool everyFrame = state.range(0) == 0;
  for (auto _ : state) {
    std::string templ = (fs::temp_directory_path() / "vz-prefs-lock-XXXXXX").string();
    fs::path file = fs::path(mkdtemp(templ.data())) / "prefs.db";
    LockHolder holder(file);
    vz::logsink::SetStderr(false);
    vz::PrefStore::Open(file.string());
    vz::PrefStore::SetInt("TotalScore", 0);
    std::vector<double> locked, freed;
    int n = 0, landedAfter = -1;
    auto frame = [&](std::vector<double>& into, bool write) {
      auto t0 = std::chrono::steady_clock::now();
      if (write) vz::PrefStore::SetInt("TotalScore", ++n);
      vz::PrefStore::RetryPending();
      into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    };
    if (!holder.Take()) {
      state.SkipWithError("the lock holder could not take the lock");
      return;
    }
    for (int f = 0; f < 300; ++f) frame(locked, everyFrame || f == 0);
    holder.Release();
    for (int f = 0; f < 300; ++f) {
      frame(freed, false);
      if (landedAfter < 0 && !vz::PrefStore::HasPendingWrites()) landedAfter = f + 1;
    }
    sqlite3* db = nullptr;
    int stored = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'TotalScore'", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        stored = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    vz::PrefStore::Close();
    fs::remove_all(file.parent_path());
    state.counters["locked_max_ms"] = Percentile(locked, 1.0);
    state.counters["locked_p99_ms"] = Percentile(locked, 0.99);
    state.counters["locked_median_ms"] = Percentile(locked, 0.5);
    state.counters["free_max_ms"] = Percentile(freed, 1.0);
    state.counters["free_p99_ms"] = Percentile(freed, 0.99);
    state.counters["frames_to_land"] = landedAfter;
    state.counters["last_write_landed"] = stored == n ? 1 : 0;
  }
}
BENCHMARK(BM_FrameWhileAnotherProgramHoldsTheLock)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
