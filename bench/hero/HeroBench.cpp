// Hero and enemies: the gameplay scene's simulation step (physics, components, animation, audio) with
// the hero fighting 20 thugs in mission 0, and 50 / 200 / 800 enemies in free roam, every one of them
// after the hero (walking up or fighting); the same with the view (the renderer's CPU side on its
// counting backend, and the interface) for comparison, and the standing crowd of earlier figures.
//
// Each benchmark runs its frames itself and reports the median frame as its time, with the 95th and
// 99th percentiles, the cost per enemy, how many enemies moved and were engaged on average, and the
// controller moves' sweeps and shape tests as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cmath>
#include <cstdio>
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
  double moving = 0;   // enemies that moved, on average over the frames
  double engaged = 0;  // enemies going for a target or fighting it, on average
  // Controller moves a frame, and per move: sweeps, shapes tested by Bullet's general cast, and those
  // answered in closed form.
  double movesPerFrame = 0, sweepsPerMove = 0, castsPerMove = 0, closedPerMove = 0;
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
    // For comparisons: every sweep through Bullet's general convex cast, as before the closed forms.
    if (std::getenv("VZ_GENERAL_CASTS"))
      if (vz::PhysicsSystem* ps = vz::PhysicsSystem::Current()) ps->scene().SetClosedFormSweeps(false);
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
  // Every enemy goes for the hero now, as one that has seen it does: its own rules take it from there
  // (walk up, square up, strike, follow again).
  void Aggro() {
    if (!hero) return;
    for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy"))
      if (auto* ai = e->GetComponent<AIsetC>()) {
        ai->followTarget = hero->transform();
        if (ai->followState == AIState::Idle) ai->followState = AIState::Moving;
      }
  }
  Frames Measure(int n) {
    Frames f;
    vz::PhysicsSystem* ps = vz::PhysicsSystem::Current();
    vz::phys::DebugStats before = ps ? ps->scene().Stats() : vz::phys::DebugStats{};
    f.ms.reserve(size_t(n));
    std::vector<vz::GameObject*> enemies = vz::GameObject::FindGameObjectsWithTag("Enemy");
    std::vector<vz::Vec3> at(enemies.size());
    for (size_t k = 0; k < enemies.size(); ++k) at[k] = enemies[k]->transform()->position();
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      double t0 = ThreadMs();
      world->Tick(kDt);
      f.ms.push_back(ThreadMs() - t0);
      // Outside the timed part: who moved this frame, and who is after a target.
      for (size_t k = 0; k < enemies.size(); ++k) {
        vz::Vec3 p = enemies[k]->transform()->position();
        if (glm::distance(p, at[k]) > 0.001f) f.moving += 1;
        at[k] = p;
        auto* ai = enemies[k]->GetComponent<AIsetC>();
        if (ai && ai->followTarget && ai->followState != AIState::Idle) f.engaged += 1;
      }
    }
    f.moving /= n;
    f.engaged /= n;
    if (ps) {
      vz::phys::DebugStats after = ps->scene().Stats();
      double moves = double(after.controllerMoves - before.controllerMoves);
      f.movesPerFrame = moves / n;
      if (moves > 0) {
        f.sweepsPerMove = double(after.sweeps - before.sweeps) / moves;
        f.castsPerMove = double(after.generalCasts - before.generalCasts) / moves;
        f.closedPerMove = double(after.analyticTests - before.analyticTests) / moves;
      }
    }
    return f;
  }

  std::unique_ptr<vz::World> world;
  QuestManager* qm = nullptr;
  vz::GameObject* hero = nullptr;
  StatusC* heroStatus = nullptr;
};

void Report(benchmark::State& state, const Frames& f, int enemies) {
  // VZ_FRAMES_OUT=FILE: every frame's time, one a line after the benchmark's name, to look at the spikes.
  if (const char* out = std::getenv("VZ_FRAMES_OUT")) {
    if (FILE* file = std::fopen(out, "a")) {
      std::fprintf(file, "# %d enemies\n", enemies);
      for (double ms : f.ms) std::fprintf(file, "%.4f\n", ms);
      std::fclose(file);
    }
  }
  double median = f.Percentile(0.5);
  state.SetIterationTime(median / 1000.0);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = f.Percentile(0.95);
  state.counters["p99_ms"] = f.Percentile(0.99);
  state.counters["enemies"] = enemies;
  state.counters["moving"] = f.moving;
  state.counters["engaged"] = f.engaged;
  state.counters["moves"] = f.movesPerFrame;
  state.counters["sweeps_per_move"] = f.sweepsPerMove;
  state.counters["casts_per_move"] = f.castsPerMove;
  state.counters["closed_per_move"] = f.closedPerMove;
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

// Free roam with every enemy after the hero: placed on the streets 8 to 80 m from it and set on it,
// they walk up (sliding along the blocks in their way) and fight it, the nearer ones at once.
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
  vz::Vec3 centre = a.hero->transform()->position();
  for (int i = a.Enemies(), tries = 0; i < want && tries < 100000; ++tries) {
    float along = vz::Random::Range(-80.0f, 80.0f), across = vz::Random::Range(-4.5f, 4.5f);
    float street = kStreets[vz::Random::Range(0, 7)] + across;
    vz::Vec3 p = (tries % 2) ? vz::Vec3(street, 0, centre.z + along) : vz::Vec3(centre.x + along, 0, street);
    float d = glm::distance(vz::Vec3(p.x, 0, p.z), vz::Vec3(centre.x, 0, centre.z));
    if (d < 8 || d > 80) continue;
    a.AddThug(p);
    ++i;
  }
  a.Endless();
  if (state.range(1)) a.WithoutMapMarkers();
  a.Tick(1);
  a.Aggro();
  a.Tick(60);
  for (auto _ : state) Report(state, a.Measure(600), a.Enemies());
}
BENCHMARK(BM_FreeRoam)
    ->ArgNames({"enemies", "noMapMarkers", "view"})
    ->Args({50, 0, 0})
    ->Args({200, 0, 0})
    ->Args({800, 0, 0})
    ->Args({200, 0, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Free roam with the crowd standing: enemies spread over every street of the district, a few of them
// near the hero. Kept to compare with the figures of earlier sessions.
void BM_FreeRoamIdle(benchmark::State& state) {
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
BENCHMARK(BM_FreeRoamIdle)
    ->ArgNames({"enemies", "noMapMarkers", "view"})
    ->Args({200, 0, 0})
    ->Args({800, 0, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
