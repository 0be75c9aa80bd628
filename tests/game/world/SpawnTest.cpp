// Hero placement and spawn markers: the spawn point a teleporter names places the next scene's hero, an
// unknown name keeps it where it is, a scene without a hero gets one, and the markers hide in play.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/world/SpawnPlayerC.h"
#include "game/world/Spawner.h"
#include "game/world/TeleporterC.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

class SpawnTest : public HeroFixture {
 protected:
  vz::GameObject* Spawn(const std::string& name, vz::Vec3 at, float yaw) {
    vz::GameObject* p = Make(name, at);
    p->transform()->SetRotation(vz::QuatFromEuler({0, yaw, 0}));
    return p;
  }
  SpawnPlayerC* Placer() {
    vz::GameObject* go = Make("PlayerSpawner", {5, 0, 5});
    go->SetActive(false);
    auto* s = go->AddComponent<SpawnPlayerC>();
    waking.push_back(go);
    return s;
  }
};

TEST_F(SpawnTest, TheHeroStandsAtTheSpawnPointItsStatusNamesOrStaysWhereItIs) {
  struct Case {
    std::string name;
    vz::Vec3 expect;
  } cases[] = {{"PlayerSpawn2", {40, 0, -12}}, {"Nowhere", {1, 0, 2}}, {"", {1, 0, 2}}};
  BuildMission({{"Thug", 1}});
  Spawn("PlayerSpawn2", {40, 0, -12}, 90);
  for (const Case& c : cases) {
    hero->transform()->SetPosition({1, 0, 2});
    hero->transform()->SetRotation(vz::Quat(1, 0, 0, 0));
    heroStatus->spawnPointName = c.name;
    Placer();
    Frames(1);
    ExpectNear(hero->transform()->position(), c.expect, 0.01f);
    if (c.name == "PlayerSpawn2") {
      EXPECT_NEAR(vz::EulerFromQuat(hero->transform()->rotation()).y, 90.0f, 0.5f);
    }
    if (c.name == "Nowhere") {
      EXPECT_TRUE(Logged("no spawn point \"Nowhere\""));
    }
  }
}

TEST_F(SpawnTest, ATeleportersSpawnPointPlacesTheHeroOfTheNextScene) {
  BuildMission({{"Thug", 1}});
  vz::GameObject* gate = Make("Gate");
  auto* tp = gate->AddComponent<TeleporterC>();
  tp->teleportToMap = "MainScene";
  tp->spawnPointName = "PlayerSpawn1";
  tp->Entered(hero);
  EXPECT_EQ(SpawnPlayerC::pendingSpawnPoint, "PlayerSpawn1");
  // The teleporter's scene load happens at the end of this frame and takes the old scene away.
  Frames(1);
  EXPECT_EQ(SpawnPlayerC::pendingSpawnPoint, "PlayerSpawn1") << "the name outlives the scene change";
  // The next scene: a new hero object whose status names nothing yet.
  vz::GameObject* next = Make("Hero", {0, 0, 0});
  next->tag = "Player";
  next->AddComponent<StatusC>();
  Spawn("PlayerSpawn1", {-20, 0, 30}, 180);
  Placer();
  Frames(1);
  ExpectNear(next->transform()->position(), {-20, 0, 30});
  EXPECT_EQ(SpawnPlayerC::pendingSpawnPoint, "") << "taken once";
}

TEST_F(SpawnTest, WithoutAHeroOneIsCreatedAndTheEnemiesGoForIt) {
  vz::GameObject* heroTemplate = Template("HeroCopy");
  heroTemplate->tag = "Player";
  heroTemplate->AddComponent<StatusC>();
  vz::GameObject* thug = Enemy("Thug", {30, 0, 0});
  vz::GameObject* cam = Make("MainCamera");
  cam->tag = "MainCamera";
  SpawnPlayerC* s = Placer();
  s->player = heroTemplate;
  Frames(1);
  auto heroes = vz::GameObject::FindGameObjectsWithTag("Player");
  ASSERT_EQ(heroes.size(), 1u);
  ExpectNear(heroes[0]->transform()->position(), {5, 0, 5});
  EXPECT_EQ(thug->GetComponent<AIsetC>()->followTarget.get(), heroes[0]->transform());
  EXPECT_EQ(s->mainCam.get(), cam->transform());
}

TEST_F(SpawnTest, WithoutAHeroOrATemplateItLogsAndCreatesNothing) {
  Placer();
  Frames(1);
  EXPECT_TRUE(vz::GameObject::FindGameObjectsWithTag("Player").empty());
  EXPECT_TRUE(Logged("no hero template"));
}

TEST_F(SpawnTest, ASpawnMarkerHidesItsLookInPlay) {
  vz::GameObject* marker = Make("PlayerSpawn1");
  auto* mesh = marker->AddComponent<vz::MeshRenderer>();
  marker->AddComponent<Spawner>();
  Frames(1);
  EXPECT_FALSE(mesh->enabled());
  EXPECT_TRUE(marker->activeSelf()) << "the point itself stays, to be found by name";
}

}  // namespace
}  // namespace hero_test
