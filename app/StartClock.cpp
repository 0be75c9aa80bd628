// Recording the start's steps and reporting them once the first frame is done.
#include "app/StartClock.h"

#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace vz::app::startclock {
namespace {

struct Step {
  const char* name;
  // An absolute stamp from NowNs, not a duration; FrameDone does the subtracting.
  int64_t at;
};

struct State {
  // Zero means Begin has not run; Mark and FrameDone then do nothing.
  int64_t begin = 0;
  std::vector<Step> steps;
  bool done = false;
  bool print = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Begin() {
  State& s = S();
  // This clears print as well, so SetPrint only takes effect when called after Begin.
  s = State{};
  s.begin = NowNs();
}

void Mark(const char* step) {
  State& s = S();
  if (s.done || !s.begin) return;
  s.steps.push_back({step, NowNs()});
}

void FrameDone() {
  State& s = S();
  if (s.done || !s.begin) return;
  s.done = true;
  // Taken before the formatting and the library count, so the report's own cost stays out of the
  // figures.
  const int64_t end = NowNs();
  std::string parts;
  // Each figure is the time since the previous mark: with begin at 0, marks at 5 ms and 12 ms and
  // the frame done at 20 ms, the parts read 5.0, 7.0 and first frame 8.0.
  int64_t last = s.begin;
  for (const Step& st : s.steps) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%s %.1f", parts.empty() ? "" : ", ", st.name, double(st.at - last) / 1e6);
    parts += buf;
    last = st.at;
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "%sfirst frame %.1f", parts.empty() ? "" : ", ", double(end - last) / 1e6);
  parts += buf;
  char total[64];
  std::snprintf(total, sizeof total, "%.1f ms", double(end - s.begin) / 1e6);
  // Each library loaded costs the start (a headless one needs none of the window's, sound's or uploads').
  const size_t libraries = platform::MappedLibraries().size();
  Log("Start-up: the first frame after ", total, " from main (ms: ", parts, "), ", libraries, " shared libraries loaded");
  if (s.print) {
    std::printf("start-up: main_ns=%lld frame_ns=%lld libraries=%zu steps: %s\n", (long long)s.begin, (long long)end, libraries,
                parts.c_str());
    std::fflush(stdout);
  }
}

void SetPrint(bool on) { S().print = on; }

void Reset() { S() = State{}; }

}  // namespace vz::app::startclock
