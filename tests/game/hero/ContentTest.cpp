// The combat content: every enemy, body, damage object and effect template builds, and each mission's
// enemy group holds enough enemies named like its kill targets.
#include <gtest/gtest.h>

#include <map>

#include "app/Engine.h"
#include "engine/content/SceneLoader.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/hero/DamagePopupC.h"
#include "game/world/DestroyObjectC.h"
#include "game/enemies/EnemyGroupC.h"
#include "game/hero/PlayerInputControllerC.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

class ContentTest : public HeroFixture {};

const char* const kGangs[] = {"Thug", "DrugDealer", "CorruptCop", "Mafia", "MafiaBoss"};

TEST_F(ContentTest, EveryEnemyTemplateIsAFighterWithABodyAndABlow) {
  for (const char* name : kGangs) {
    std::string err;
    vz::GameObject* t = vz::content::Template(name, &err);
    ASSERT_TRUE(t) << name << ": " << err;
    EXPECT_EQ(t->name, name) << "a kill counts by the object's name";
    EXPECT_EQ(t->tag, "Enemy");
    auto* st = t->GetComponent<StatusC>();
    auto* ai = t->GetComponent<AIsetC>();
    ASSERT_TRUE(st && ai) << name;
    EXPECT_TRUE(t->GetComponent<vz::CharacterController>()) << name;
    ASSERT_TRUE(st->deathBody) << name;
    EXPECT_EQ(st->deathBody->name, std::string(name) + "Body");
    ASSERT_TRUE(ai->bulletPrefab) << name;
    auto* blow = ai->bulletPrefab->GetComponent<BulletStatusC>();
    ASSERT_TRUE(blow) << name;
    EXPECT_EQ(blow->shooterTag, "Enemy");
    EXPECT_TRUE(blow->Popup && blow->Popup->GetComponent<DamagePopupC>());
    EXPECT_TRUE(ai->bulletPrefab->GetComponent<vz::SphereCollider>()->isTrigger);
    EXPECT_TRUE(ai->bulletPrefab->GetComponent<DestroyObjectC>()) << "a missed blow goes by itself";
    ASSERT_TRUE(ai->attackPoint && ai->mainModel) << name;
    EXPECT_NE(ai->attackPoint.get(), t->transform());
    // It stops at its approach distance and hits from there: the blow must reach a hero who stands
    // still that far away (the hero's capsule is 0.35 wide), or an idle player is never hurt.
    float reach = ai->attackPoint->localPosition().z + ai->bulletPrefab->GetComponent<vz::SphereCollider>()->radius + 0.35f;
    EXPECT_GT(reach, ai->approachDistance + 0.1f) << name;
  }
  // The boss is the tougher one.
  auto* boss = vz::content::Template("MafiaBoss")->GetComponent<StatusC>();
  auto* thug = vz::content::Template("Thug")->GetComponent<StatusC>();
  EXPECT_GT(boss->maxHealth, 3 * thug->maxHealth);
  EXPECT_TRUE(vz::content::Template("MafiaBoss")->GetComponent<AIsetC>()->stability);
}

TEST_F(ContentTest, TheHerosCombatPartIsComplete) {
  std::string err;
  vz::GameObject* t = vz::content::Template("HeroCombat", &err);
  ASSERT_TRUE(t) << err;
  auto* attack = t->GetComponent<AttackTriggerC>();
  ASSERT_TRUE(attack);
  EXPECT_TRUE(attack->attackPoint);
  ASSERT_TRUE(attack->attackPrefab);
  EXPECT_EQ(attack->attackPrefab->GetComponent<BulletStatusC>()->shooterTag, "Player");
  EXPECT_EQ(attack->comboClips(), 3);
  EXPECT_TRUE(attack->skillPrefab[0]);
  EXPECT_TRUE(t->GetComponent<vz::CharacterMotorC>());
  auto* input = t->GetComponent<PlayerInputControllerC>();
  ASSERT_TRUE(input);
  EXPECT_EQ(input->maxStamina, 100);
  EXPECT_TRUE(input->rollControls);
  EXPECT_EQ(t->tag, "Player");
}

TEST_F(ContentTest, EachMissionsGroupHoldsItsKillTargets) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  auto* controller = vz::FindObjectOfType<QuestManager>();
  auto* quests = controller ? controller->GetComponent<Quests>() : nullptr;
  ASSERT_TRUE(quests);
  const char* groups[] = {"Zone1Enemies", "Zone2Enemies", "Zone3Enemies", "Zone4Enemies",  "Zone5Enemies",    "Zone6Enemies",
                          "Zone7Enemies", "Zone8Enemies", "Zone9Enemies", "Zone10Enemies", "FreeQuestEnemies"};
  for (size_t m = 0; m < 11 && m < quests->allQuests.size(); ++m) {
    vz::GameObject* group = world->FindAny(groups[m]);
    ASSERT_TRUE(group) << groups[m];
    std::map<std::string, int> have;
    for (StatusC* st : group->GetComponentsInChildren<StatusC>(true)) have[st->gameObject()->name] += 1;
    for (const Kill& k : quests->allQuests[m].targets) {
      bool isGang = false;
      for (const char* g : kGangs) isGang |= k.target == g;
      if (!isGang) continue;  // cars and meat come from elsewhere
      EXPECT_GE(have[k.target], k.amount) << "mission " << m << " needs " << k.amount << " " << k.target;
    }
  }
  // Gangs joined their groups at load: none is left at the scene's root.
  for (vz::GameObject* root : world->RootObjects()) EXPECT_FALSE(root->GetComponent<EnemyGroupC>()) << root->name;
}

}  // namespace
}  // namespace hero_test
