// The mission controller's per-frame step and the HUD's target icons, with 10 targets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/missions/CLProgress.h"
#include "game/missions/QuestManager.h"
#include "game/missions/Quests.h"

namespace {

constexpr int kTargets = 10;

// A running mission with 10 targets and one HUD icon each; counts are large so it never ends.
struct Mission {
  vz::World world;
  QuestManager* qm = nullptr;
  std::vector<std::string> names;

  Mission() {
    vz::logsink::SetStderr(false);
    vz::PrefStore::OpenInMemory();
    vz::GameObject* gm = vz::GameObject::Create("GameManager");
    gm->SetActive(false);
    auto* quests = gm->AddComponent<Quests>();
    gm->AddComponent<CLProgress>();
    qm = gm->AddComponent<QuestManager>();
    AllQuests q;
    q.statement = "Benchmark";
    vz::GameObject* hud = vz::GameObject::Create("HudCanvas");
    qm->hudCanvas = hud->AddComponent<vz::ui::Canvas>();
    vz::GameObject* panel = vz::GameObject::Create("TargetPanel", hud->transform());
    panel->AddComponent<vz::ui::RectTransform>();
    qm->panel = panel;
    for (int i = 0; i < kTargets; ++i) {
      names.push_back("Enemy" + std::to_string(i));
      q.targets.push_back(Kill{names.back(), names.back(), 1 << 30});
      vz::GameObject* icon = vz::GameObject::Create(names.back(), panel->transform());
      icon->AddComponent<vz::ui::RectTransform>();
      vz::GameObject* count = vz::GameObject::Create("Count", icon->transform());
      count->AddComponent<vz::ui::RectTransform>();
      count->AddComponent<vz::ui::Text>();
      qm->animals.push_back(icon);
    }
    quests->allQuests.push_back(q);
    vz::PrefStore::SetInt("Quest", 0);
    gm->SetActive(true);
    world.Tick(1.0f / 60);
  }
  ~Mission() { vz::PrefStore::Close(); }
};

// The controller's own step plus one kill counted onto its HUD icon, every frame.
void BM_ControllerStepWithKill(benchmark::State& state) {
  Mission m;
  int i = 0;
  for (auto _ : state) {
    m.qm->Update();
    m.qm->targetKilled(m.names[size_t(i++ % kTargets)]);
    benchmark::DoNotOptimize(m.qm->counter);
  }
}
BENCHMARK(BM_ControllerStepWithKill);

// A whole frame of the world holding the mission: input, every component's update, sequences.
void BM_WorldFrameWithMission(benchmark::State& state) {
  Mission m;
  int i = 0;
  for (auto _ : state) {
    vz::Input::BeginFrame(1.0f / 60);
    m.qm->targetKilled(m.names[size_t(i++ % kTargets)]);
    m.world.Tick(1.0f / 60);
  }
}
BENCHMARK(BM_WorldFrameWithMission);

// The gameplay scene as the game loads it, its interface laid out and recorded every frame: the
// controller's step, the HUD's components and the interface system's layout of every canvas, 10 targets.
void BM_MainSceneFrameWithHud(benchmark::State& state) {
  vz::logsink::SetStderr(false);
  vz::PrefStore::OpenInMemory();
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
  vz::PrefStore::SetInt("Quest", 0);
  vz::PrefStore::SetInt("Tutorial", 0);  // the mission itself, not the first play's tutorial
  {
    vz::World world;
    vz::content::Install(world);
    vz::ui::Install(world);  // its system lays out and records every canvas each frame
    if (!world.LoadSceneNow("MainScene")) {
      state.SkipWithError("MainScene did not load");
      return;
    }
    auto* qm = vz::FindObjectOfType<QuestManager>();
    auto* quests = qm ? qm->GetComponent<Quests>() : nullptr;
    if (!quests) {
      state.SkipWithError("no mission controller in MainScene");
      return;
    }
    const char* names[kTargets] = {"Thug",     "DrugDealer", "Mafia", "CorruptCop", "MafiaBoss",
                                   "MafiaCar", "RobbersCar", "Meat",  "Thug",       "Mafia"};
    AllQuests q;
    for (const char* n : names) q.targets.push_back(Kill{n, n, 1 << 30});
    quests->allQuests[0] = q;
    qm->getQuest(0);
    for (int i = 0; i < 400; ++i) world.Tick(1.0f / 60);  // past the intro
    qm->StartOk();
    int i = 0;
    for (auto _ : state) {
      vz::Input::BeginFrame(1.0f / 60);
      qm->targetKilled(names[i++ % kTargets]);
      world.Tick(1.0f / 60);
    }
  }
  vz::PrefStore::Close();
}
BENCHMARK(BM_MainSceneFrameWithHud);

}  // namespace
