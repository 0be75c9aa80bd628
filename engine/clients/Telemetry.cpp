// Frame-time histograms per scene, their figures and the report file.
#include "engine/clients/Telemetry.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"

namespace vz::telemetry {

namespace fs = std::filesystem;

// Times frames, counts them in one histogram per scene name and turns those into figures and a
// JSON report. The system measures from one FrameBegin to the next and passes the time to
// RecordFrame; Figures reads the histograms, and WriteReport saves them and calls the listeners.
// Everything shares the one State behind S(). Start must come before a report can be written, and
// the histograms survive Stop, so a second Start goes on counting where the first left off.
const char* StartStatusName(StartStatus s) {
  switch (s) {
    case StartStatus::Success:
      return "Success";
    case StartStatus::AlreadyStarted:
      return "AlreadyStarted";
    case StartStatus::NoFile:
      return "NoFile";
    case StartStatus::CannotWrite:
      return "CannotWrite";
  }
  return "?";
}

namespace {

// The percentiles are no finer than this: 16.674 ms falls in bucket 1667 and is reported as the
// bucket's middle, 16.675.
constexpr double kBucketMs = 0.01;
constexpr size_t kBuckets = 25000;  // up to 250 ms

struct Histogram {
  std::vector<uint32_t> buckets = std::vector<uint32_t>(kBuckets, 0);
  std::vector<double> longer;  // frames past the last bucket, exact
  int64_t frames = 0, over16 = 0;
  double sum = 0, max = 0;

  void Add(double ms) {
    // The negated test also drops NaN, which fails the comparison, and an infinite time could not
    // be cast to a bucket index below.
    if (!(ms >= 0) || !std::isfinite(ms)) return;
    frames++;
    sum += ms;
    max = std::max(max, ms);
    if (ms > 16.7) over16++;
    size_t b = size_t(ms / kBucketMs);
    if (b < kBuckets) buckets[b]++;
    else longer.push_back(ms);
  }

  // Nearest rank: the smallest time with at least p of the frames at or below it.
  double Percentile(double p) {
    if (frames == 0) return 0;
    // At least rank 1, so p = 0 gives the shortest frame's bucket. With 10 frames p95 is ceil(9.5)
    // = 10, the longest one.
    int64_t rank = std::max<int64_t>(1, int64_t(std::ceil(p * double(frames))));
    int64_t seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
      seen += buckets[i];
      if (seen >= rank) return (double(i) + 0.5) * kBucketMs;
    }
    // The rank lies past the bucketed frames, so seen now holds their total. With 98 bucketed and
    // 2 longer frames, p99 has rank 99 and k = 0, the shorter of the two.
    std::sort(longer.begin(), longer.end());
    size_t k = size_t(rank - seen - 1);
    return longer[std::min(k, longer.size() - 1)];
  }
};

struct State {
  bool started = false;
  bool localEndpoint = false;
  std::string file;
  Annotation annotation;
  // A vector keeps the scenes in first-seen order, and the pointers keep each histogram in place
  // when it grows, so a reference from For stays valid until Reset.
  std::vector<std::pair<std::string, std::unique_ptr<Histogram>>> scenes;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners;
  int nextId = 1;
};

State& S() {
  static State s;
  return s;
}

Histogram& For(const std::string& scene) {
  for (auto& [name, h] : S().scenes)
    if (name == scene) return *h;
  S().scenes.emplace_back(scene, std::make_unique<Histogram>());
  return *S().scenes.back().second;
}

std::string DefaultFile() {
  std::string f = platform::Settings::Get("telemetry.file", "");
  if (!f.empty()) return f;
  std::string prefs = PrefStore::Path();
  if (prefs.empty()) prefs = PrefStore::DefaultPath();
  if (prefs.empty()) return "";
  return (fs::path(prefs).parent_path() / "telemetry.json").string();
}

class TelemetrySystem final : public WorldSystem {
 public:
  void FrameBegin() override {
    auto now = std::chrono::steady_clock::now();
    // The time belongs to the frame that just ended, so it goes under the key saved when that
    // frame began, not the scene active now. The clock below advances even while stopped, so the
    // first frame after Start is not charged with the idle time.
    if (IsStarted() && hasLast_) RecordFrame(lastKey_, std::chrono::duration<double, std::milli>(now - last_).count());
    hasLast_ = true;
    last_ = now;
    World* w = World::Current();
    std::string scene = w && !w->activeSceneName().empty() ? w->activeSceneName() : "(no scene)";
    if (CurrentAnnotation().loadingState == kLoading) scene += " (loading)";
    lastKey_ = scene;
  }
  void SceneLoaded(const std::string&) override {
    if (IsStarted()) WriteReport();
  }
  void LateUpdate() override {
    // A report every few seconds, so a run that is killed still leaves its figures.
    if (!IsStarted()) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastWrite_ > std::chrono::seconds(10)) {
      lastWrite_ = now;
      WriteReport();
    }
  }

 private:
  std::chrono::steady_clock::time_point lastWrite_ = std::chrono::steady_clock::now();
  bool hasLast_ = false;
  std::chrono::steady_clock::time_point last_;
  std::string lastKey_;
};

}  // namespace

StartStatus Start(const std::string& file) {
  State& s = S();
  if (s.started) return StartStatus::AlreadyStarted;
  std::string f = file.empty() ? DefaultFile() : file;
  if (f.empty()) {
    LogWarning("Telemetry: no file to write the figures to");
    return StartStatus::NoFile;
  }
  std::error_code ec;
  fs::path dir = fs::path(f).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  s.file = f;
  s.started = true;
  // WriteReport refuses to run unless started and file are set, so both are set first and taken
  // back when the trial write fails. A failed create_directories shows up here too.
  if (!WriteReport()) {
    s.started = false;
    s.file.clear();
    return StartStatus::CannotWrite;
  }
  Log("Telemetry: frame times go to ", f);
  // Start can succeed again after a Stop, but the exit handler is registered once per process; it
  // does nothing when recording has already stopped.
  static bool atExit = false;
  if (!atExit) {
    atExit = true;
    std::atexit([] { Stop(); });
  }
  return StartStatus::Success;
}

void Stop() {
  State& s = S();
  if (!s.started) return;
  WriteReport();
  s.started = false;
}

bool IsStarted() { return S().started; }
const std::string& File() { return S().file; }

void EnableLocalEndpoint() { S().localEndpoint = true; }
bool LocalEndpointEnabled() { return S().localEndpoint; }

void SetCurrentAnnotation(const Annotation& a) { S().annotation = a; }
Annotation CurrentAnnotation() { return S().annotation; }

int AddUploadListener(std::function<void(const std::string&)> listener) {
  State& s = S();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void RemoveUploadListener(int id) {
  std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

// Does not ask whether recording has started; the system checks that before it calls.
void RecordFrame(const std::string& scene, double ms) { For(scene).Add(ms); }

std::vector<SceneFigures> Figures() {
  std::vector<SceneFigures> out;
  for (auto& [name, h] : S().scenes) {
    SceneFigures f;
    f.scene = name;
    f.frames = h->frames;
    f.medianMs = h->Percentile(0.5);
    f.p95Ms = h->Percentile(0.95);
    f.p99Ms = h->Percentile(0.99);
    f.maxMs = h->max;
    f.meanMs = h->frames ? h->sum / double(h->frames) : 0;
    f.over16ms = h->over16;
    out.push_back(f);
  }
  return out;
}

bool WriteReport() {
  State& s = S();
  if (!s.started || s.file.empty()) return false;
  nlohmann::json j;
  j["scenes"] = nlohmann::json::array();
  auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  for (const SceneFigures& f : Figures()) {
    j["scenes"].push_back({{"scene", f.scene},
                           {"frames", f.frames},
                           {"medianMs", round3(f.medianMs)},
                           {"p95Ms", round3(f.p95Ms)},
                           {"p99Ms", round3(f.p99Ms)},
                           {"maxMs", round3(f.maxMs)},
                           {"meanMs", round3(f.meanMs)},
                           {"framesOver16_7ms", f.over16ms}});
  }
  j["annotation"] = {{"scene", s.annotation.scene}, {"loadingState", s.annotation.loadingState}};
  // Written aside and moved over, so a reader never sees half a report.
  std::string tmp = s.file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) {
      LogWarning("Telemetry: cannot write ", s.file);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, s.file, ec);
  if (ec) {
    LogWarning("Telemetry: cannot write ", s.file, ": ", ec.message());
    return false;
  }
  // Listeners run from a copy, so one that adds or removes listeners during its call does not
  // disturb this loop.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners)
    if (fn) fn("frame-report");
  return true;
}

void Install(World& world) {
  if (!world.GetSystem<TelemetrySystem>()) world.AddSystem<TelemetrySystem>();
}

void Reset() {
  State& s = S();
  s = State{};
}

}  // namespace vz::telemetry
