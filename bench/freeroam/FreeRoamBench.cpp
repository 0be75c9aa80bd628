// Free roam at its busiest, headless: the hero bot fighting through the city with its dog, every
// creature group out (30 creatures), 40 enemies whose beaten ones come back at the spawn points. One
// iteration is one whole frame (input, physics, every component, sequences, animation); the median,
// 95th and 99th percentile frame times are reported as counters (milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Engine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "game/bot/HeroBotC.h"
#include "game/enemies/WeakAI.h"
#include "game/hero/StatusC.h"
#include "game/missions/QuestManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Tick(vz::World& w) {
  vz::Input::BeginFrame(kDt);
  w.Tick(kDt);
}

int LiveEnemies(vz::World& w) {
  int n = 0;
  for (vz::GameObject* e : w.FindAllTagged("Enemy", false))
    if (auto* st = e->GetComponent<StatusC>(); e->activeInHierarchy() && st && !st->dead) ++n;
  return n;
}

void BM_FreeRoamFrame(benchmark::State& state) {
  vz::logsink::SetStderr(false);
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
  vz::PrefStore::OpenInMemory();
  vz::PrefStore::SetInt("Tutorial", 0);
  vz::PrefStore::SetInt("Quest", 10);
  vz::PrefStore::SetInt("FreeMode", 1);
  auto world = std::make_unique<vz::World>(vz::WorldOptions{11});
  vz::app::InstallEngine(*world, nullptr);
  if (!world->LoadSceneNow("MainScene")) {
    state.SkipWithError("MainScene did not load");
    return;
  }
  Tick(*world);
  for (const char* g : {"waterAnimals", "farmAnimals", "hillAnimals"})
    if (vz::GameObject* group = world->FindAny(g)) group->SetActive(true);
  auto* bot = world->FindAny("HeroBot")->GetComponent<HeroBotC>();
  bot->Begin();
  for (int i = 0; i < 60 * 15; ++i) Tick(*world);  // intro and briefing, the dog called
  auto* q = vz::FindObjectOfType<QuestManager>();
  if (!q || q->state != MissionState::Playing) {
    state.SkipWithError("free roam is not in play");
    return;
  }
  q->Amount[0] = 1 << 20;  // the player plays on
  // More of the roaming gangs, copies of those on the corners, at the spawn points: 40 in all.
  std::vector<vz::GameObject*> gang;
  for (vz::GameObject* e : world->FindAllTagged("Enemy", false))
    if (e->activeInHierarchy()) gang.push_back(e);
  auto points = world->FindAllTagged("SpawnPoint", false);
  for (int i = 0; !gang.empty() && !points.empty() && LiveEnemies(*world) < 40; ++i) {
    vz::Vec3 at = points[size_t(i) % points.size()]->transform()->position() + vz::Vec3(float(i % 3), 0, float(i % 4));
    vz::GameObject* copy = vz::Instantiate(gang[size_t(i) % gang.size()], at, vz::Quat(1, 0, 0, 0));
    copy->name = gang[size_t(i) % gang.size()]->name;
  }
  for (int i = 0; i < 120; ++i) Tick(*world);
  std::vector<double> ms;
  ms.reserve(20000);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Tick(*world);
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  auto pct = [&](double p) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
  state.counters["median_ms"] = pct(0.5);
  state.counters["p95_ms"] = pct(0.95);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["enemies"] = LiveEnemies(*world);
  state.counters["creatures"] = double(vz::FindObjectsOfType<WeakAI>().size());
  state.counters["kills"] = bot->kills();
  world.reset();
  vz::PrefStore::Close();
}
// A minute and a half of play, frame by frame.
BENCHMARK(BM_FreeRoamFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5400);

}  // namespace
