// Physics benchmarks on the city: walkers (overlap + controller move), cars on wheels, ray casts,
// and a whole frame of all three with a step, through the physics scene's own interface.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/physics/City.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"

namespace vz::phys::bench {
namespace {

constexpr float kDt = 0.02f;
constexpr int kWalkerLayer = 8;
constexpr int kCarLayer = 9;

struct World {
  PhysicsScene scene;
  CityLayout city;
  std::vector<BodyId> walkers;
  std::vector<Vec3> dirs;
  std::vector<float> fall;
  std::vector<BodyId> cars;
  std::vector<std::vector<WheelId>> wheels;
  std::vector<OverlapHit> overlap;
  std::vector<PhysicsEvent> events;
  int frame = 0;
  std::mt19937 rng{99};
};

std::unique_ptr<World> MakeWorld(int walkers, int cars) {
  logsink::SetStderr(false);
  auto w = std::make_unique<World>();
  // For comparisons: every sweep through Bullet's general convex cast, as before the closed forms.
  if (std::getenv("VZ_GENERAL_CASTS")) w->scene.SetClosedFormSweeps(false);
  w->city = MakeCity(walkers, cars);
  BodyDesc ground;
  ground.shapes = {ShapeDesc::Plane()};
  w->scene.CreateBody(ground);
  for (const CityBox& b : w->city.boxes) {
    BodyDesc d;
    d.position = b.centre;
    d.rotation = glm::angleAxis(glm::radians(b.yawDegrees), Vec3(0, 1, 0));
    d.shapes = {ShapeDesc::Box(b.half)};
    w->scene.CreateBody(d);
  }
  for (size_t i = 0; i < w->city.walkers.size(); ++i) {
    ControllerDesc d;
    d.position = w->city.walkers[i];
    d.center = Vec3(0, 1, 0);
    d.layer = kWalkerLayer;
    d.userId = 1000 + i;
    w->walkers.push_back(w->scene.CreateController(d));
    w->dirs.push_back(w->city.walkerDirs[i]);
    w->fall.push_back(0.0f);
  }
  for (const Vec3& p : w->city.cars) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = 1200;
    d.position = p;
    d.shapes = {ShapeDesc::Box(Vec3(0.9f, 0.3f, 2.0f))};
    d.centerOfMass = Vec3(0, -0.3f, 0);
    d.layer = kCarLayer;
    BodyId car = w->scene.CreateBody(d);
    std::vector<WheelId> ws;
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {1.3f, -1.3f}) {
        WheelDesc wd;
        wd.mountPoint = Vec3(x, -0.2f, z);
        ws.push_back(w->scene.AddWheel(car, wd));
      }
    }
    w->cars.push_back(car);
    w->wheels.push_back(ws);
  }
  // Settle everything on the ground before measuring.
  for (int i = 0; i < 30; ++i) {
    for (BodyId c : w->walkers) w->scene.Move(c, Vec3(0, -0.1f, 0));
    w->scene.Step(kDt);
  }
  w->scene.TakeEvents();
  return w;
}

// One frame of walking for every walker: what their AI looks for around them, then a move.
void WalkAll(World& w) {
  QueryFilter around;  // everything: ground, buildings, props, walkers, cars
  for (size_t i = 0; i < w.walkers.size(); ++i) {
    BodyId c = w.walkers[i];
    Vec3 feet = w.scene.GetPose(c).position;
    w.overlap.clear();
    w.scene.SphereOverlap(feet + Vec3(0, 1, 0), 15.0f, w.overlap, around);
    benchmark::DoNotOptimize(w.overlap.data());
    w.fall[i] = w.scene.IsGrounded(c) ? -0.5f : w.fall[i] - 9.81f * kDt;
    uint32_t flags = w.scene.Move(c, w.dirs[i] * (5.0f * kDt) + Vec3(0, w.fall[i] * kDt, 0));
    // Blocked walkers turn; a few turn anyway, as wandering people do.
    if ((flags & kCollisionSides) || (w.rng() % 200) == 0) {
      float yaw = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(w.rng);
      w.dirs[i] = Vec3(std::sin(yaw), 0, std::cos(yaw));
    }
  }
}

void DriveAll(World& w) {
  for (size_t i = 0; i < w.cars.size(); ++i) {
    float steer = 8.0f * std::sin(float(w.frame) * 0.05f + float(i));
    for (size_t k = 0; k < w.wheels[i].size(); ++k) {
      WheelId wh = w.wheels[i][k];
      w.scene.SetMotorTorque(wh, 350.0f);
      if (k == 0 || k == 2) w.scene.SetSteerAngle(wh, steer);
    }
  }
}

void Counters(benchmark::State& state, const World& w) {
  DebugStats s = w.scene.Stats();
  state.counters["bodies"] = s.bodies;
  state.counters["pairs"] = s.broadphasePairs;
}

// 200 walkers: a 15 m sphere overlap and a controller move each, per frame.
void BM_Walkers200(benchmark::State& state) {
  auto w = MakeWorld(200, 0);
  for (auto _ : state) {
    WalkAll(*w);
    ++w->frame;
  }
  Counters(state, *w);
}
BENCHMARK(BM_Walkers200)->Unit(benchmark::kMillisecond)->Iterations(500)->Repetitions(3)->ReportAggregatesOnly();

// 50 cars of four wheel rays each: one fixed step, 100 steps from rest.
void BM_Cars50Step(benchmark::State& state) {
  auto w = MakeWorld(0, 50);
  for (auto _ : state) {
    DriveAll(*w);
    w->scene.Step(kDt);
    w->scene.TakeEvents(w->events);
    w->events.clear();
    ++w->frame;
  }
  Counters(state, *w);
  state.counters["step_ms_inside"] = w->scene.Stats().lastStepMs;
}
BENCHMARK(BM_Cars50Step)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly();

// 1,000 rays of 200 m from head height on the streets, any heading, pitched between 20 degrees down
// and 10 up: what aiming, sight and ground checks ask.
void BM_Rays1000(benchmark::State& state) {
  auto w = MakeWorld(0, 0);
  std::mt19937 rng(7);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  std::vector<Vec3> origins, dirs;
  for (int i = 0; i < 1000; ++i) {
    bool alongX = i % 2;
    Vec3 o = alongX ? Vec3(uni(kSpacing, kSpacing * 38), 1.6f, StreetZ(1 + i % (kBlocksZ - 2)))
                    : Vec3(StreetX(1 + i % (kBlocksX - 2)), 1.6f, uni(kSpacing, kSpacing * 23));
    float yaw = uni(0.0f, 6.2831853f), pitch = glm::radians(uni(-20.0f, 10.0f));
    origins.push_back(o);
    dirs.push_back(Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)));
  }
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    RaycastHit hit;
    for (int i = 0; i < 1000; ++i) hits += w->scene.Raycast(origins[i], dirs[i], 200.0f, &hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = hits / 1000.0;
}
BENCHMARK(BM_Rays1000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

// The worst case for rays: level, straight down the streets, where nothing stops them early.
void BM_Rays1000AlongStreets(benchmark::State& state) {
  auto w = MakeWorld(0, 0);
  std::vector<Vec3> origins, dirs;
  for (int i = 0; i < 1000; ++i) {
    bool alongX = i % 2;
    origins.push_back(alongX ? Vec3(kSpacing * float(1 + i % 10), 1.6f, StreetZ(1 + i % (kBlocksZ - 2)))
                             : Vec3(StreetX(1 + i % (kBlocksX - 2)), 1.6f, kSpacing * float(1 + i % 10)));
    dirs.push_back(alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1));
  }
  for (auto _ : state) {
    RaycastHit hit;
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(w->scene.Raycast(origins[i], dirs[i], 200.0f, &hit));
  }
}
BENCHMARK(BM_Rays1000AlongStreets)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

// A whole frame: 200 walkers, 50 driven cars, one fixed step and its events.
void BM_CityFrame(benchmark::State& state) {
  auto w = MakeWorld(200, 50);
  for (auto _ : state) {
    WalkAll(*w);
    DriveAll(*w);
    w->scene.Step(kDt);
    w->scene.TakeEvents(w->events);
    w->events.clear();
    ++w->frame;
  }
  Counters(state, *w);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
}  // namespace vz::phys::bench
