// Traffic in the district: the gameplay scene's whole simulation frame (fixed steps, physics, every
// component) with N self-driving cars on loops round the blocks, the hero driving a car and about 20
// enemies chasing it; and one car's own physics step (body and four wheel rays) on a flat street.
//
// Frame times are measured one by one; the median, 95th and 99th percentiles are reported as counters
// (microseconds). Cost per car = (frame with N cars - frame with none) / N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Engine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarControllerC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/PrefStore.h"
#include "game/missions/QuestManager.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/Tranformation.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kLane = 3;

struct Percentiles {
  double median, p95, p99;
};
Percentiles Measure(std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
  return {at(0.5), at(0.95), at(0.99)};
}

// An anticlockwise loop in the outer lanes round block (i, k) of the district (content/scenes/CITY.md),
// as the scene's traffic drives: neighbouring loops drive a shared street in opposite lanes.
vz::GameObject* BlockLoop(int i, int k) {
  float cx = -130.0f + 52.0f * float(i), cz = -130.0f + 52.0f * float(k);
  float x0 = cx - 26 - kLane, x1 = cx + 26 + kLane, z0 = cz - 26 - kLane, z1 = cz + 26 + kLane;
  vz::GameObject* r = vz::GameObject::Create("BenchRoute");
  const float corners[4][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
  for (int c = 0; c < 4; ++c) {
    const float* a = corners[c];
    const float* b = corners[(c + 1) % 4];
    for (int s = 0; s < 2; ++s) {
      vz::GameObject* p = vz::GameObject::Create("P", r->transform());
      p->transform()->SetPosition(vz::Vec3(a[0] + (b[0] - a[0]) * float(s) / 2, 0, a[1] + (b[1] - a[1]) * float(s) / 2));
    }
  }
  return r;
}

struct City {
  std::unique_ptr<vz::World> world;
  int enemies = 0;
  int cars = 0;
};

// The gameplay scene in play: the hero at the wheel of a car, N traffic cars, enemies shown.
std::unique_ptr<City> MakeCity(int cars) {
  vz::logsink::SetStderr(false);
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
  vz::PrefStore::OpenInMemory();
  vz::PrefStore::SetInt("Tutorial", 0);
  vz::PrefStore::SetInt("Quest", 0);
  auto city = std::make_unique<City>();
  city->world = std::make_unique<vz::World>();
  vz::app::InstallEngine(*city->world, nullptr);
  if (!city->world->LoadSceneNow("MainScene")) return nullptr;
  vz::World& w = *city->world;
  for (int i = 0; i < 300; ++i) {
    vz::Input::BeginFrame(kDt);
    w.Tick(kDt);
  }
  QuestManager* qm = vz::FindObjectOfType<QuestManager>();
  if (qm) qm->StartOk();
  vz::Time::timeScale = 1;
  // The scene's own traffic is replaced by N copies of its first car on loops round the blocks.
  vz::GameObject* traffic = vz::GameObject::Find("Traffic");
  vz::GameObject* model = vz::GameObject::Find("Traffic/TrafficCar01");
  if (!traffic || !model) return nullptr;
  std::vector<vz::GameObject*> loops;
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 6; ++k) loops.push_back(BlockLoop(i, k));
  for (int n = 0; n < cars; ++n) {
    vz::GameObject* loop = loops[size_t(n) % loops.size()];
    int slot = (n / int(loops.size())) * 3 % loop->transform()->childCount();
    vz::Vec3 at = loop->transform()->GetChild(slot)->position() + vz::Vec3(0, 0.2f, 0);
    vz::GameObject* car = vz::Instantiate(model, at, vz::Quat(1, 0, 0, 0));
    auto* ai = car->GetComponent<CarAI>();
    ai->spline = loop;
    ai->points.clear();
    ai->currentIndx = (slot + 1) % loop->transform()->childCount();
  }
  traffic->SetActive(false);
  city->cars = cars;
  // Enemy groups until about 20 enemies stand in the streets.
  if (qm) {
    for (vz::GameObject* g : {qm->zone1enemies.get(), qm->zone4enemies.get(), qm->zone8enemies.get(), qm->zone3enemies.get()}) {
      city->enemies = 0;
      for (vz::GameObject* e : w.FindAllTagged("Enemy", false)) city->enemies += e->activeInHierarchy();
      if (city->enemies >= 20) break;
      if (g) g->SetActive(true);
    }
  }
  // The hero takes the parked car of mission 1 and drives up the street.
  if (auto* tr = vz::FindObjectOfType<Tranformation>()) {
    tr->showDriveButton(vz::GameObject::Find("CarMissions/HeroCar1"));
    tr->sitInVehicle();
  }
  vz::Input::ScriptAxis("Vertical", 0.6f);
  for (int i = 0; i < 60; ++i) {
    vz::Input::BeginFrame(kDt);
    w.Tick(kDt);
  }
  return city;
}

void BM_CityFrame(benchmark::State& state) {
  auto city = MakeCity(int(state.range(0)));
  if (!city) {
    state.SkipWithError("MainScene did not load");
    return;
  }
  std::vector<double> us;
  int frame = 0;
  for (auto _ : state) {
    // Now and then the car turns, so it does not end against a wall.
    vz::Input::ScriptAxis("Horizontal", (frame++ / 120) % 3 == 0 ? 0.5f : 0.0f);
    vz::Input::BeginFrame(kDt);
    auto t0 = std::chrono::steady_clock::now();
    city->world->Tick(kDt);
    auto t1 = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
    us.push_back(d);
    state.SetIterationTime(d * 1e-6);
  }
  Percentiles p = Measure(us);
  state.counters["median_us"] = p.median;
  state.counters["p95_us"] = p.p95;
  state.counters["p99_us"] = p.p99;
  state.counters["cars"] = city->cars;
  state.counters["enemies"] = city->enemies;
  city->world.reset();
  vz::PrefStore::Close();
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(50)->Arg(200)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);

// One car on a flat street: the cost of its body and four wheel rays in a physics step, beside an
// empty scene's step (the difference is the car).
void BM_OneCarPhysicsStep(benchmark::State& state) {
  vz::logsink::SetStderr(false);
  vz::World world;
  world.SetSceneBuilder([](vz::World&, const std::string&) { return true; });
  vz::physics::Install(world);
  vz::GameObject* g = vz::GameObject::Create("Street");
  g->transform()->SetPosition(vz::Vec3(0, -0.5f, 0));
  g->layer = vz::Layers::NameToLayer("Ground");
  g->AddComponent<vz::BoxCollider>()->size = vz::Vec3(4000, 1, 4000);
  bool withCar = state.range(0) != 0;
  if (withCar) {
    vz::GameObject* car = vz::GameObject::Create("Car");
    auto* rb = car->AddComponent<vz::Rigidbody>();
    rb->mass = 1200;
    rb->drag = 0.2f;
    car->AddComponent<vz::BoxCollider>()->size = vz::Vec3(1.9f, 0.9f, 4.2f);
    const float xs[] = {-0.85f, 0.85f, -0.85f, 0.85f}, zs[] = {1.35f, 1.35f, -1.35f, -1.35f};
    for (int i = 0; i < 4; ++i) {
      vz::GameObject* wo = vz::GameObject::Create("Wheel", car->transform());
      wo->transform()->SetLocalPosition(vz::Vec3(xs[i], 0.1f, zs[i]));
      auto* wc = wo->AddComponent<vz::WheelCollider>();
      wc->radius = 0.38f;
      wc->motorTorque = 300;
      wc->steerAngle = i < 2 ? 20.0f : 0.0f;  // round and round, awake
    }
  }
  for (int i = 0; i < 50; ++i) world.Tick(0.02f);
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.Tick(0.1f);  // five fixed steps
    auto t1 = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double, std::micro>(t1 - t0).count() / 5;
    us.push_back(d);
    state.SetIterationTime(d * 1e-6);
  }
  Percentiles p = Measure(us);
  state.counters["median_us"] = p.median;
  state.counters["p95_us"] = p.p95;
  state.counters["p99_us"] = p.p99;
}
BENCHMARK(BM_OneCarPhysicsStep)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
