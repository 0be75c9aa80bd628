// A fresh app start for the HUD and objective components: a world at a fixed frame time, an empty
// store, recorded scene requests, and a small game-manager object when a test needs the controller.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clients/Clients.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/missions/CLProgress.h"
#include "game/missions/QuestManager.h"
#include "game/missions/Quests.h"

namespace hud_test {

// Stands in for the hero input component: the fields and the operation the HUD reaches by name.
class FakeHeroInput : public vz::Component {
 public:
  bool tutorial = false;
  int tutorialprogress = 0;
  bool eats = false;
  int sleeps = 0;
  void Sleep() { ++sleeps; }
};

// Stands in for the kit's companion AI.
class FakeCompanion : public vz::Component {
 public:
  bool allowFollowing = false;
};

class HudFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<vz::World> world;
  std::vector<std::string> loads;  // scenes the code asked for, in order

  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    vz::platform::ResetForTests();
    vz::clients::ResetForTests();
    vz::PrefStore::OpenInMemory();
    vz::Input::Reset();
    NewWorld();
  }
  void TearDown() override {
    world.reset();
    vz::clients::ResetForTests();
    vz::PrefStore::Close();
  }
  // A new visit of a scene: a fresh world over the same store.
  void NewWorld() {
    world.reset();
    world = std::make_unique<vz::World>();
    world->SetSceneBuilder([this](vz::World&, const std::string& name) {
      loads.push_back(name);
      return true;
    });
    vz::Time::timeScale = 1.0f;
  }

  vz::GameObject* Make(const std::string& name, vz::GameObject* parent = nullptr, bool active = true) {
    vz::GameObject* go = vz::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->SetActive(active);
    return go;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }

  // A game-manager object (inactive until Begin) with a controller, one mission per entry of
  // `missions` (target names and counts), a hero with its guidance arrow, and the panels the
  // controller shows on the way to play.
  struct Mission {
    std::vector<std::pair<std::string, int>> targets;
  };
  vz::GameObject* manager = nullptr;
  QuestManager* qm = nullptr;
  Quests* quests = nullptr;
  vz::GameObject* hero = nullptr;
  vz::GameObject* heroArrow = nullptr;

  void BuildManager(const std::vector<Mission>& missions) {
    manager = vz::GameObject::Create("GameManager");
    manager->SetActive(false);
    quests = manager->AddComponent<Quests>();
    manager->AddComponent<CLProgress>();
    qm = manager->AddComponent<QuestManager>();
    for (size_t n = 0; n < missions.size(); ++n) {
      AllQuests q;
      q.statement = "Statement " + std::to_string(n);
      for (const auto& [name, amount] : missions[n].targets) q.targets.push_back(Kill{name, name, amount});
      quests->allQuests.push_back(q);
    }
    hero = Make("Hero");
    hero->tag = "Player";
    heroArrow = Make("HeroArrow", hero);
    qm->players = {hero};
    qm->playerList = {hero};
    qm->arrow = {heroArrow};
    qm->TargetPoint = Make("TargetPoint");
    Make("Area", qm->TargetPoint.get());
    qm->infoBox = Make("InfoBox", nullptr, false);
    qm->infoBoxOk = Make("InfoBoxOk", qm->infoBox.get());
  }
  void Begin() {
    manager->SetActive(true);
    Frames(1);
  }
};

}  // namespace hud_test
