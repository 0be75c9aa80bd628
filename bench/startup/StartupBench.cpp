// Whole-process start-up: runs the game N times (one process per repetition) and times process
// creation to the end of MainScene's first frame, headless and in the window, against the floor of an
// empty SDL/GL window. Run the window cases under a display (xvfb-run); without one they are skipped.
// VZ_STARTUP_BASELINE=PROGRAM times another build of the game (an older one) in the same repetitions,
// each run of it right before the game's own, so a loaded machine weighs on both alike: its figures are
// the counters baseline_ms and baseline_libraries.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

struct Run {
  bool ok = false;
  double toMain = 0, toFrame = 0, toExit = 0;  // ms from the spawn
  int libraries = -1;                          // shared objects loaded at the first frame, when said
  std::string error;
};

// Spawns argv, reads its stdout for the "start-up:" line, waits for it to exit.
Run Spawn(const std::vector<std::string>& args) {
  Run r;
  int out[2];
  if (pipe(out) != 0) {
    r.error = "pipe";
    return r;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const long long spawn = NowNs();
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    r.error = std::string("cannot start ") + argv[0];
    return r;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const long long exited = NowNs();
  size_t at = text.find("start-up: main_ns=");
  long long mainNs = 0, frameNs = 0;
  if (at == std::string::npos || std::sscanf(text.c_str() + at, "start-up: main_ns=%lld frame_ns=%lld", &mainNs, &frameNs) != 2) {
    r.error = "no start-up line from " + args[0] + " (exit status " + std::to_string(status) + ")";
    return r;
  }
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!r.ok) r.error = "exit status " + std::to_string(status);
  const std::string line = text.substr(at, text.find('\n', at) - at);
  if (size_t l = line.find(" libraries="); l != std::string::npos) r.libraries = std::atoi(line.c_str() + l + 11);
  r.toMain = (mainNs - spawn) / 1e6;
  r.toFrame = (frameNs - spawn) / 1e6;
  r.toExit = (exited - spawn) / 1e6;
  return r;
}

// A script with no commands: the run is the --scene load and its first frame, then the exit.
struct EmptyScriptFile {
  std::string path;
  EmptyScriptFile() {
    path = (std::filesystem::temp_directory_path() / ("vz-startup-bench-" + std::to_string(getpid()) + ".vzs")).string();
    std::ofstream(path) << "# the first frame of the scene given with --scene, then exit\n";
  }
  ~EmptyScriptFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

std::string EmptyScript() {
  static EmptyScriptFile file;
  return file.path;
}

const char* Baseline() {
  const char* b = std::getenv("VZ_STARTUP_BASELINE");
  return b && *b ? b : nullptr;
}

void Time(benchmark::State& st, const std::vector<std::string>& args, bool withBaseline) {
  for (auto _ : st) {
    if (withBaseline && Baseline()) {
      std::vector<std::string> other = args;
      other[0] = Baseline();
      Run b = Spawn(other);
      if (!b.error.empty() && !b.ok) {
        st.SkipWithError(("baseline: " + b.error).c_str());
        break;
      }
      st.counters["baseline_ms"] = b.toFrame;
      if (b.libraries >= 0) st.counters["baseline_libraries"] = b.libraries;
    }
    Run r = Spawn(args);
    if (!r.error.empty() && !r.ok) {
      st.SkipWithError(r.error.c_str());
      break;
    }
    st.SetIterationTime(r.toFrame / 1e3);
    st.counters["to_main_ms"] = r.toMain;
    st.counters["to_exit_ms"] = r.toExit;
    if (r.libraries >= 0) st.counters["libraries"] = r.libraries;
  }
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Process start to the end of MainScene's first frame, headless (the script run: a fresh store).
void BM_StartHeadlessMainScene(benchmark::State& st) {
  Time(st, {VZ_GAME, "--headless", "--scene", "MainScene", "--script", EmptyScript(), "--time-start"}, true);
}

// The same in the window: the first frame is on screen (swapped).
void BM_StartWindowMainScene(benchmark::State& st) {
  if (!HasDisplay()) {
    st.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Time(st, {VZ_GAME, "--scene", "MainScene", "--script", EmptyScript(), "--time-start"}, true);
}

// An empty SDL window with the same GL context, one clear and one swap: what any windowed start pays here.
void BM_StartWindowFloor(benchmark::State& st) {
  if (!HasDisplay()) {
    st.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Time(st, {VZ_FLOOR}, false);
}

double Percentile(const std::vector<double>& v, double p) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  if (s.empty()) return 0;
  size_t i = size_t(std::min<double>(double(s.size() - 1), std::ceil(p * double(s.size())) - 1));
  return s[i];
}

void Setup(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(21)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("p95", [](const std::vector<double>& v) { return Percentile(v, 0.95); })
      ->ComputeStatistics("p99", [](const std::vector<double>& v) { return Percentile(v, 0.99); });
}

BENCHMARK(BM_StartHeadlessMainScene)->Apply(Setup);
BENCHMARK(BM_StartWindowMainScene)->Apply(Setup);
BENCHMARK(BM_StartWindowFloor)->Apply(Setup);

}  // namespace
