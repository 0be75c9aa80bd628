// A fresh app start with a small gameplay scene built in code: the game-manager object, panels and icons.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clients/Analytics.h"
#include "engine/clients/Clients.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/missions/CLProgress.h"
#include "game/missions/QuestManager.h"
#include "game/missions/Quests.h"

namespace missions_test {

// Gives the mission tests a controller with the objects it refers to, without loading a real
// scene. SetUp resets the global services and makes a world, Build() creates the objects and wires
// them into the controller, and Begin() activates the manager and runs one frame. Tests put their
// stored values in place before Begin(), then advance time with Frames() or Seconds(). A mission
// is described as a list of target names and amounts.
struct TargetSpec {
  std::string target;
  int amount;
};

// Members are rebuilt for each test, but the store, log, input, clients and time scale are global,
// which is why SetUp resets them by hand.
class MissionFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<vz::World> world;
  // This and the raw pointers below do not own their objects and must not be used after TearDown
  // has dropped the world.
  vz::GameObject* manager = nullptr;
  QuestManager* qm = nullptr;
  Quests* quests = nullptr;
  vz::GameObject* hero = nullptr;
  vz::GameObject* iconPanel = nullptr;
  std::vector<vz::GameObject*> icons;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    vz::platform::ResetForTests();
    vz::clients::ResetForTests();
    vz::PrefStore::OpenInMemory();
    vz::Input::Reset();
    world = std::make_unique<vz::World>();
    // Answers a scene request with success and builds nothing, so code that loads a scene can run
    // on here.
    world->SetSceneBuilder([](vz::World&, const std::string&) { return true; });
    // The time scale is static, so a test that ended while paused would otherwise stop time for
    // the next one.
    vz::Time::timeScale = 1.0f;
  }
  void TearDown() override {
    // The world goes first, while the clients and the store that its components may use are still
    // there.
    world.reset();
    vz::clients::ResetForTests();
    vz::PrefStore::Close();
  }

  vz::GameObject* Make(const std::string& name, vz::GameObject* parent = nullptr, bool active = true) {
    vz::GameObject* go = vz::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->SetActive(active);
    return go;
  }
  vz::GameObject* Panel(const std::string& name) { return Make(name, nullptr, false); }

  // The game-manager object with one mission per entry of `missions`, icons named by `iconNames`.
  // Nothing is started until Begin().
  void Build(const std::vector<std::vector<TargetSpec>>& missions, const std::vector<std::string>& iconNames) {
    manager = vz::GameObject::Create("GameManager");
    // Kept inactive while components are added and fields filled, so that they do not start half
    // wired.
    manager->SetActive(false);
    quests = manager->AddComponent<Quests>();
    manager->AddComponent<CLProgress>();
    qm = manager->AddComponent<QuestManager>();
    int n = 0;
    for (const auto& m : missions) {
      AllQuests q;
      q.name = "Mission " + std::to_string(n);
      // The increment belongs here, after the name has used the same number: the first mission is
      // Mission 0 with Statement 0.
      q.statement = "Statement " + std::to_string(n++);
      for (const auto& t : m) q.targets.push_back(Kill{t.target, t.target, t.amount});
      quests->allQuests.push_back(q);
    }
    hero = Make("Hero");
    hero->tag = "Player";
    qm->players = {hero};
    qm->playerList = {hero};
    qm->arrow = {Make("HeroArrow", hero)};
    qm->TargetPoint = Make("TargetPoint");
    Make("Area", qm->TargetPoint.get());
    for (int i = 0; i < 10; ++i) {
      auto* start = Make("Start" + std::to_string(i));
      // Starts lie along x and goals along z, 10 apart, so a position tells which one was used:
      // Start3 is at (30, 0, 0), Goal3 at (0, 0, 30). Only the two at index 0 coincide.
      start->transform()->SetPosition({float(i) * 10, 0, 0});
      qm->zonePositions.push_back(start->transform());
      auto* goal = Make("Goal" + std::to_string(i));
      goal->transform()->SetPosition({0, 0, float(i) * 10});
      qm->points.push_back(goal->transform());
    }
    // The zones are ten separate fields; a table of their addresses lets one loop fill them, with
    // index 0 getting Zone1.
    vz::Ref<vz::GameObject>* zones[] = {&qm->zone1enemies, &qm->zone2enemies, &qm->zone3enemies, &qm->zone4enemies,
                                        &qm->zone5enemies, &qm->zone6enemies, &qm->zone7enemies, &qm->zone8enemies,
                                        &qm->zone9enemies, &qm->zone10enemies};
    for (int z = 0; z < 10; ++z) *zones[z] = Make("Zone" + std::to_string(z + 1));
    qm->freeQuestenemies = Make("FreeZone");
    qm->infoBox = Panel("InfoBox");
    qm->infoBoxOk = Make("InfoBoxOk", qm->infoBox.get());
    qm->infoBoxText = Make("Statement", qm->infoBox.get())->AddComponent<vz::ui::Text>();
    qm->successBox = Panel("SuccessBox");
    qm->rateBox = Panel("RateBox");
    qm->gameOver = Panel("GameOver");
    qm->reviveButton = Make("Revive", qm->gameOver.get());
    qm->pauseWindow = Panel("PauseWindow");
    qm->questInfoPanel = Panel("QuestInfo");
    qm->questInfoText = Make("Text", qm->questInfoPanel.get())->AddComponent<vz::ui::Text>();
    qm->skipPopUp = Panel("SkipPopUp");
    qm->noVideoPopUp = Panel("NoVideo");
    qm->OkPanell = Panel("OkPanell");
    auto* banner = Make("GameOverPanel");
    qm->gameOverPanel = banner;
    Make("BannerText", banner)->AddComponent<vz::ui::Text>();
    auto* hud = Make("HudCanvas");
    qm->hudCanvas = hud->AddComponent<vz::ui::Canvas>();
    qm->otherBtnCanvas = Make("OtherButtons")->AddComponent<vz::ui::Canvas>();
    qm->canvas = Make("Controls")->AddComponent<vz::ui::Canvas>();
    qm->Eat = Panel("Eat");
    qm->EatBAR = Make("EatBar")->AddComponent<vz::ui::Image>();
    iconPanel = Make("TargetPanel", hud);
    qm->panel = iconPanel;
    for (const auto& name : iconNames) {
      // An icon starts hidden and carries the name of its target, by which the controller matches
      // the two.
      auto* icon = Make(name, iconPanel, false);
      // Height 0 is none of the slot heights, and x is set to a value that the stacking must leave
      // alone.
      icon->transform()->SetLocalPosition({-40, 0, 0});
      Make("Count", icon)->AddComponent<vz::ui::Text>();
      icons.push_back(icon);
      // Both lists grow together, so icons[i] in a test is the controller's animals[i].
      qm->animals.push_back(icon);
    }
  }

  // Starts the scene as a fresh load would.
  void Begin() {
    manager->SetActive(true);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Input has to open its frame before the tick that reads it.
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  // Seconds of real time, one fixed frame after another.
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }

  // Passes true so that the text is also found under an icon that is still hidden.
  std::string IconText(size_t i) const { return icons[i]->GetComponentInChildren<vz::ui::Text>(true)->text; }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : vz::analytics::Client::RecordedThisRun()) out.push_back(e.name);
    return out;
  }
};

}  // namespace missions_test
