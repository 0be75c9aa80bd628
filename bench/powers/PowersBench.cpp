// The powers' cost: the hammer's strike (shock wave, ground strike and lightning), 20 web hits and the
// furious attack's marking and pick, each with 20 enemies in range in the gameplay scene; the rope's
// aiming ray over the city; the loadout scene from its load to its first frame.
//
// An effect's cost is the median frame with the effect started in it minus the median frame without,
// both measured in the same scene, alternating, so the crowd and the city are the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "app/Engine.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefStore.h"
#include "game/hero/BulletStatusC.h"
#include "game/hero/StatusC.h"
#include "game/missions/QuestManager.h"
#include "game/powers/FuriousAttack.h"
#include "game/powers/PowerShot.h"
#include "game/powers/SimpleExplosion.h"
#include "game/powers/ThorPower.h"
#include "game/powers/ropegenerator.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Mission 0 under way, the hero among 20 thugs that neither die nor kill.
class Arena {
 public:
  Arena() {
    vz::logsink::SetStderr(false);
    vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
    vz::PrefStore::OpenInMemory();
    vz::PrefStore::SetInt("Tutorial", 0);
    world = std::make_unique<vz::World>();
    vz::content::Install(*world);
    vz::physics::Install(*world);
    vz::anim::Install(*world);
    vz::audio::Install(*world);
    if (!world->LoadSceneNow("MainScene")) vz::LogError("bench: MainScene did not load");
    qm = vz::FindObjectOfType<QuestManager>();
    hero = qm ? qm->ActiveHero() : nullptr;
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
  bool Play() {
    for (int i = 0; i < 60 * 14 && qm && qm->state != MissionState::Playing; ++i) {
      Tick(1);
      if (qm->state == MissionState::Briefing && i > 60 * 8) qm->StartOk();
    }
    return hero && qm && qm->state == MissionState::Playing;
  }
  // 20 thugs within 4 units of the hero, too tough to die during the run.
  void Crowd() {
    vz::Vec3 at = hero->transform()->position();
    vz::Random::InitState(5);
    std::vector<vz::GameObject*> all = vz::GameObject::FindGameObjectsWithTag("Enemy");
    vz::GameObject* thug = vz::content::Template("Thug");
    while (thug && all.size() < 20) all.push_back(vz::Instantiate(thug, at, vz::Quat(1, 0, 0, 0)));
    for (size_t i = 0; i < all.size(); ++i) {
      float a = float(i) * 6.2832f / float(all.size());
      float r = 1.8f + 2.0f * float(i % 3) / 2.0f;
      all[i]->transform()->SetPosition(at + vz::Vec3(std::cos(a) * r, 0, std::sin(a) * r));
      if (auto* st = all[i]->GetComponent<StatusC>()) st->maxHealth = st->health = 1 << 29;
    }
    if (auto* st = hero->GetComponent<StatusC>()) st->maxHealth = st->health = 1 << 29;
    enemies = all;
  }
  double Frame() {
    vz::Input::BeginFrame(kDt);
    double t0 = ThreadMs();
    world->Tick(kDt);
    return ThreadMs() - t0;
  }
  // Median frame with `effect` run at its start, minus the median frame without; `settle` frames
  // between samples let the effect's objects go.
  template <class Fn>
  void Compare(benchmark::State& state, Fn effect, int samples, int settle) {
    std::vector<double> with, without;
    for (int i = 0; i < samples; ++i) {
      without.push_back(Frame());
      Tick(settle);
      vz::Input::BeginFrame(kDt);
      double t0 = ThreadMs();
      effect();
      world->Tick(kDt);
      with.push_back(ThreadMs() - t0);
      Tick(settle);
    }
    double w = Median(with), wo = Median(without);
    state.SetIterationTime(std::max(w - wo, 0.0) / 1000.0);
    state.counters["effect_ms"] = w - wo;
    state.counters["frame_with_ms"] = w;
    state.counters["frame_without_ms"] = wo;
    state.counters["enemies"] = double(enemies.size());
  }

  std::unique_ptr<vz::World> world;
  QuestManager* qm = nullptr;
  vz::GameObject* hero = nullptr;
  std::vector<vz::GameObject*> enemies;
};

// The hammer's strike frame: the shock wave's push on every body in range, the ground strike's damage
// object (it hurts all 20) and the lightning, as ThorPower starts them.
void BM_HammerStrike20(benchmark::State& state) {
  Arena a;
  if (!a.Play()) return state.SkipWithError("mission 0 did not start");
  a.Crowd();
  a.Tick(30);
  // The scene's crates beside the hero, put back before each strike: bodies for the wave to throw.
  std::vector<vz::GameObject*> crates;
  for (int i = 1; i <= 3; ++i)
    if (vz::GameObject* c = a.world->FindAny("PowerCrates/ShockCrate" + std::to_string(i))) crates.push_back(c);
  auto place = [&] {
    for (size_t i = 0; i < crates.size(); ++i)
      crates[i]->transform()->SetPosition(a.hero->transform()->position() + vz::Vec3(1.5f * float(i) - 1.5f, 0.6f, 2.5f));
    vz::Physics::SyncTransforms();
  };
  auto* wave = a.hero->GetComponent<SimpleExplosion>();
  auto* thor = a.hero->GetComponent<ThorPower>();
  if (!wave || !thor) return state.SkipWithError("no hammer power on the hero");
  auto strike = [&] {
    place();
    wave->launchExplosion();
    powershot::Attack hit = powershot::HeroAttack(a.hero);
    for (vz::GameObject* fx : {thor->particle.get(), thor->thunderParticle.get()})
      if (vz::GameObject* c = fx ? vz::Instantiate(fx, a.hero->transform()->position(), vz::Quat(1, 0, 0, 0)) : nullptr)
        if (auto* b = c->GetComponent<BulletStatusC>()) b->Setting(hit.str, hit.matk, "Player", a.hero);
  };
  for (auto _ : state) a.Compare(state, strike, 60, 70);
  state.counters["pushed"] = wave->lastPushed;
}
BENCHMARK(BM_HammerStrike20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// Twenty web shots, one in front of each enemy, all hitting in the frame they are fired.
void BM_WebHits20(benchmark::State& state) {
  Arena a;
  if (!a.Play()) return state.SkipWithError("mission 0 did not start");
  a.Crowd();
  a.Tick(30);
  vz::GameObject* web = vz::content::Template("WebShot");
  if (!web) return state.SkipWithError("no WebShot template");
  auto volley = [&] {
    vz::Vec3 h = a.hero->transform()->position() + vz::Vec3(0, 1.1f, 0);
    for (vz::GameObject* e : a.enemies) {
      vz::Vec3 to = e->transform()->position() + vz::Vec3(0, 1.1f, 0);
      vz::Vec3 d = to - h;
      d.y = 0;
      vz::Vec3 dir = glm::length(d) > 1e-3f ? glm::normalize(d) : vz::Vec3(0, 0, 1);
      vz::GameObject* s = vz::Instantiate(web, to - dir * 0.4f, vz::LookRotation(dir, {0, 1, 0}));
      if (auto* b = s->GetComponent<BulletStatusC>()) b->Setting(20, 18, "Player", a.hero);
    }
  };
  for (auto _ : state) a.Compare(state, volley, 60, 10);
}
BENCHMARK(BM_WebHits20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// The furious attack's marking of 20 enemies and the pick of one under the screen's centre.
void BM_FuriousTargets20(benchmark::State& state) {
  Arena a;
  if (!a.Play()) return state.SkipWithError("mission 0 did not start");
  a.Crowd();
  a.Tick(30);
  auto* fa = a.hero->GetComponent<FuriousAttack>();
  if (!fa) return state.SkipWithError("no FuriousAttack on the hero");
  auto mark = [&] {
    fa->showTargets();
    fa->enableAttack = false;  // marked, not picked: the frame stays a choosing frame
  };
  for (auto _ : state) a.Compare(state, mark, 60, 2);
}
BENCHMARK(BM_FuriousTargets20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// The rope's aiming ray in the city: from the gameplay camera, through (0.5, 0.7), 200 units against
// the buildings, with the landing probe; the hero faces the street's east side, and the open street.
void BM_RopeAim(benchmark::State& state) {
  Arena a;
  if (!a.Play()) return state.SkipWithError("mission 0 did not start");
  vz::GameObject* rig = a.world->FindAny("CameraRig");
  auto* rope = vz::FindObjectOfType<ropegenerator>();
  if (!rig || !rope) return state.SkipWithError("no camera rig or rope");
  rig->transform()->SetEulerAngles({0, float(state.range(0)), 0});
  a.Tick(2);
  vz::Vec3 hit, landing;
  bool took = rope->Aimed(hit, landing);
  for (auto _ : state) {
    bool t = rope->Aimed(hit, landing);
    benchmark::DoNotOptimize(t);
  }
  state.counters["hit"] = took ? 1 : 0;
}
BENCHMARK(BM_RopeAim)->ArgName("yaw")->Arg(90)->Arg(0)->Unit(benchmark::kMicrosecond);

// The loadout scene from the load call to its first frame drawn (counting renderer and interface), the
// first time in the process (the interface paints its pictures then) and later times.
void BM_LoadoutFirstFrame(benchmark::State& state) {
  vz::logsink::SetStderr(false);
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
  std::vector<double> ms;
  for (auto _ : state) {
    vz::PrefStore::OpenInMemory();
    auto world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    auto t0 = std::chrono::steady_clock::now();
    bool ok = world->LoadSceneNow("InAppPurchase");
    vz::Input::BeginFrame(kDt);
    world->Tick(kDt);
    double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) state.SkipWithError("InAppPurchase did not load");
    ms.push_back(t);
    state.SetIterationTime(t / 1000.0);
    world.reset();
    vz::PrefStore::Close();
  }
  state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
  if (ms.size() > 1) state.counters["later_median_ms"] = Median(std::vector<double>(ms.begin() + 1, ms.end()));
}
BENCHMARK(BM_LoadoutFirstFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
