// Hero and enemies: the gameplay scene's simulation step (physics, components, animation, audio) with
// the hero fighting 20 thugs in mission 0, and 200 / 800 enemies in free roam across the district; the
// same with the view (the renderer's CPU side on its counting backend, and the interface) for comparison.
//
// Each benchmark runs its frames itself and reports the median frame as its time, with the 95th and
// 99th percentiles and the cost per enemy as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Engine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Type.h"
#include "game/enemies/AIsetC.h"
#include "game/bot/HeroBotC.h"
#include "game/hero/StatusC.h"
#include "game/missions/QuestManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The time this thread has run, in ms: on a shared machine the wall clock also counts the turns other
// programs take on the core.
double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Frames {
  std::vector<double> ms;
  double Percentile(double p) const {
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    size_t i = std::min(s.size() - 1, size_t(std::ceil(p * double(s.size()))) - (p > 0 ? 1 : 0));
    return s[i];
  }
};

// The gameplay scene, as a fresh start plays it: mission 0 under way, the hero bot at the controls.
class Arena {
 public:
  // `view`: the renderer (counting backend) and the interface too, as the game's window has them.
  Arena(int quest, bool view) {
    vz::logsink::SetStderr(false);
    vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
    vz::PrefStore::OpenInMemory();
    vz::PrefStore::SetInt("Quest", quest);
    if (quest == 10) vz::PrefStore::SetInt("FreeMode", 1);
    world = std::make_unique<vz::World>();
    if (view) {
      vz::app::InstallEngine(*world, nullptr);
    } else {
      vz::content::Install(*world);
      vz::physics::Install(*world);
      vz::anim::Install(*world);
      vz::audio::Install(*world);
    }
    if (!world->LoadSceneNow("MainScene")) vz::LogError("bench: MainScene did not load");
    qm = vz::FindObjectOfType<QuestManager>();
    hero = qm ? qm->ActiveHero() : nullptr;
    if (hero) heroStatus = hero->GetComponent<StatusC>();
  }
  ~Arena() {
    world.reset();
    vz::PrefStore::Close();
  }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // Past the intro and the briefing, with the bot fighting. Without the interface the briefing's OK
  // is pressed here.
  void Play() {
    if (auto* bot = world->FindAny("HeroBot")) bot->GetComponent<HeroBotC>()->Begin();
    for (int i = 0; i < 60 * 12 && qm && qm->state != MissionState::Playing; ++i) {
      Tick(1);
      if (qm->state == MissionState::Briefing && i > 60 * 8) qm->StartOk();
    }
  }
  // Enemies that neither die nor kill: the frames measured keep the same crowd.
  void Endless() {
    if (heroStatus) heroStatus->maxHealth = heroStatus->health = 1 << 29;
    for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy"))
      if (auto* st = e->GetComponent<StatusC>()) st->maxHealth = st->health = 1 << 29;
  }
  vz::GameObject* AddThug(const vz::Vec3& at) {
    vz::GameObject* t = vz::content::Template("Thug");
    if (!t) return nullptr;
    return vz::Instantiate(t, at, vz::Quat(1, 0, 0, 0));
  }
  // The minimap markers' own per-frame cost, left out to show the rest (see RESULTS.md).
  void WithoutMapMarkers() {
    const vz::TypeInfo* t = vz::TypeRegistry::Find("MinimapItem");
    if (!t || !t->isInstance) return;
    world->ForEachObject([&](vz::GameObject* go) {
      for (const auto& c : go->components())
        if (t->isInstance(c.get())) c->SetEnabled(false);
    });
  }
  int Enemies() const { return int(vz::GameObject::FindGameObjectsWithTag("Enemy").size()); }
  Frames Measure(int n) {
    Frames f;
    f.ms.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      double t0 = ThreadMs();
      world->Tick(kDt);
      f.ms.push_back(ThreadMs() - t0);
    }
    return f;
  }

  std::unique_ptr<vz::World> world;
  QuestManager* qm = nullptr;
  vz::GameObject* hero = nullptr;
  StatusC* heroStatus = nullptr;
};

void Report(benchmark::State& state, const Frames& f, int enemies) {
  double median = f.Percentile(0.5);
  state.SetIterationTime(median / 1000.0);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = f.Percentile(0.95);
  state.counters["p99_ms"] = f.Percentile(0.99);
  state.counters["enemies"] = enemies;
  if (enemies > 0) state.counters["us_per_enemy"] = median * 1000.0 / enemies;
}

// Mission 0: the hero in the market-square street among 20 thugs, punching, with the city around.
void BM_Mission0(benchmark::State& state) {
  Arena a(0, state.range(0) != 0);
  a.Play();
  if (!a.hero) {
    state.SkipWithError("no hero in MainScene");
    return;
  }
  vz::Vec3 at = a.hero->transform()->position();
  vz::Random::InitState(7);
  for (int i = a.Enemies(); i < 20; ++i)
    a.AddThug(at + vz::Vec3(vz::Random::Range(-9.0f, 9.0f), 0, 6 + vz::Random::Range(0.0f, 10.0f)));
  a.Endless();
  if (state.range(1)) a.WithoutMapMarkers();
  a.Tick(120);
  for (auto _ : state) Report(state, a.Measure(1200), a.Enemies());
}
BENCHMARK(BM_Mission0)
    ->ArgNames({"view", "noMapMarkers"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Free roam: enemies spread over every street of the district, a few of them near the hero.
void BM_FreeRoam(benchmark::State& state) {
  Arena a(10, state.range(2) != 0);
  a.Play();
  if (!a.hero) {
    state.SkipWithError("no hero in MainScene");
    return;
  }
  int want = int(state.range(0));
  vz::Random::InitState(11);
  static const float kStreets[] = {-156, -104, -52, 0, 52, 104, 156};
  for (int i = a.Enemies(); i < want; ++i) {
    float along = vz::Random::Range(-160.0f, 160.0f), across = vz::Random::Range(-4.5f, 4.5f);
    float street = kStreets[vz::Random::Range(0, 7)];
    vz::Vec3 p = (i % 2) ? vz::Vec3(street + across, 0, along) : vz::Vec3(along, 0, street + across);
    a.AddThug(p);
  }
  a.Endless();
  if (state.range(1)) a.WithoutMapMarkers();
  a.Tick(120);
  for (auto _ : state) Report(state, a.Measure(600), a.Enemies());
}
BENCHMARK(BM_FreeRoam)
    ->ArgNames({"enemies", "noMapMarkers", "view"})
    ->Args({200, 0, 0})
    ->Args({800, 0, 0})
    ->Args({200, 1, 0})
    ->Args({800, 1, 0})
    ->Args({200, 0, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
