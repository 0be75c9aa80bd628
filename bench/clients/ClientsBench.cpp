// Benchmarks of the service clients' per-frame and per-event costs: what the game pays on its main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/clients/Clients.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Draw2D.h"

namespace {
namespace fs = std::filesystem;
using namespace vz;

void Fresh() {
  logsink::SetStderr(false);
  platform::ResetForTests();
  clients::ResetForTests();
  net::SetReachableOverride(true);
  platform::Settings::Set("ads.local.pauseApp", "false");
  ads::Client::SetBackend(std::make_unique<ads::LocalAdNetwork>());
}

// One analytics event appended and flushed to the store file (the game sends a handful per mission).
void BM_RecordEventToFile(benchmark::State& state) {
  Fresh();
  fs::path dir = fs::temp_directory_path() / ("vz-bench-analytics-" + std::to_string(getpid()));
  fs::remove_all(dir);
  analytics::Client::SetStorePath((dir / "analytics.jsonl").string());
  analytics::Params p{{"Start", int64_t(3)}};
  for (auto _ : state) analytics::Client::RecordEvent("Story_Mode_Level", p);
  analytics::Client::Reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_RecordEventToFile);

// The ad client's share of a frame with banners up and an interstitial loading: pump and tick.
void BM_AdClientFrame(benchmark::State& state) {
  Fresh();
  ads::Client::InitializeSdk();
  for (int i = 0; i < 3; ++i) ads::Client::Tick(0.1);
  ads::Client::CreateBanner("b", ads::BannerPosition::BottomLeft);
  ads::Client::CreateMRec("m", 0, 56);
  for (auto _ : state) {
    ads::Client::Pump();
    ads::Client::Tick(1.0 / 60);
  }
}
BENCHMARK(BM_AdClientFrame);

// Recording the overlay (a rewarded page and two views) into the 2D draw list, GL left out.
void BM_DrawAdPage(benchmark::State& state) {
  Fresh();
  ads::Client::InitializeSdk();
  for (int i = 0; i < 3; ++i) ads::Client::Tick(0.1);
  ads::Client::CreateBanner("b", ads::BannerPosition::TopCenter);
  ads::Client::CreateMRec("m", 0, 56);
  ads::Client::LoadRewardedAd("r");
  for (int i = 0; i < 8; ++i) ads::Client::Tick(0.1);
  ads::Client::ShowBanner("b");
  ads::Client::ShowMRec("m");
  ads::Client::ShowRewardedAd("r");
  ui::Draw2D d;
  for (auto _ : state) {
    d.Begin(1920, 1080);
    clients::DrawOverlay(d);
    d.End();
    benchmark::DoNotOptimize(d.data().vertices.size());
  }
}
BENCHMARK(BM_DrawAdPage);

// Telemetry's per-frame cost: one frame time counted.
void BM_TelemetryRecordFrame(benchmark::State& state) {
  telemetry::Reset();
  double ms = 1;
  for (auto _ : state) {
    telemetry::RecordFrame("MainScene", ms);
    ms = ms > 30 ? 1 : ms + 0.37;
  }
  telemetry::Reset();
}
BENCHMARK(BM_TelemetryRecordFrame);

// Resident and peak resident memory of this process, in MB.
double StatusMB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  return 0;
}

// A million events with the endpoint refusing every upload: memory and the store file must stay at their
// caps (10,000 events in memory, 4 MiB on disk), the oldest dropped and counted. Reported at 10k, 100k, 1M.
void BM_MillionEventsWithoutUpload(benchmark::State& state) {
  Fresh();
  fs::path dir = fs::temp_directory_path() / ("vz-bench-analytics-cap-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::path store = dir / "analytics.jsonl";
  // Nothing listens on port 1 of this host: every batch is refused, so the uploader backs off and retries.
  platform::Settings::Set("analytics.endpoint", "http://127.0.0.1:1/collect");
  platform::Settings::Set("analytics.retrySeconds", "0.05");
  platform::Settings::Set("analytics.retryMaxSeconds", "0.5");
  analytics::Client::SetStorePath(store.string());
  analytics::Client::Initialize();
  analytics::Client::Pump();
  const double baseRss = StatusMB("VmRSS");
  for (auto _ : state) {
    int64_t n = 0;
    for (int64_t mark : {10000, 100000, 1000000}) {
      for (; n < mark; ++n)
        analytics::Client::RecordEvent("Story_Mode_Level", {{"Start", n % 11}, {"Mode", std::string("Story")}, {"Coins", 250.5}});
      std::error_code ec;
      std::string tag = mark == 10000 ? "10k" : mark == 100000 ? "100k" : "1M";
      state.counters["rss_MB_" + tag] = StatusMB("VmRSS");
      state.counters["rss_growth_MB_" + tag] = StatusMB("VmRSS") - baseRss;
      state.counters["file_KiB_" + tag] = double(fs::file_size(store, ec)) / 1024.0;
      state.counters["in_memory_" + tag] = double(analytics::Client::RecordedThisRun().size());
      state.counters["dropped_" + tag] = double(analytics::Client::DroppedEvents());
    }
    state.counters["peak_rss_MB"] = StatusMB("VmHWM");
    state.counters["pending_uploads"] = double(analytics::Client::PendingUploads());
    state.counters["stored_events"] = double(analytics::Client::ReadStored().size());
  }
  analytics::Client::Reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_MillionEventsWithoutUpload)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
