// Creatures and spawners: what scares a creature and how far it runs, a cornered creature against a
// wall, the enemy pointer going off and on, respawns clear of buildings and the hero, area groups, the
// summoned pet, and bad content logged with nothing spawned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Engine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Resources.h"
#include "engine/kits/AIfriendC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/AreaSpawner.h"
#include "game/enemies/RespawnMonsterC.h"
#include "game/enemies/SpawnPetC.h"
#include "game/enemies/WeakAI.h"
#include "game/enemies/lookAtEnemy.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

float Heading(vz::Transform* t) {
  vz::Vec3 f = t->forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class CreaturesTest : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    BuildMission({{"Thug", 3}});
    qm->state = MissionState::Playing;
  }
  // A creature facing +Z at `at`, running straight ahead of its (turned) self for `run` seconds.
  WeakAI* Creature(vz::Vec3 at, int health = 20) {
    vz::GameObject* c = Make("Dog", at);
    c->layer = vz::Layers::NameToLayer("Ally");
    auto* cc = c->AddComponent<vz::CharacterController>();
    cc->radius = 0.3f;
    cc->height = 0.7f;
    cc->center = {0, 0.35f + cc->skinWidth, 0};
    auto* st = c->AddComponent<StatusC>();
    st->maxHealth = 20;
    st->health = health;
    auto* ai = c->AddComponent<WeakAI>();
    ai->runDirection = {0, 0, 1};
    ai->turnDelay = 2;
    return ai;
  }
  void PlaceHero(vz::Vec3 at) { hero->transform()->SetPosition(at); }
  vz::GameObject* Point(const std::string& name, vz::Vec3 at) {
    vz::GameObject* p = Make(name, at);
    p->tag = "SpawnPoint";
    return p;
  }
  // A beaten thug's body that brings a new thug back.
  RespawnMonsterC* Body(vz::GameObject* enemyTemplate, float delay = 1) {
    vz::GameObject* b = Make("ThugBody(Clone)");
    b->SetActive(false);
    auto* r = b->AddComponent<RespawnMonsterC>();
    r->enemy = enemyTemplate;
    r->delay = delay;
    waking.push_back(b);
    return r;
  }
  vz::GameObject* ThugTemplate() {
    vz::GameObject* t = Template("Thug");
    t->tag = "Enemy";
    t->layer = vz::Layers::NameToLayer("Enemy");
    auto* st = t->AddComponent<StatusC>();
    st->maxHealth = st->health = 50;
    return t;
  }
};

// ---- WeakAI ----

TEST_F(CreaturesTest, ACreatureMindsTheHeroNearAndOnItsLevelAndAnythingFarOnceHurt) {
  struct Case {
    vz::Vec3 hero;
    bool hurt;
    bool runs;
  } cases[] = {{{14, 0, 0}, false, true},    {{16, 0, 0}, false, false}, {{10, 5, 0}, false, false},
               {{10, 3.5f, 0}, false, true}, {{110, 0, 0}, true, true},  {{119, 0, 0}, true, false}};
  for (const Case& c : cases) {
    PlaceHero(c.hero);
    WeakAI* ai = Creature({0, 0, 0}, c.hurt ? 19 : 20);
    Frames(2);
    EXPECT_EQ(ai->RunningInRange, c.runs) << "hero at " << c.hero.x << ", " << c.hero.y << (c.hurt ? " hurt" : "");
    vz::DestroyImmediate(ai->gameObject());
  }
}

TEST_F(CreaturesTest, ARunGoesAwayFromWhatScaredItForItsTimeThenTheCreatureSettlesFacingIt) {
  PlaceHero({0, 0, -10});
  WeakAI* ai = Creature({0, 0, 0});
  Frames(2);
  ASSERT_TRUE(ai->RunningInRange);
  Seconds(1.0);
  vz::Vec3 mid = ai->transform()->position();
  EXPECT_GT(mid.z, 2.5f) << "running away from the hero behind it, at its speed";
  Seconds(1.2);
  EXPECT_FALSE(ai->RunningInRange);
  EXPECT_EQ(ai->followState, AIState::Idle);
  float z = ai->transform()->position().z;
  EXPECT_NEAR(z, 8.0f, 1.0f) << "two seconds at 4 m/s";
  EXPECT_NEAR(std::fabs(Heading(ai->transform())), 180.0f, 1.0f) << "turned back round, looking at the hero";
  PlaceHero({0, 0, -40});
  Seconds(1.0);
  EXPECT_NEAR(ai->transform()->position().z, z, 0.01f) << "nothing near: it stands";
}

TEST_F(CreaturesTest, TwoScaresInOneFrameStartTwoRunsAndTheModelTurnsBackTwice) {
  PlaceHero({0, 0, -6});
  vz::GameObject* thug = Enemy("Thug", {1, 0, -6});
  thug->GetComponent<AIsetC>()->SetEnabled(false);
  WeakAI* ai = Creature({0, 0, 0});
  vz::GameObject* model = Make("Model", {0, 0, 0}, ai->gameObject());
  ai->mainModel = model;
  Frames(2);
  EXPECT_EQ(ai->runs(), 2);
  EXPECT_NEAR(std::fabs(Heading(model->transform())), 0.0f, 1.0f) << "180 twice";
  PlaceHero({0, 0, -200});
  thug->transform()->SetPosition({1, 0, -200});
  Seconds(2.5);
  EXPECT_EQ(ai->runs(), 0);
  EXPECT_NEAR(Heading(model->transform()), 0.0f, 1.0f) << "and back twice";
}

TEST_F(CreaturesTest, ACreatureThatCannotFleeFurtherStopsAtTheWall) {
  // A wall two metres behind the creature, the hero coming at it from the front.
  vz::GameObject* wall = Make("Wall", {0, 2, 3});
  wall->layer = vz::Layers::NameToLayer("Building");
  wall->AddComponent<vz::BoxCollider>()->size = {20, 4, 1};
  PlaceHero({0, 0, -8});
  WeakAI* ai = Creature({0, 0, 0});
  ai->turnDelay = 4;
  Frames(2);
  ASSERT_TRUE(ai->RunningInRange);
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    EXPECT_LT(ai->transform()->position().z + 0.3f, 2.55f) << "inside the wall after " << i << " frames";
  }
  EXPECT_GT(ai->transform()->position().z, 1.8f) << "it got to the wall";
  EXPECT_NEAR(ai->transform()->position().x, 0.0f, 0.05f) << "and pressed on it, not round it";
}

TEST_F(CreaturesTest, AStableCreatureNeverFlinchesAndAnUnstableOneIsKnockedBack) {
  for (bool stable : {true, false}) {
    PlaceHero({0, 0, -60});
    WeakAI* ai = Creature({0, 0, 0}, 10);
    ai->stability = stable;
    ai->detectRange = 1;
    ai->lostSight = 1;
    Frames(1);
    ai->Flinch({0, 0, 1});
    EXPECT_EQ(ai->flinch, !stable);
    Frames(6);
    EXPECT_EQ(ai->transform()->position().z < -0.2f, !stable) << "knocked backwards while flinching";
    vz::DestroyImmediate(ai->gameObject());
  }
}

// ---- lookAtEnemy ----

TEST_F(CreaturesTest, ThePointerFacesTheNearestEnemyGoesOffWithTheLastAndComesBackWithARespawn) {
  PlaceHero({0, 0, 0});
  vz::GameObject* near = Enemy("Thug", {10, 0, 0});
  vz::GameObject* far = Enemy("Thug", {0, 0, 40});
  for (auto* e : {near, far}) e->GetComponent<AIsetC>()->SetEnabled(false);
  vz::GameObject* pointer = Make("Pointer", {0, 2, 0});
  pointer->AddComponent<lookAtEnemy>();
  Frames(1);
  EXPECT_NEAR(Heading(pointer->transform()), 90.0f, 1.0f) << "east, to the near one";
  near->GetComponent<StatusC>()->Death();
  Frames(2);
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_NEAR(Heading(pointer->transform()), 0.0f, 1.0f) << "north, to the one left";
  far->GetComponent<StatusC>()->Death();
  Frames(2);
  EXPECT_FALSE(pointer->activeSelf()) << "no enemy: the pointer switches itself off";
  Frames(10);
  EXPECT_FALSE(pointer->activeSelf()) << "and stays off";
  Point("SpawnPoint1", {-30, 0, 0});
  RespawnMonsterC* r = Body(ThugTemplate());
  r->randomPoint = 0;
  Seconds(1.2);
  ASSERT_TRUE(r->spawned());
  EXPECT_TRUE(pointer->activeSelf()) << "a new enemy: on again";
  Frames(1);
  EXPECT_NEAR(std::fabs(Heading(pointer->transform())), 90.0f, 1.0f) << "west, to the new one";
}

// Two enemies exactly as near: the first in the scene's order wins, whatever order the tag index keeps
// (taking one out of the index puts the last in its place); a nearer one wins outright.
TEST_F(CreaturesTest, OfTwoEnemiesExactlyAsNearThePointerTakesTheFirstInTheScene) {
  PlaceHero({0, 0, 0});
  vz::GameObject* gone = Enemy("Thug", {0, 0, 60});
  vz::GameObject* first = Enemy("Thug", {10, 0, 0});
  vz::GameObject* second = Enemy("Thug", {-10, 0, 0});
  for (auto* e : {gone, first, second}) e->GetComponent<AIsetC>()->SetEnabled(false);
  Frames(1);
  vz::DestroyImmediate(gone);
  EXPECT_EQ(lookAtEnemy::Nearest({0, 2, 0}), first);
  second->transform()->SetPosition({-9.5f, 0, 0});
  EXPECT_EQ(lookAtEnemy::Nearest({0, 2, 0}), second);
  first->GetComponent<StatusC>()->dead = true;
  second->transform()->SetPosition({-10, 0, 0});
  EXPECT_EQ(lookAtEnemy::Nearest({0, 2, 0}), second) << "a beaten one is passed by";
}

// The shipped pointer lies on the street at the hero's feet, below the follow camera, so it is seen as an
// arrow from above and not edge-on as a bar floating over the hero's head.
class ShippedPointerTest : public HeroFixture {};

TEST_F(ShippedPointerTest, ThePointerLiesAtTheHerosFeetWhereTheFollowCameraLooksDownOnIt) {
  vz::PrefStore::SetInt("Tutorial", 0);
  vz::PrefStore::SetInt("FreeMode", 1);
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  Seconds(1);
  vz::GameObject* theHero = world->FindAny("Hero");
  vz::GameObject* pointer = world->FindAny("EnemyPointer");
  vz::GameObject* camera = world->FindAny("MainCamera");
  ASSERT_TRUE(theHero && pointer && camera);
  ASSERT_TRUE(pointer->activeInHierarchy()) << "free roam has gangs to point at";
  EXPECT_EQ(pointer->transform()->parent(), theHero->transform()) << "it goes where the hero goes";
  Seconds(2);  // the camera settles behind the hero
  const vz::Vec3 feet = theHero->transform()->position();
  const float eye = camera->transform()->position().y;
  auto parts = pointer->GetComponentsInChildren<vz::MeshRenderer>();
  ASSERT_FALSE(parts.empty());
  for (vz::MeshRenderer* m : parts) {
    const vz::Vec3 p = m->transform()->position();
    EXPECT_LT(p.y - feet.y, 0.3f) << m->gameObject()->name << ": on the street, not over the head";
    EXPECT_GT(eye - p.y, 1.0f) << m->gameObject()->name << ": the camera looks down on it";
    EXPECT_LT(vz::Distance(vz::Vec3(p.x, 0, p.z), vz::Vec3(feet.x, 0, feet.z)), 1.8f) << m->gameObject()->name;
    EXPECT_GT(vz::Distance(vz::Vec3(p.x, 0, p.z), vz::Vec3(feet.x, 0, feet.z)), 1.0f)
        << m->gameObject()->name << ": beyond the legs, not between them";
  }
  // With the enemy straight ahead the body hides the ground in front of the feet: parts must reach out past
  // both sides of it, where the camera behind still sees them.
  const vz::Vec3 side = pointer->transform()->right();
  int left = 0, right = 0;
  for (vz::MeshRenderer* m : parts) {
    const float across = glm::dot(m->transform()->position() - feet, side);
    left += across < -0.6f;
    right += across > 0.6f;
  }
  EXPECT_GE(left, 2) << "nothing shows left of the body";
  EXPECT_GE(right, 2) << "nothing shows right of the body";
}

// ---- RespawnMonsterC ----

TEST_F(CreaturesTest, ARespawnLandsOnOpenStreetAwayFromTheHeroNeverInABuildingOrOnTheHero) {
  // Three points: one under a building, one the hero stands on, one free.
  vz::GameObject* block = Make("Block", {105, 5, 5});
  block->layer = vz::Layers::NameToLayer("Building");
  block->AddComponent<vz::BoxCollider>()->size = {14, 10, 14};
  Point("SpawnPoint1", {100, 0, 0});
  Point("SpawnPoint2", {-100, 0, 0});
  vz::GameObject* free = Point("SpawnPoint3", {0, 0, 100});
  PlaceHero({-95, 0, 5});
  vz::GameObject* thug = ThugTemplate();
  std::vector<RespawnMonsterC*> bodies;
  for (int i = 0; i < 24; ++i) {
    bodies.push_back(Body(thug, 0.5f));
    bodies.back()->randomPoint = 10;
    bodies.back()->heroClearance = 8;  // every spot by the second point is this near the hero
  }
  Seconds(1.2);  // after the respawns at 0.5 s, before the bodies leave at 1.5 s
  int made = 0;
  for (RespawnMonsterC* r : bodies) {
    vz::GameObject* e = r->spawned();
    ASSERT_TRUE(e) << "every body brings one back";
    ++made;
    vz::Vec3 at = e->transform()->position();
    vz::Vec3 off = at - free->transform()->position();
    EXPECT_TRUE(off.x >= 0 && off.x <= 10 && off.z >= 0 && off.z <= 10 && off.y == 0)
        << "at the free point, offset " << off.x << ", " << off.y << ", " << off.z;
    EXPECT_EQ(e->name, "Thug") << "named like its template, so a mission counts it";
  }
  EXPECT_EQ(made, 24);
  EXPECT_EQ(Count("ThugBody(Clone)"), 24) << "each body stays a second after its respawn";
  bodies.clear();
  Seconds(0.5);
  EXPECT_EQ(Count("ThugBody(Clone)"), 0) << "then goes";
}

TEST_F(CreaturesTest, EveryPointIsDrawnAndOffsetsStayBetweenZeroAndTheLargest) {
  std::vector<vz::GameObject*> points;
  for (int i = 0; i < 4; ++i) points.push_back(Point("SpawnPoint" + std::to_string(i), {-60.0f + 40 * i, 0, 60}));
  PlaceHero({0, 0, -100});
  vz::GameObject* thug = ThugTemplate();
  std::vector<RespawnMonsterC*> bodies;
  for (int i = 0; i < 80; ++i) bodies.push_back(Body(thug, 0.2f));
  Seconds(1.0);  // after the respawns at 0.2 s, before the bodies leave at 1.2 s
  int at[4] = {0, 0, 0, 0};
  for (RespawnMonsterC* r : bodies) {
    ASSERT_TRUE(r->spawned());
    vz::Vec3 p = r->spawned()->transform()->position();
    for (int i = 0; i < 4; ++i) {
      vz::Vec3 off = p - points[size_t(i)]->transform()->position();
      if (off.x >= 0 && off.x <= 10 && off.z >= 0 && off.z <= 10) ++at[i];
    }
  }
  for (int i = 0; i < 4; ++i) EXPECT_GE(at[i], 8) << "point " << i << " of 80 draws";
  EXPECT_EQ(at[0] + at[1] + at[2] + at[3], 80);
}

TEST_F(CreaturesTest, ARespawnerWithoutSpawnPointsOrWithoutATemplateLogsAndSpawnsNothing) {
  for (bool withPoints : {false, true}) {
    vz::logsink::ClearCapture();
    vz::GameObject* point = withPoints ? Point("SpawnPoint1", {0, 0, 50}) : nullptr;
    vz::Ref<vz::GameObject> body(Body(withPoints ? nullptr : ThugTemplate(), 1)->gameObject());
    int enemies = int(vz::GameObject::FindGameObjectsWithTag("Enemy").size());
    Seconds(1.5);
    EXPECT_TRUE(body) << "kept until delay + 1";
    Seconds(1.0);
    EXPECT_FALSE(body) << "then removed";
    EXPECT_EQ(int(vz::GameObject::FindGameObjectsWithTag("Enemy").size()), enemies);
    EXPECT_TRUE(Logged(withPoints ? "no enemy template" : "no spawn point")) << withPoints;
    if (point) vz::DestroyImmediate(point);
  }
}

// ---- AreaSpawner ----

TEST_F(CreaturesTest, EachAreaZoneBringsOutItsGroupAndSendsTheOthersAway) {
  auto* spawner = hero->AddComponent<AreaSpawner>();
  const char* names[] = {"farmAnimals", "jungleAnimals", "jungle2Animals", "hillAnimals", "waterAnimals"};
  std::vector<vz::GameObject*> groups;
  for (const char* n : names) groups.push_back(Make(n));
  Frames(1);
  for (vz::GameObject* g : groups) EXPECT_FALSE(g->activeSelf()) << g->name << " off at start";
  // Zone, the group it brings out, the groups it sends away, its log line.
  struct Case {
    const char* zone;
    const char* on;
    std::vector<std::string> off;
    const char* log;
  } cases[] = {{"Farm Collider", "farmAnimals", {"jungleAnimals", "hillAnimals", "waterAnimals"}, "spawn farm animals"},
               {"Hill Collider", "hillAnimals", {"farmAnimals", "jungleAnimals", "waterAnimals"}, "spawn Hill animals"},
               {"Water Collider", "waterAnimals", {"farmAnimals", "jungleAnimals", "hillAnimals"}, "spawn water animals"},
               {"Jungle Collider2", "jungleAnimals", {"farmAnimals", "hillAnimals", "waterAnimals"}, nullptr},
               {"Jungle Collider", "jungle2Animals", {"farmAnimals", "hillAnimals", "waterAnimals"}, nullptr}};
  for (const Case& c : cases) {
    spawner->Entered(c.zone);
    for (vz::GameObject* g : groups) {
      bool on = g->name == c.on;
      bool off = std::find(c.off.begin(), c.off.end(), g->name) != c.off.end();
      if (on || off) {
        EXPECT_EQ(g->activeSelf(), on) << c.zone << ": " << g->name;
      }
    }
    if (c.log) {
      EXPECT_TRUE(Logged(c.log));
    }
  }
  EXPECT_TRUE(groups[1]->activeSelf() && groups[2]->activeSelf()) << "the jungle groups are not each other's to send away";
  spawner->Entered("HomeCollider");
  EXPECT_TRUE(groups[2]->activeSelf()) << "other zones change nothing";
}

TEST_F(CreaturesTest, TheHeroWalkingIntoAnAreaZoneBringsItsGroupOut) {
  auto* spawner = hero->AddComponent<AreaSpawner>();
  vz::GameObject* water = Make("waterAnimals");
  vz::GameObject* zone = Make("Water Collider", {0, 0, 10});
  auto* box = zone->AddComponent<vz::BoxCollider>();
  box->isTrigger = true;
  box->size = {6, 4, 6};
  Frames(2);
  ASSERT_FALSE(water->activeSelf());
  (void)spawner;
  for (int i = 0; i < 60; ++i) {
    vz::kits::Move(hero, {0, 0, 0.2f});
    Frames(1);
  }
  EXPECT_TRUE(water->activeSelf());
}

// ---- SpawnPetC ----

class PetTest : public CreaturesTest {
 protected:
  vz::GameObject* petTemplate = nullptr;
  vz::GameObject* summon = nullptr;
  AttackTriggerC* attacks = nullptr;
  void SetUp() override {
    CreaturesTest::SetUp();
    attacks = hero->AddComponent<AttackTriggerC>();
    petTemplate = Template("Pet");
    petTemplate->tag = "Ally";
    petTemplate->AddComponent<StatusC>();
    petTemplate->AddComponent<vz::AIfriendC>();
    summon = Template("SummonPet");
    summon->AddComponent<BulletStatusC>();
    summon->AddComponent<SpawnPetC>()->petPrefab = petTemplate;
  }
  vz::GameObject* Cast(vz::Vec3 at) {
    vz::GameObject* s = vz::Instantiate(summon, at, vz::Quat(1, 0, 0, 0));
    s->GetComponent<BulletStatusC>()->Setting(0, 0, "Player", hero);
    Frames(1);
    return s;
  }
};

TEST_F(PetTest, ASecondSummonKillsTheFirstPetBeforeTheNewOneFollowsTheShooter) {
  hero->transform()->SetRotation(vz::LookRotation({1, 0, 0}));
  Cast({2, 0, 0});
  vz::GameObject* first = attacks->pet.get();
  ASSERT_TRUE(first);
  vz::Ref<vz::GameObject> firstRef(first);
  EXPECT_EQ(first->name, "Pet");
  ExpectNear(first->transform()->position(), {2, 0.3f, 0}, 0.05f);
  EXPECT_EQ(first->GetComponent<vz::AIfriendC>()->master.get(), hero);
  StatusC* firstStatus = first->GetComponent<StatusC>();
  EXPECT_EQ(Count("SummonPet(Clone)"), 0) << "the summoning object goes";
  Cast({-2, 0, 0});
  vz::GameObject* second = attacks->pet.get();
  ASSERT_TRUE(second);
  EXPECT_FALSE(firstRef) << "the first pet died the ordinary death";
  first = nullptr;
  (void)firstStatus;
  EXPECT_EQ(Count("Pet"), 1);
  // It follows: the hero walks off, the pet comes after.
  hero->transform()->SetPosition({20, 0, 0});
  Seconds(4);
  EXPECT_LT(vz::Distance(second->transform()->position(), hero->transform()->position()), 5.0f);
}

// The shipped dog rests where the chase camera behind the hero sees it in the open: beside the hero's
// left, level with him or a little ahead. Behind to the right it sat low in the bottom right of the
// screen, under the action buttons.
TEST_F(PetTest, TheShippedDogRestsBesideTheHerosLeftInOpenView) {
  vz::Resources::SetSearchPaths({std::string(VZ_SOURCE_DIR) + "/content"});
  vz::content::Install(*world);
  std::string err;
  vz::GameObject* shipped = vz::content::Template("Pet", &err);
  ASSERT_TRUE(shipped) << err;
  summon->GetComponent<SpawnPetC>()->petPrefab = shipped;
  PlaceHero({0, 0, 0});
  hero->transform()->SetRotation(vz::LookRotation({0, 0, 1}));
  Cast({0.5f, 0, -3});
  vz::GameObject* dog = attacks->pet.get();
  ASSERT_TRUE(dog);
  // The hero walks north, then stands; the dog settles.
  for (int f = 0; f < 120; ++f) {
    hero->transform()->SetPosition(hero->transform()->position() + vz::Vec3(0, 0, 4.0f / 60));
    Frames(1);
  }
  Seconds(4);
  vz::Vec3 off = dog->transform()->position() - hero->transform()->position();
  EXPECT_LT(off.x, -1.5f) << "on the hero's left";
  EXPECT_GT(off.z, -0.3f) << "level with the hero, not behind him";
  EXPECT_LT(off.z, 1.5f) << "not in front of him";
  // A chase camera 6.3 m behind and 2.3 m up: the dog lies left of the hero's line of sight and no
  // nearer the camera than he is, so on screen it stands beside him, not low in a corner.
  vz::Vec3 cam = hero->transform()->position() + vz::Vec3(0, 2.3f, -6.3f);
  EXPECT_GE(dog->transform()->position().z - cam.z, hero->transform()->position().z - cam.z - 0.3f);
}

TEST_F(PetTest, AMissingPetTemplateIsLoggedAndNothingAppears) {
  summon->GetComponent<SpawnPetC>()->petPrefab = nullptr;
  Cast({2, 0, 0});
  EXPECT_FALSE(attacks->pet);
  EXPECT_EQ(Count("Pet"), 0);
  EXPECT_EQ(Count("SummonPet(Clone)"), 0);
  EXPECT_TRUE(Logged("no pet template"));
}

}  // namespace
}  // namespace hero_test
