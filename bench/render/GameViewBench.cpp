// The renderer's CPU side in the game's own scenes: free roam with a crowd that walks to the hero and
// fights it (with and without the minimap camera), and the triangles and draw calls of the main views.
//
// A frame is one world tick (simulation, then the render system drawing through the counting backend,
// then the interface); the time measured is one more `RenderSystem::Render()` of that frame on its
// own: gathering the render components, their drawing, culling, sorting and batching for every camera.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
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
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/bot/HeroBotC.h"
#include "game/enemies/AIsetC.h"
#include "game/hero/StatusC.h"
#include "game/missions/QuestManager.h"
#include "game/vehicles/Tranformation.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Series {
  std::vector<double> v;
  double Percentile(double p) const {
    if (v.empty()) return 0;
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    size_t i = std::min(s.size() - 1, size_t(std::ceil(p * double(s.size()))) - (p > 0 ? 1 : 0));
    return s[i];
  }
};

// A scene as the game's window has it (every system, the renderer counting only).
class Game {
 public:
  Game(int quest, bool freeMode, const char* scene = "MainScene") {
    vz::logsink::SetStderr(getenv("VZ_BENCH_LOG") != nullptr);
    vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
    vz::PrefStore::OpenInMemory();
    vz::PrefStore::SetInt("Tutorial", 0);
    vz::PrefStore::SetInt("Quest", quest);
    if (freeMode) vz::PrefStore::SetInt("FreeMode", 1);
    world = std::make_unique<vz::World>(vz::WorldOptions{11});
    vz::app::InstallEngine(*world, nullptr);
    if (!world->LoadSceneNow(scene)) vz::LogError("bench: ", scene, " did not load");
    render = world->GetSystem<vz::gfx::RenderSystem>();
    qm = vz::FindObjectOfType<QuestManager>();
    hero = qm ? qm->ActiveHero() : nullptr;
  }
  ~Game() {
    world.reset();
    vz::PrefStore::Close();
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // Past the intro and the briefing, the bot at the controls.
  void Play() {
    if (auto* bot = world->FindAny("HeroBot")) bot->GetComponent<HeroBotC>()->Begin();
    for (int i = 0; i < 60 * 12 && qm && qm->state != MissionState::Playing; ++i) {
      Tick();
      if (qm->state == MissionState::Briefing && i > 60 * 8) qm->StartOk();
    }
  }
  // Nobody dies, so the crowd measured stays the same.
  void Endless() {
    if (hero)
      if (auto* st = hero->GetComponent<StatusC>()) st->maxHealth = st->health = 1 << 29;
    for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy"))
      if (auto* st = e->GetComponent<StatusC>()) st->maxHealth = st->health = 1 << 29;
  }
  std::vector<vz::GameObject*> Enemies() const {
    std::vector<vz::GameObject*> out;
    for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy"))
      if (e->activeInHierarchy()) out.push_back(e);
    return out;
  }
  void MinimapCamera(bool on) {
    if (vz::GameObject* m = vz::GameObject::FindWithTag("MinimapCamera"))
      if (auto* c = m->GetComponent<vz::Camera>()) c->SetEnabled(on);
  }
  // Renders the current frame once more, timed.
  double TimedRender() {
    double t0 = ThreadMs();
    render->Render();
    return ThreadMs() - t0;
  }

  std::unique_ptr<vz::World> world;
  vz::gfx::RenderSystem* render = nullptr;
  QuestManager* qm = nullptr;
  vz::GameObject* hero = nullptr;
};

void Counters(benchmark::State& state, const vz::gfx::FrameStats& s) {
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["shadowDraws"] = s.shadowDrawCalls;
  state.counters["triangles"] = double(s.triangles);
  state.counters["submitted"] = s.itemsSubmitted;
  state.counters["drawn"] = s.itemsDrawn;
  state.counters["cameras"] = s.cameras;
  state.counters["kept"] = s.objects;  // kept objects (counted in "submitted" too)
}

// Free roam with `n` enemies spread over the streets around the hero, every one of them after the
// hero (walking to it or fighting it) for the whole measured minute-less ten seconds.
void BM_FreeRoamCrowdRender(benchmark::State& state) {
  int want = int(state.range(0));
  bool minimap = state.range(1) != 0;
  Game g(10, true);
  g.Play();
  if (!g.hero || !g.render) {
    state.SkipWithError("no hero in MainScene");
    return;
  }
  vz::Random::InitState(11);
  vz::GameObject* thug = vz::content::Template("Thug");
  vz::Vec3 at = g.hero->transform()->position();
  static const float kStreets[] = {-104, -52, 0, 52, 104};
  for (int i = int(g.Enemies().size()); thug && i < want; ++i) {
    float along = vz::Random::Range(-110.0f, 110.0f), across = vz::Random::Range(-4.5f, 4.5f);
    float street = kStreets[vz::Random::Range(0, 5)];
    vz::Vec3 p = (i % 2) ? vz::Vec3(street + across, 0, along) : vz::Vec3(along, 0, street + across);
    if (i < want / 10) p = at + vz::Vec3(vz::Random::Range(-6.0f, 6.0f), 0, vz::Random::Range(4.0f, 12.0f));
    vz::Instantiate(thug, p, vz::Quat(1, 0, 0, 0));
  }
  g.Tick();
  for (vz::GameObject* e : g.Enemies())
    if (auto* ai = e->GetComponent<AIsetC>()) ai->detectRange = ai->lostSight = 1000;  // all after the hero
  g.Endless();
  g.MinimapCamera(minimap);
  g.Tick(60);
  std::vector<vz::GameObject*> crowd = g.Enemies();
  std::vector<vz::Vec3> start;
  for (vz::GameObject* e : crowd) start.push_back(e->transform()->position());
  Series ms, calls, tris;
  vz::gfx::FrameStats last{};
  for (auto _ : state) {
    for (int f = 0; f < 600; ++f) {
      g.Tick();
      ms.v.push_back(g.TimedRender());
      last = g.render->stats();
      calls.v.push_back(last.drawCalls);
      tris.v.push_back(double(last.triangles));
    }
    state.SetIterationTime(ms.Percentile(0.5) / 1000.0);
  }
  int moved = 0, fighting = 0;
  for (size_t i = 0; i < crowd.size(); ++i) {
    if (!crowd[i]->activeInHierarchy()) continue;
    if (vz::Distance(crowd[i]->transform()->position(), start[i]) > 1.0f) ++moved;
    if (auto* ai = crowd[i]->GetComponent<AIsetC>(); ai && ai->followState == AIState::Pausing) ++fighting;
  }
  Counters(state, last);
  state.counters["median_ms"] = ms.Percentile(0.5);
  state.counters["p95_ms"] = ms.Percentile(0.95);
  state.counters["p99_ms"] = ms.Percentile(0.99);
  state.counters["drawCalls_p99"] = calls.Percentile(0.99);
  state.counters["triangles_p99"] = tris.Percentile(0.99);
  state.counters["enemies"] = double(crowd.size());
  state.counters["moved_1m"] = moved;
  state.counters["at_hero"] = fighting;
}
BENCHMARK(BM_FreeRoamCrowdRender)
    ->ArgNames({"enemies", "minimap"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The main views: what one frame asks of a phone's GPU (triangles and draw calls), with the renderer's
// CPU time, over 120 frames of each.
enum View { kMainMenu, kStart, kMission0, kCar, kFlight };

void BM_View(benchmark::State& state) {
  View v = View(state.range(0));
  std::unique_ptr<Game> g;
  if (v == kMainMenu) {
    g = std::make_unique<Game>(0, false, "MainMenu");
    g->Tick(30);
  } else {
    g = std::make_unique<Game>(v == kMission0 ? 0 : 10, v != kMission0);
    if (v == kStart) {
      g->Tick(2);
    } else {
      g->Play();
      g->Endless();
      if (v == kMission0) g->Tick(60 * 6);  // the bot in among the thugs of the market square
    }
    auto* tf = vz::FindObjectOfType<Tranformation>();
    if (v == kCar && g->hero && tf) {
      g->hero->transform()->SetPosition(vz::Vec3(52, 0, -51));
      g->Tick(20);
      tf->sitInVehicle();
      g->Tick(60);
    }
    if (v == kFlight && tf) {
      tf->flySetting();
      g->Tick(60 * 4);
    }
  }
  if (!g->render) {
    state.SkipWithError("no render system");
    return;
  }
  Series ms, calls, tris;
  vz::gfx::FrameStats last{};
  for (auto _ : state) {
    for (int f = 0; f < 120; ++f) {
      g->Tick();
      ms.v.push_back(g->TimedRender());
      last = g->render->stats();
      calls.v.push_back(last.drawCalls);
      tris.v.push_back(double(last.triangles));
    }
    state.SetIterationTime(ms.Percentile(0.5) / 1000.0);
  }
  Counters(state, last);
  state.counters["median_ms"] = ms.Percentile(0.5);
  state.counters["p95_ms"] = ms.Percentile(0.95);
  state.counters["p99_ms"] = ms.Percentile(0.99);
  state.counters["drawCalls_med"] = calls.Percentile(0.5);
  state.counters["drawCalls_p95"] = calls.Percentile(0.95);
  state.counters["drawCalls_p99"] = calls.Percentile(0.99);
  state.counters["triangles_med"] = tris.Percentile(0.5);
  state.counters["triangles_p95"] = tris.Percentile(0.95);
  state.counters["triangles_p99"] = tris.Percentile(0.99);
}
BENCHMARK(BM_View)->ArgName("view")->DenseRange(0, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
