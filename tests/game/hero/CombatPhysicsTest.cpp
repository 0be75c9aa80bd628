// Combat through the physics module's contacts: a punch's hit box meeting an enemy, a projectile and a
// wall, a hazard zone, a "Bullet" bumping into an enemy, and the hero walking into zones.
#include <gtest/gtest.h>

#include "engine/kits/CharacterMotorC.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/hero/BulletShotC.h"
#include "game/world/DamageAreaC.h"
#include "game/world/DestroyObjectC.h"
#include "game/hero/PlayerInputControllerC.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

// Lets real colliders meet over stepped frames and checks what the contacts do to health,
// positions, mission counts and pop-ups. HitBox makes punch templates with a fixed damage, and
// Trigger places live zones in the world. Most tests place the bodies, run long enough for the
// contact and compare exact numbers, so the distances, radii and waiting times are chosen together
// and should be changed together. Where the hero gets an attack component, it is switched off
// first and put on the `waking` list, so the component starts with its fields filled.
class CombatPhysicsTest : public HeroFixture {
 protected:
  vz::GameObject* HitBox(const std::string& name, float radius, int damage) {
    vz::GameObject* t = Template(name);
    auto* sphere = t->AddComponent<vz::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    auto* b = t->AddComponent<BulletStatusC>();
    b->damage = b->damageMax = damage;
    // With equal bounds and no variance the damage is the same on each hit, which lets the tests
    // compare health exactly.
    b->variance = 0;
    b->flinch = true;
    // Short enough that the box is gone by the time the punch test counts the clones 0.2 s later.
    t->AddComponent<DestroyObjectC>()->duration = 0.12f;
    return t;
  }
  vz::GameObject* Trigger(const std::string& name, vz::Vec3 at, vz::Vec3 size, const std::string& tag = "Untagged") {
    vz::GameObject* z = Make(name, at);
    z->tag = tag;
    auto* box = z->AddComponent<vz::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return z;
  }
};

TEST_F(CombatPhysicsTest, TheHerosPunchLandsOnTheEnemyInFrontThroughItsTrigger) {
  BuildMission({{"Thug", 1}});
  hero->SetActive(false);
  waking.push_back(hero);
  auto* attack = hero->AddComponent<AttackTriggerC>();
  attack->attackPoint = Make("AttackPoint", {0, 1, 0.9f}, hero)->transform();
  // Centred 0.9 m ahead with a radius of 0.7, the box reaches from z = 0.2 to 1.6: it meets the
  // thug at 1.4 and stays clear of the one at -1.4.
  attack->attackPrefab = HitBox("Punch", 0.7f, 10);
  attack->attackCombo = {vz::Asset<vz::anim::Clip>("punch1")};
  heroStatus->atk = 20;
  heroStatus->CalculateStatus();
  vz::GameObject* thug = Enemy("Thug", {0, 0, 1.4f}, 100);
  vz::GameObject* behind = Enemy("Thug", {0, 0, -1.4f}, 100);
  Frames(2);
  attack->Hit();
  Seconds(0.2);
  // 100 less the box's 10 and the hero's 20.
  EXPECT_EQ(thug->GetComponent<StatusC>()->health, 70);
  EXPECT_EQ(behind->GetComponent<StatusC>()->health, 100) << "only what is in front";
  EXPECT_GT(thug->transform()->position().z, 1.5f) << "knocked back";
  EXPECT_EQ(Count("Punch(Clone)"), 0);
}

TEST_F(CombatPhysicsTest, AnEnemyBlowHurtsTheHeroAndPushesItAway) {
  BuildMission({{"Thug", 1}});
  hero->SetActive(false);
  waking.push_back(hero);
  auto* attack = hero->AddComponent<AttackTriggerC>();
  // The hero throws no punch here, so its own transform will do, but without a point the component
  // would go idle.
  attack->attackPoint = hero->transform();
  heroStatus->maxHealth = heroStatus->health = 200;
  vz::GameObject* thug = Enemy("Thug", {0, 0, 1.6f});
  thug->GetComponent<AIsetC>()->bulletPrefab = HitBox("Swing", 0.7f, 12);
  thug->GetComponent<AIsetC>()->attackPoint = Make("Fist", {0, 1.1f, 0.8f}, thug)->transform();
  thug->GetComponent<StatusC>()->atk = 8;
  Seconds(0.6);
  // 200 less the swing's 12 and the thug's 8. The time allowed covers one blow; a second would
  // show as 160.
  EXPECT_EQ(heroStatus->health, 180);
  EXPECT_LT(hero->transform()->position().z, -0.5f) << "the hero's knock-back";
}

TEST_F(CombatPhysicsTest, AProjectileEndsAtAWallWithOneEffectAndAMissEndsAfterItsLifetime) {
  vz::GameObject* spark = Template("Spark");
  vz::GameObject* bolt = Template("Bolt");
  auto* rb = bolt->AddComponent<vz::Rigidbody>();
  rb->useGravity = false;
  auto* sphere = bolt->AddComponent<vz::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.3f;
  bolt->AddComponent<BulletStatusC>()->hitEffect = spark;
  bolt->AddComponent<BulletShotC>();
  vz::GameObject* wall = Make("Wall", {0, 1, 8});
  wall->tag = "Wall";
  wall->AddComponent<vz::BoxCollider>()->size = {10, 4, 0.5f};
  Frames(1);
  vz::GameObject* shot = vz::Instantiate(bolt, {0, 1, 0}, vz::Quat(1, 0, 0, 0));
  Frames(1);
  EXPECT_TRUE(rb && shot->GetComponent<vz::Rigidbody>()->isKinematic);
  Seconds(0.6);
  EXPECT_EQ(Count("Bolt(Clone)"), 0);
  EXPECT_EQ(Count("Spark(Clone)"), 1);
  // The wall's near face is at 8 - 0.25 = 7.75. The wide tolerance allows for the bolt's radius
  // and for how far it travels between two frames.
  ExpectNear(world->FindAny("Spark(Clone)")->transform()->position(), {0, 1, 7.6f}, 0.7f);

  // Turned half round, so it flies away from the wall and meets nothing.
  vz::Instantiate(bolt, {0, 1, 0}, vz::QuatFromEuler({0, 180, 0}));
  // Checked at 0.9 s and again at 1.1 s, on either side of the one-second lifetime.
  Seconds(0.9);
  EXPECT_EQ(Count("Bolt(Clone)"), 1);
  Seconds(0.2);
  EXPECT_EQ(Count("Bolt(Clone)"), 0) << "gone after its second";
  // Still the one from the wall: running out of time leaves no effect.
  EXPECT_EQ(Count("Spark(Clone)"), 1);
}

TEST_F(CombatPhysicsTest, AHazardZoneHurtsTheHeroOnEveryEntryAndNobodyElse) {
  BuildMission({{"Thug", 1}});
  heroStatus->maxHealth = heroStatus->health = 200;
  vz::GameObject* fire = Trigger("BarrelFire", {0, 1, 5}, {2, 2, 2}, "Dummy");
  fire->AddComponent<DamageAreaC>()->damage = 30;
  vz::GameObject* thug = Enemy("Thug", {3, 0, 5});
  // Keeps the thug from noticing the hero and leaving the place where the test needs it.
  thug->GetComponent<AIsetC>()->detectRange = 0;
  Frames(2);
  // Moves the hero in and out twice. The 0.1 s pauses let the physics see each entry and each
  // exit.
  for (int i = 0; i < 2; ++i) {
    hero->transform()->SetPosition({0, 0, 5});
    Seconds(0.1);
    hero->transform()->SetPosition({0, 0, 0});
    Seconds(0.1);
  }
  // Two entries at 30 each, 200 - 60. Damage for each frame spent inside would take far more.
  EXPECT_EQ(heroStatus->health, 140);
  thug->transform()->SetPosition({0, 0, 5});
  Seconds(0.1);
  EXPECT_EQ(thug->GetComponent<StatusC>()->health, 100);
}

TEST_F(CombatPhysicsTest, ABulletKillsAnEnemyItTouchesOrThatRunsIntoIt) {
  BuildMission({{"Thug", 2}});
  vz::GameObject* still = Enemy("Thug", {0, 0, 4});
  still->GetComponent<AIsetC>()->detectRange = 0;
  Frames(2);
  // A flying "Bullet" zone passing through the enemy.
  vz::GameObject* shot = Make("Shell", {0, 1, 0});
  shot->tag = "Bullet";
  auto* zone = shot->AddComponent<vz::SphereCollider>();
  zone->isTrigger = true;
  zone->radius = 0.3f;
  shot->AddComponent<vz::Rigidbody>()->isKinematic = true;
  // Steps of 0.3 m from z = 0 to 8.7 pass the enemy at 4. A step is no longer than the zone's
  // radius, so it cannot jump over the enemy.
  for (int i = 0; i < 30; ++i) {
    shot->transform()->SetPosition({0, 1, 0.3f * float(i)});
    Frames(1);
  }
  // The mission asked for two thugs, so one kill leaves 1 and the runner below brings it to 0.
  EXPECT_EQ(qm->Amount[0], 1);
  EXPECT_EQ(Count("Thug"), 0);

  // An enemy running into a solid "Bullet" on its way to the hero.
  vz::GameObject* runner = Enemy("Thug", {0, 0, -6});
  vz::GameObject* rock = Make("Boulder", {0, 1, -3});
  rock->tag = "Bullet";
  // Not a trigger and without a body, so this covers a solid contact where the enemy is the one
  // moving.
  rock->AddComponent<vz::SphereCollider>()->radius = 0.8f;
  (void)runner;
  Seconds(2);
  EXPECT_EQ(qm->Amount[0], 0);
  EXPECT_EQ(Count("Thug"), 0);
}

TEST_F(CombatPhysicsTest, TheHeroWalkingIntoZonesTriggersTheirReactions) {
  BuildMission({{"Thug", 1}});
  hero->AddComponent<vz::CharacterMotorC>();
  auto* input = hero->AddComponent<PlayerInputControllerC>();
  Trigger("HomeCollider", {0, 1, 4}, {2, 2, 2});
  Trigger("Stand", {0, 1, 8}, {2, 2, 2}, "Food");
  Trigger("WaterCollide", {0, 1, 14}, {4, 2, 2});
  Frames(2);
  // Held for the whole loop: the hero walks along z through the home zone at 3 to 5, the food at 7
  // to 9 and the water from 13.
  vz::Input::ScriptAxis("Vertical", 1);
  bool sawHome = false, sawFood = false;
  // Gives up after six seconds, so a hero that gets stuck fails the checks below instead of
  // hanging the test.
  for (int i = 0; i < 60 * 6 && !heroStatus->dead; ++i) {
    Frames(1);
    // The pop-ups close again when the hero leaves a zone, so each sighting is remembered as it
    // happens.
    sawHome |= input->showHomePopUp;
    sawFood |= qm->Eat->activeSelf();
  }
  EXPECT_TRUE(sawHome);
  EXPECT_FALSE(input->showHomePopUp) << "left the home zone";
  EXPECT_TRUE(sawFood);
  EXPECT_FALSE(qm->Eat->activeSelf()) << "left the food zone";
  // The chosen food outlasts the visit, although its pop-up has closed.
  EXPECT_EQ(input->chosenFood->name, "Stand");
  EXPECT_TRUE(heroStatus->dead) << "walked into the water";
  EXPECT_EQ(EventCount("Level Failed"), 1);
}

}  // namespace
}  // namespace hero_test
