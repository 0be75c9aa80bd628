// The front end's figures: the main menu from an empty world to its first frame, the loading scene to
// the gameplay scene's first frame, and one main-menu frame (interface, showcase, carousel) on the CPU.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Type.h"
#include "game/frontend/LogoPresetation.h"
#include "game/frontend/loadinBarMainMenu.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Prepare() {
  vz::logsink::SetStderr(false);
  vz::audio::AudioDevice::ConfigureShared({.silent = true});
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
}

void Frame(vz::World& w) {
  vz::Input::BeginFrame(kDt);
  w.Tick(kDt);
}

// A fresh install's first entry: parse, build, wake, and the first frame with the privacy panel up.
void BM_MainMenuToFirstFrame(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    vz::PrefStore::OpenInMemory();
    auto world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    auto t0 = std::chrono::steady_clock::now();
    bool ok = world->LoadSceneNow("MainMenu");
    Frame(*world);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!ok) state.SkipWithError("MainMenu did not load");
    state.PauseTiming();
    world.reset();
    vz::PrefStore::Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainMenuToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The loading scene loaded (as the level select does), its background load of the gameplay scene, and
// the gameplay scene's first frame.
void BM_LoadingToFirstMissionFrame(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    vz::PrefStore::OpenInMemory();
    vz::PrefStore::SetInt("Tutorial", 0);
    auto world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    auto t0 = std::chrono::steady_clock::now();
    world->LoadSceneNow("Loading");
    int frames = 0;
    while (world->activeSceneName() != "MainScene" && frames < 600) {
      Frame(*world);
      ++frames;
    }
    Frame(*world);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.counters["frames"] = frames;
    if (world->activeSceneName() != "MainScene") state.SkipWithError("MainScene never came");
    state.PauseTiming();
    world.reset();
    vz::PrefStore::Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadingToFirstMissionFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the main menu once it shows: interface layout and draw list, the showcase's orbit and
// gadget steps, the carousel's hero animated on its stage, the coin and cool-down refresh.
void BM_MainMenuFrame(benchmark::State& state) {
  Prepare();
  vz::PrefStore::OpenInMemory();
  vz::PrefStore::SetInt("PrivacyPolicy", 1);
  auto world = std::make_unique<vz::World>();
  vz::app::InstallEngine(*world, nullptr);
  LogoPresetation::firstLaunch = false;
  loadinBarMainMenu::isShow = true;
  world->LoadSceneNow("MainMenu");
  for (int i = 0; i < 120; ++i) Frame(*world);
  for (auto _ : state) Frame(*world);
  world.reset();
  vz::PrefStore::Close();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
