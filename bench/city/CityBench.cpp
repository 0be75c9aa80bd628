// The district: how long the gameplay scene takes to load (the city is most of it), and what the
// hero-world parts cost in a frame (follow camera with its collision sweep, drag, orbit, minimap and
// markers) once the scene runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/Engine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/FollowCameraC.h"
#include "engine/prefs/PrefStore.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Prepare() {
  vz::logsink::SetStderr(false);
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
}

// From an empty world to the scene ready for its first frame: parse, build, references, wake-up,
// and the physics bodies of every building, kerb and zone.
void BM_LoadMainScene(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    vz::PrefStore::OpenInMemory();
    auto world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    auto t0 = std::chrono::steady_clock::now();
    bool ok = world->LoadSceneNow("MainScene");
    vz::Input::BeginFrame(kDt);
    world->Tick(kDt);  // the first frame builds the bodies
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!ok) state.SkipWithError("MainScene did not load");
    state.PauseTiming();
    world.reset();
    vz::PrefStore::Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadMainScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame's follow-camera work in the district: the rig follows a hero walking down a street and
// sweeps its collision ball back towards the camera each frame; with argument 1 it also looks for props
// in the way to fade (five rays and a ball at the camera), with 0 it does not.
void BM_FollowCameraInTheCity(benchmark::State& state) {
  Prepare();
  vz::PrefStore::OpenInMemory();
  auto world = std::make_unique<vz::World>();
  vz::app::InstallEngine(*world, nullptr);
  world->LoadSceneNow("MainScene");
  vz::FollowCameraC* rig = vz::FindObjectOfType<vz::FollowCameraC>();
  if (!rig || !rig->target) {
    state.SkipWithError("no camera rig in MainScene");
    return;
  }
  if (state.range(0) == 0) rig->seeThroughLayers = rig->leafyLayers = {};
  for (int i = 0; i < 5; ++i) world->Tick(kDt);
  vz::Transform* hero = rig->target.get();
  float z = -20;
  for (auto _ : state) {
    z += 0.05f;
    if (z > 40) z = -20;
    hero->SetPosition({0.5f, 0, z});
    rig->LateUpdate();
  }
  world.reset();
  vz::PrefStore::Close();
}
BENCHMARK(BM_FollowCameraInTheCity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
