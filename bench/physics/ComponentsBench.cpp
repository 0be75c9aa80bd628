// The city frame through the components a game uses: 2,000 BoxColliders, 200 CharacterControllers
// with a Physics::OverlapSphere each, 50 cars on WheelColliders, one world frame with its fixed step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/physics/City.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vz::phys::bench {
namespace {

// Rebuilds the generated city out of game objects and components, then times world ticks over it.
// MakeComponentCity creates ground, boxes, walkers and cars and lets them settle, and each
// benchmark starts from its own fresh city. In the full frame the walkers query and move first,
// then the wheel inputs are set, and the tick that follows steps the physics with them.
constexpr float kDt = 0.02f;

// dirs[i] is the heading of walkers[i], so the two must grow together. The component pointers are
// borrowed, not owned.
struct ComponentCity {
  std::unique_ptr<World> world;
  std::vector<CharacterController*> walkers;
  std::vector<Vec3> dirs;
  std::vector<std::vector<WheelCollider*>> cars;
  std::mt19937 rng{99};
};

std::unique_ptr<ComponentCity> MakeComponentCity(int walkers, int cars) {
  logsink::SetStderr(false);
  auto c = std::make_unique<ComponentCity>();
  c->world = std::make_unique<World>();
  physics::Install(*c->world);
  // For comparisons: every sweep through Bullet's general convex cast, as before the closed forms.
  if (std::getenv("VZ_GENERAL_CASTS")) PhysicsSystem::Current()->scene().SetClosedFormSweeps(false);
  CityLayout city = MakeCity(walkers, cars);
  GameObject* ground = GameObject::Create("Ground");
  // The slab is 1 m thick and centred at -0.5, which puts its top at y = 0. In x it spans -150 to
  // 1050, around building centres from 0 to 936.
  ground->transform()->SetPosition(Vec3(450, -0.5f, 300));
  ground->AddComponent<BoxCollider>()->size = Vec3(1200, 1, 900);
  for (const CityBox& b : city.boxes) {
    GameObject* go = GameObject::Create("Building");
    go->transform()->SetPosition(b.centre);
    go->transform()->SetRotation(glm::angleAxis(glm::radians(b.yawDegrees), Vec3(0, 1, 0)));
    // The city stores half extents and the collider takes full edge lengths: a half width of 6
    // becomes a size of 12.
    go->AddComponent<BoxCollider>()->size = b.half * 2.0f;
  }
  for (size_t i = 0; i < city.walkers.size(); ++i) {
    GameObject* go = GameObject::Create("Walker");
    go->transform()->SetPosition(city.walkers[i]);
    auto* cc = go->AddComponent<CharacterController>();
    cc->center = Vec3(0, 1, 0);
    c->walkers.push_back(cc);
    c->dirs.push_back(city.walkerDirs[i]);
  }
  for (const Vec3& p : city.cars) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(p);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = Vec3(0, -0.3f, 0);
    car->AddComponent<BoxCollider>()->size = Vec3(1.8f, 0.6f, 4.0f);
    std::vector<WheelCollider*> wheels;
    // This nesting makes wheels 0 and 2 the front pair at z = +1.3, which the steering in the
    // frame benchmark relies on.
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {1.3f, -1.3f}) {
        GameObject* w = GameObject::Create("Wheel", car->transform());
        w->transform()->SetLocalPosition(Vec3(x, -0.3f, z));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wheels.push_back(wc);
      }
    }
    c->cars.push_back(wheels);
  }
  // Thirty ticks of 0.02 s give 0.6 s of settling, kept out of the timings.
  for (int i = 0; i < 30; ++i) {
    for (CharacterController* w : c->walkers) w->Move(Vec3(0, -0.1f, 0));
    c->world->Tick(kDt);
  }
  return c;
}

void BM_ComponentCityFrame(benchmark::State& state) {
  auto c = MakeComponentCity(200, 50);
  std::vector<Collider*> near;
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < c->walkers.size(); ++i) {
      CharacterController* w = c->walkers[i];
      Physics::OverlapSphereNonAlloc(w->transform()->position() + Vec3(0, 1, 0), 15.0f, near);
      benchmark::DoNotOptimize(near.data());
      // At 5 m/s a frame covers 0.1 m; the constant 0.05 m downward part keeps pressing the walker
      // to the ground without tracking a fall speed.
      uint32_t flags = w->Move(c->dirs[i] * (5.0f * kDt) + Vec3(0, -0.05f, 0));
      if ((flags & vz::CollisionFlags::Sides) || (c->rng() % 200) == 0) {
        float yaw = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(c->rng);
        c->dirs[i] = Vec3(std::sin(yaw), 0, std::cos(yaw));
      }
    }
    for (size_t i = 0; i < c->cars.size(); ++i) {
      // Adding i shifts the phase, so the cars do not all steer alike; one swing takes about 126
      // frames.
      float steer = 8.0f * std::sin(float(frame) * 0.05f + float(i));
      for (size_t k = 0; k < c->cars[i].size(); ++k) {
        c->cars[i][k]->motorTorque = 350.0f;
        if (k == 0 || k == 2) c->cars[i][k]->steerAngle = steer;
      }
    }
    c->world->Tick(kDt);  // one fixed step: sync, step, write-back, callbacks
    ++frame;
  }
  state.counters["records"] = PhysicsSystem::Current()->recordCount();
}
BENCHMARK(BM_ComponentCityFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly();

// Only the world's frame with its fixed step, nobody moving by hand: what the body sync costs.
void BM_ComponentCityIdleStep(benchmark::State& state) {
  auto c = MakeComponentCity(200, 50);
  // No new moves or wheel inputs are given here, so the walkers stay where settling left them.
  for (auto _ : state) c->world->Tick(kDt);
}
BENCHMARK(BM_ComponentCityIdleStep)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
}  // namespace vz::phys::bench
