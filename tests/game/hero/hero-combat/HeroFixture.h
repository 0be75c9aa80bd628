// A fresh app start with a small fight built in code: a game manager running mission 0, a hero, enemies.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clients/Analytics.h"
#include "engine/clients/Clients.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/hero/AIsetC.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/BulletStatusC.h"
#include "game/hero/StatusC.h"
#include "game/missions/QuestManager.h"
#include "game/missions/Quests.h"

namespace hero_test {

class HeroFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<vz::World> world;
  vz::GameObject* manager = nullptr;
  QuestManager* qm = nullptr;
  vz::GameObject* hero = nullptr;
  StatusC* heroStatus = nullptr;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    vz::platform::ResetForTests();
    vz::clients::ResetForTests();
    vz::PrefStore::OpenInMemory();
    vz::Input::Reset();
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
    world = std::make_unique<vz::World>();
    world->SetSceneBuilder([](vz::World&, const std::string&) { return true; });
    vz::physics::Install(*world);
    // A street to stand on: its top is y = 0.
    vz::GameObject* ground = Make("Ground", {0, -0.5f, 0});
    ground->layer = vz::Layers::NameToLayer("Ground");
    ground->AddComponent<vz::BoxCollider>()->size = {600, 1, 600};
  }
  // A character's capsule, feet at its object's position (the capsule rests a skin width above the street).
  static vz::CharacterController* Capsule(vz::GameObject* go) {
    auto* cc = go->AddComponent<vz::CharacterController>();
    cc->radius = 0.35f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f + cc->skinWidth, 0};
    return cc;
  }
  void TearDown() override {
    world.reset();
    vz::clients::ResetForTests();
    vz::PrefStore::Close();
  }

  vz::GameObject* Make(const std::string& name, vz::Vec3 at = {0, 0, 0}, vz::GameObject* parent = nullptr) {
    vz::GameObject* go = vz::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetPosition(at);
    return go;
  }
  vz::GameObject* Template(const std::string& name) { return world->CreateTemplate(name); }

  // The mission controller running mission 0 with these targets (name, count), the hero on the field.
  void BuildMission(const std::vector<std::pair<std::string, int>>& targets) {
    manager = vz::GameObject::Create("GameManager");
    manager->SetActive(false);
    auto* quests = manager->AddComponent<Quests>();
    qm = manager->AddComponent<QuestManager>();
    AllQuests q;
    q.statement = "Beat them";
    for (const auto& [name, n] : targets) q.targets.push_back(Kill{name, name, n});
    quests->allQuests.push_back(q);
    qm->gameOver = Make("GameOver");
    qm->gameOver->SetActive(false);
    qm->Eat = Make("Eat");
    qm->Eat->SetActive(false);
    qm->EatBAR = Make("EatBar")->AddComponent<vz::ui::Image>();
    qm->hudCanvas = Make("Hud")->AddComponent<vz::ui::Canvas>();
    qm->otherBtnCanvas = Make("Buttons")->AddComponent<vz::ui::Canvas>();
    hero = Make("Hero");
    hero->tag = "Player";
    hero->layer = vz::Layers::NameToLayer("Player");
    Capsule(hero);
    heroStatus = hero->AddComponent<StatusC>();
    heroStatus->player = Make("HeroBody", {0, 0, 0}, hero);
    qm->players = {hero};
    qm->playerList = {hero};
    manager->SetActive(true);
    Frames(1);
    hero->tag = "Player";  // the intro calls the hero "Nothing" until the briefing is confirmed
  }

  // A street enemy with status and AI, not yet woken by a frame.
  vz::GameObject* Enemy(const std::string& name, vz::Vec3 at, int health = 100) {
    vz::GameObject* e = Make(name, at);
    e->tag = "Enemy";
    e->layer = vz::Layers::NameToLayer("Enemy");
    Capsule(e);
    auto* st = e->AddComponent<StatusC>();
    st->maxHealth = st->health = health;
    e->AddComponent<AIsetC>();
    return e;
  }

  // Objects to wake on the next frame: like content, their components are set up before they wake.
  std::vector<vz::GameObject*> waking;
  void Frames(int n) {
    for (vz::GameObject* go : waking) go->SetActive(true);
    waking.clear();
    for (int i = 0; i < n; ++i) {
      vz::Input::BeginFrame(kDt);
      world->Tick(kDt);
    }
  }
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }

  static void ExpectNear(const vz::Vec3& a, const vz::Vec3& b, float tolerance = 0.01f) {
    EXPECT_LE(vz::Distance(a, b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
  }
  int Count(const std::string& name) const { return int(world->FindAllNamed(name).size()); }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : vz::analytics::Client::RecordedThisRun()) n += e.name == name;
    return n;
  }
};

}  // namespace hero_test
