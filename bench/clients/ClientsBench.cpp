// Benchmarks of the service clients' per-frame and per-event costs: what the game pays on its main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
