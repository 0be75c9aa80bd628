// Character status and damage objects: the damage formula, death reports, levels, fixing and applying a hit.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/SkillWindowC.h"
#include "game/hero/BulletChildGetDamageC.h"
#include "game/hero/DamagePopupC.h"
#include "game/world/DestroyObjectC.h"
#include "game/hero/EnemyHealthBarC.h"
#include "game/hero/HitStopC.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

// These tests put characters and damage objects into a small mission and check what a hit does
// along its whole path. A damage object gets its total from Setting, Contact passes it to the
// target's StatusC, and the outcome shows up in health, the popup text, the enemy bar, the combo
// and the mission's kill count. Contacts and deaths are called directly, so their immediate
// effects are read before any frame runs, while removal of objects is checked after one.
// BuildMission has to come first wherever the fixture's hero or mission controller is used, since
// it creates both.
class StatusTest : public HeroFixture {};

// The expected value is (amount - def - addDef - buffDef) * effective / 100 in whole numbers, and
// at least 1. For example (25 - 0) * 50 / 100 = 12.5 gives 12, and 1 * 99 / 100 gives 0, which is
// raised to 1.
struct DamageCase {
  const char* what;
  int amount, def, addDef, buffDef, effective;
  int expected;
};

TEST_F(StatusTest, DamageSubtractsEveryDefenceAndRoundsTheElementTowardZero) {
  const DamageCase cases[] = {
      {"plain hit", 30, 5, 0, 0, 100, 25},
      {"all three defences count", 30, 5, 4, 1, 100, 20},
      {"half element rounds toward zero", 25, 0, 0, 0, 50, 12},
      {"double element", 25, 5, 0, 0, 200, 40},
      {"defence equal to the hit still hurts", 20, 20, 0, 0, 100, 1},
      {"defence above the hit still hurts", 10, 50, 0, 0, 100, 1},
      {"product just below 100 gives 1", 1, 0, 0, 0, 99, 1},
      {"product of exactly 100", 2, 0, 0, 0, 50, 1},
      {"immune element", 500, 0, 0, 0, 0, 1},
  };
  for (const DamageCase& c : cases) {
    // A new character for each case keeps defences and lost health from carrying over. With 1000
    // health no case is fatal, so the health check sees the full damage.
    auto* go = Make(c.what);
    auto* st = go->AddComponent<StatusC>();
    st->maxHealth = st->health = 1000;
    st->def = c.def;
    st->addDef = c.addDef;
    st->buffDef = c.buffDef;
    // The second argument of OnDamage is an index into this table, so the 1 passed below picks
    // "Test" and its percentage.
    st->elementEffective = {{"Normal", 100}, {"Test", c.effective}};
    EXPECT_EQ(st->OnDamage(c.amount, 1), std::to_string(c.expected)) << c.what;
    EXPECT_EQ(st->health, 1000 - c.expected) << c.what;
  }
}

TEST_F(StatusTest, MagicDamageUsesMagicDefence) {
  auto* st = Make("Mage")->AddComponent<StatusC>();
  st->maxHealth = st->health = 100;
  // A physical defence of 100 would cut the hit to the minimum of 1 if it were used by mistake.
  // With magic defence the hit is 20 - 3 - 2 = 15.
  st->def = 100;
  st->mdef = 3;
  st->addMdef = 2;
  EXPECT_EQ(st->OnMagicDamage(20, 0), "15");
  EXPECT_EQ(st->health, 85);
}

TEST_F(StatusTest, AnElementOutsideTheTableHitsNormallyAndSaysSo) {
  auto* st = Make("Thug")->AddComponent<StatusC>();
  st->maxHealth = st->health = 100;
  // Index 9 is not in the default table, so the hit counts at 100 percent and the full 30 goes
  // through.
  EXPECT_EQ(st->OnDamage(30, 9), "30");
  EXPECT_TRUE(vz::logsink::Contains("no element 9"));
}

TEST_F(StatusTest, DodgingAndDeadCharactersTakeNothing) {
  auto* st = Make("Thug")->AddComponent<StatusC>();
  st->maxHealth = st->health = 100;
  st->dodge = true;
  EXPECT_EQ(st->OnDamage(50, 0), "Evaded");
  EXPECT_EQ(st->OnMagicDamage(50, 0), "Evaded");
  EXPECT_EQ(st->health, 100);
  st->dodge = false;
  // Only the flag is set, without calling Death, so this tests that the flag alone blocks the
  // damage.
  st->dead = true;
  EXPECT_EQ(st->OnDamage(50, 0), "50") << "the unreduced amount is shown";
  EXPECT_EQ(st->health, 100);
}

TEST_F(StatusTest, KillingAMissionTargetCountsItInTheSameFrameAndRemovesIt) {
  BuildMission({{"Thug", 2}});
  auto* body = Template("ThugBody");
  vz::GameObject* thug = Enemy("Thug", {5, 0, 0}, 30);
  auto* st = thug->GetComponent<StatusC>();
  st->deathBody = body;
  Frames(1);
  ASSERT_EQ(qm->Amount[0], 2);
  // 100 damage against 30 health: health stops at 0 instead of going to -70, and the kill count
  // and the body must both be there before the next frame.
  st->OnDamage(100, 0);
  EXPECT_TRUE(st->dead);
  EXPECT_EQ(st->health, 0);
  EXPECT_EQ(qm->Amount[0], 1) << "counted at once";
  EXPECT_EQ(Count("ThugBody(Clone)"), 1);
  ExpectNear(st->deadBody->transform()->position(), vz::Vec3(5, 0, 0));
  // The enemy object itself goes only with the next frame, so the code that dealt the blow can
  // still read it until then.
  Frames(1);
  EXPECT_EQ(Count("Thug"), 0) << "the enemy is removed";
  EXPECT_FALSE(vz::logsink::Contains("didn't assign the Death Body"));
}

TEST_F(StatusTest, EachEnemyTakesItsOwnMapMarkerAndItsDeathRemovesOnlyThatOne) {
  BuildMission({{"Thug", 3}});
  std::vector<vz::MinimapItem*> marks;
  std::vector<vz::Ref<vz::GameObject>> markObjects;
  for (int i = 0; i < 3; ++i) {
    // An enemy looks for a marker called by its own name plus "Mark". That is why the boss, whose
    // name is different, gets none of these.
    vz::GameObject* m = Make("ThugMark");
    m->tag = "Mark";
    auto* item = m->AddComponent<vz::MinimapItem>();
    item->markSelf = false;
    marks.push_back(item);
    markObjects.emplace_back(m);
  }
  vz::GameObject* boss = Enemy("MafiaBoss", {0, 0, 9});
  vz::GameObject* a = Enemy("Thug", {5, 0, 0});
  vz::GameObject* b = Enemy("Thug", {8, 0, 0});
  // Markers are claimed as the enemies wake in this frame; before it all three are free.
  Frames(1);
  auto* sa = a->GetComponent<StatusC>();
  auto* sb = b->GetComponent<StatusC>();
  ASSERT_TRUE(sa->minimapMark && sb->minimapMark);
  EXPECT_NE(sa->minimapMark.get(), sb->minimapMark.get()) << "one marker each, not all on the first";
  EXPECT_FALSE(boss->GetComponent<StatusC>()->minimapMark) << "no marker of its own name";
  // Each comparison adds 0 or 1. Three markers and two thugs must come out as one each and one
  // left over.
  int onA = 0, onB = 0, free = 0;
  for (auto* m : marks) {
    onA += m->target.get() == a;
    onB += m->target.get() == b;
    free += !m->target;
  }
  EXPECT_EQ(onA, 1);
  EXPECT_EQ(onB, 1);
  EXPECT_EQ(free, 1) << "the spare waits for the next thug";
  // Copied before the death because sa goes away with its enemy. A Ref turns false once its object
  // is destroyed, which is what the checks below rely on.
  vz::Ref<vz::GameObject> markA = sa->minimapMark, markB = sb->minimapMark;
  sa->Death();
  Frames(2);
  EXPECT_FALSE(markA) << "the dead thug's marker goes";
  EXPECT_TRUE(markB);
  ASSERT_TRUE(sb->minimapMark);
  EXPECT_EQ(sb->minimapMark->GetComponent<vz::MinimapItem>()->target.get(), b);
}

TEST_F(StatusTest, ARenamedCopyOrASecondDeathCountsNothing) {
  BuildMission({{"Thug", 2}});
  // Kills are matched by exact object name, so "Thug(Clone)" does not count towards the target
  // "Thug" and the amount stays at 2.
  vz::GameObject* copy = Enemy("Thug(Clone)", {5, 0, 0});
  vz::GameObject* thug = Enemy("Thug", {8, 0, 0});
  Frames(1);
  copy->GetComponent<StatusC>()->Death();
  EXPECT_EQ(qm->Amount[0], 2);
  EXPECT_TRUE(vz::logsink::Contains("This Object didn't assign the Death Body"));
  auto* st = thug->GetComponent<StatusC>();
  st->Death();
  st->Death();  // a "Bullet" and the last hit in one frame
  EXPECT_EQ(qm->Amount[0], 1);
}

TEST_F(StatusTest, TheHerosDeathCallsGameOverOnceAndHidesItsBody) {
  BuildMission({{"Thug", 1}});
  heroStatus->maxHealth = heroStatus->health = 50;
  heroStatus->OnDamage(80, 0);
  EXPECT_TRUE(heroStatus->dead);
  EXPECT_EQ(qm->state, MissionState::Dying);
  EXPECT_EQ(EventCount("Level Failed"), 1);
  // Only the child object that carries the visible body is switched off; the hero object stays
  // active and keeps its components.
  EXPECT_FALSE(heroStatus->player->activeSelf());
  EXPECT_TRUE(hero->activeSelf()) << "the hero stays in the scene";
  EXPECT_EQ(heroStatus->OnDamage(80, 0), "80");
  heroStatus->Death();  // drowning after the last hit
  EXPECT_EQ(EventCount("Level Failed"), 1);
  EXPECT_EQ(qm->Amount[0], 1) << "the hero is never counted as a kill";
  Frames(1);
  EXPECT_EQ(Count("Hero"), 1);
}

TEST_F(StatusTest, TheHeroRetaggedByTheIntroStillDiesAsTheHero) {
  // The mission target bears the hero's own name, so a hero death wrongly handled as an enemy's
  // would lower the amount to 0.
  BuildMission({{"Hero", 1}});
  hero->AddComponent<AttackTriggerC>()->attackPoint = hero->transform();
  // BuildMission sets the tag back to "Player" after its first frame, so the intro's tag has to be
  // put on again here.
  hero->tag = "Nothing";
  heroStatus->Death();
  EXPECT_EQ(EventCount("Level Failed"), 1);
  EXPECT_EQ(qm->Amount[0], 1);
  Frames(1);
  EXPECT_EQ(Count("Hero"), 1);
}

TEST_F(StatusTest, ReviveRestoresTheHeroAndRemovesTheBody) {
  BuildMission({{"Thug", 1}});
  heroStatus->deathBody = Template("HeroBodyLeft");
  heroStatus->maxHealth = 120;
  heroStatus->Death();
  ASSERT_TRUE(heroStatus->deadBody);
  // Time is almost stopped, as under the failure panel, so the check proves that Revive itself
  // brings it back to 1.
  vz::Time::timeScale = 0.001f;
  heroStatus->Revive();
  EXPECT_EQ(vz::Time::timeScale, 1.0f);
  EXPECT_FALSE(heroStatus->dead);
  EXPECT_EQ(heroStatus->health, 120);
  EXPECT_TRUE(heroStatus->player->activeSelf());
  Frames(1);
  EXPECT_EQ(Count("HeroBodyLeft(Clone)"), 0);
  // More than the restored 120 health, so this kills the hero a second time, while the number of
  // failure events stays at 1.
  heroStatus->OnDamage(500, 0);
  EXPECT_EQ(EventCount("Level Failed"), 1) << "the controller refuses a second failure";
  EXPECT_TRUE(heroStatus->dead) << "a revived hero can die again";
}

TEST_F(StatusTest, Gaining250ExperienceLevelsUpTwiceAndTellsTheSkillWindow) {
  auto* go = Make("Hero");
  auto* st = go->AddComponent<StatusC>();
  auto* window = go->AddComponent<vz::SkillWindowC>();
  // The last number is the level a skill needs. At level 3 the first two are open and "Storm",
  // which needs 6, stays locked.
  window->skills = {{"Kick", "", 2}, {"Fireball", "", 3}, {"Storm", "", 6}};
  st->maxHealth = 100;
  st->health = 40;
  st->maxMana = 50;
  // The figures fit steps of 100 and then 125 experience: 250 - 100 - 125 leaves 25, and the next
  // step is 125 * 1.25 = 156.25, cut to 156. The two levels raise the health ceiling by 40 and the
  // mana ceiling by 20, and both are refilled.
  st->gainEXP(250);
  EXPECT_EQ(st->level, 3);
  EXPECT_EQ(st->maxExp, 156);
  EXPECT_EQ(st->exp, 25);
  EXPECT_EQ(st->statusPoint, 10);
  EXPECT_EQ(st->maxHealth, 140);
  EXPECT_EQ(st->health, 140);
  EXPECT_EQ(st->mana, 70);
  EXPECT_EQ(window->level, 3);
  EXPECT_EQ(window->lastOpened(), (std::vector<std::string>{"Kick", "Fireball"}));
  EXPECT_FALSE(window->Unlocked(2));
}

TEST_F(StatusTest, CalculatingTwiceDoesNotGrowTheCeilings) {
  auto* st = Make("Hero")->AddComponent<StatusC>();
  st->atk = 10;
  st->buffAtk = 2;
  st->weaponAtk = 5;
  st->matk = 4;
  st->weaponMatk = 1;
  st->maxHealth = 200;
  st->health = 500;
  st->addHPpercent = 10;
  // The second call must start from the base values again. 10 percent on 200 gives 220; if it
  // built on the first result it would reach 242. Attack is 10 + 2 + 5 = 17 and magic attack 4 + 1
  // = 5.
  st->CalculateStatus();
  st->CalculateStatus();
  EXPECT_EQ(st->addAtk, 17);
  EXPECT_EQ(st->addMatk, 5);
  EXPECT_EQ(st->maxHealth, 220);
  EXPECT_EQ(st->health, 220);
}

TEST_F(StatusTest, HealStopsAtTheCeilings) {
  auto* st = Make("Hero")->AddComponent<StatusC>();
  st->maxHealth = 200;
  st->health = 190;
  st->maxMana = 50;
  st->mana = 0;
  // 190 + 40 would be 230 and is cut to 200, while 0 + 20 mana stays below its ceiling of 50 and
  // is added in full.
  st->Heal(40, 20);
  EXPECT_EQ(st->health, 200);
  EXPECT_EQ(st->mana, 20);
}

// ---- damage objects ----

class DamageObjectTest : public HeroFixture {
 protected:
  vz::GameObject* popup = nullptr;
  vz::GameObject* effect = nullptr;
  // Each call makes new templates for the hit, its popup and its spark, and the two members keep
  // only the latest ones. Tests change the returned template or a copy of it before calling
  // Setting.
  vz::GameObject* HitTemplate(int damage, int damageMax, int variance) {
    vz::GameObject* t = Template("Hit");
    auto* b = t->AddComponent<BulletStatusC>();
    b->damage = damage;
    b->damageMax = damageMax;
    b->variance = variance;
    popup = Template("Popup");
    popup->AddComponent<DamagePopupC>();
    effect = Template("Spark");
    b->Popup = popup;
    b->hitEffect = effect;
    b->flinch = true;
    return t;
  }
};

TEST_F(DamageObjectTest, SettingIsExactWithoutSpreadAndWithinBoundsWithIt) {
  // Equal damage bounds and no variance leave nothing to chance: 13 + 7 = 20 for a physical hit,
  // 99 + 7 = 106 for a magic one.
  vz::GameObject* t = HitTemplate(7, 7, 0);
  auto* b = vz::Instantiate(t)->GetComponent<BulletStatusC>();
  b->Setting(13, 99, "Player", nullptr);
  EXPECT_EQ(b->totalDamage, 20);
  EXPECT_EQ(b->playerAttack, 13);
  b->AttackType = 1;
  b->Setting(13, 99, "Enemy", hero);
  EXPECT_EQ(b->totalDamage, 106) << "magic hits take the magic attack";
  EXPECT_EQ(b->shooterTag, "Enemy");

  b->AttackType = 0;
  b->damage = 10;
  b->damageMax = 20;
  b->variance = 10;
  // The start values lie outside any possible result, so the first roll replaces both.
  int lo = 1 << 30, hi = 0;
  for (int i = 0; i < 400; ++i) {
    b->Setting(10, 0, "Player", nullptr);
    lo = std::min(lo, b->totalDamage);
    hi = std::max(hi, b->totalDamage);
  }
  // The upper ends are exclusive: damage rolls 10 to 19 and the percentage 90 to 109. Totals
  // therefore run from 20 * 90 / 100 = 18 to 29 * 109 / 100 = 31 in whole numbers.
  EXPECT_GE(lo, (10 + 10) * 90 / 100);
  EXPECT_LE(hi, (10 + 19) * 109 / 100);
  EXPECT_LT(lo, hi);
}

TEST_F(DamageObjectTest, AHeroHitHurtsTheEnemyOnceShowsItAndMakesItFlinch) {
  BuildMission({{"Thug", 1}});
  auto* display = hero->AddComponent<EnemyHealthBarC>();
  vz::GameObject* thug = Enemy("Thug", {0, 0, 2});
  auto* ai = thug->GetComponent<AIsetC>();
  // Wakes the thug before the damage object exists, so the only contacts are the ones made by hand
  // below.
  Frames(1);
  vz::GameObject* hit = vz::Instantiate(HitTemplate(10, 10, 0), {0, 0, 1}, vz::Quat(1, 0, 0, 0));
  auto* b = hit->GetComponent<BulletStatusC>();
  b->Setting(15, 0, "Player", hero);
  EXPECT_FALSE(b->Contact(hero)) << "a hero hit leaves the hero alone";
  EXPECT_TRUE(b->Contact(thug));
  // The object is still there until the next frame, so it must remember by itself that it is
  // spent. Otherwise the thug would lose 25 twice and be left with 50.
  EXPECT_FALSE(b->Contact(thug)) << "a second collider in the same step gets nothing";
  auto* st = thug->GetComponent<StatusC>();
  EXPECT_EQ(st->health, 75);
  EXPECT_TRUE(ai->flinch);
  EXPECT_EQ(Count("Spark(Clone)"), 1);
  ASSERT_EQ(Count("Popup(Clone)"), 1);
  EXPECT_EQ(world->FindAny("Popup(Clone)")->GetComponent<DamagePopupC>()->text, "25");
  EXPECT_TRUE(display->showing());
  EXPECT_EQ(display->targetName, "Thug");
  EXPECT_EQ(display->targetHealth, 75);
  Frames(1);
  EXPECT_EQ(Count("Hit(Clone)"), 0) << "spent";
}

// A landed hero blow freezes time for a moment and counts towards the combo; the time scale found is put
// back, and one set meanwhile by the pause, the failure panel or the furious attack stands.
TEST_F(DamageObjectTest, ALandedHeroBlowSlowsTimeBrieflyAndPutsBackTheScaleItFound) {
  BuildMission({{"Thug", 9}});
  vz::GameObject* hitTemplate = HitTemplate(1, 1, 0);
  // Lands one blow on a new thug. The frame runs before the blow, so the caller reads the time
  // scale right at the moment of contact. A blow does 1 + 1 = 2 damage against 1000 health, so no
  // thug dies.
  auto land = [&]() {
    vz::GameObject* thug = Enemy("Thug", {0, 0, 2}, 1000);
    Frames(1);
    auto* b = vz::Instantiate(hitTemplate, {0, 0, 1}, vz::Quat(1, 0, 0, 0))->GetComponent<BulletStatusC>();
    b->Setting(1, 0, "Player", hero);
    EXPECT_TRUE(b->Contact(thug));
    return thug;
  };
  // Set on the template, so every copy made by land has it. landThrown switches it off for one
  // blow and then on again, which the cases below depend on.
  hitTemplate->GetComponent<BulletStatusC>()->hitStop = true;
  auto landThrown = [&]() {
    hitTemplate->GetComponent<BulletStatusC>()->hitStop = false;
    land();
    hitTemplate->GetComponent<BulletStatusC>()->hitStop = true;
  };
  struct Case {
    const char* what;
    float found;      // the time scale when the blow lands
    float setMidway;  // set by someone else during the freeze; < 0: nobody
    float expected;   // the time scale once the freeze is over
    bool slowed;
  } cases[] = {
      {"normal play", 1.0f, -1, 1.0f, true},
      {"the furious attack", 0.5f, -1, 0.5f, true},
      {"the pause opens midway", 1.0f, 0.0f, 0.0f, true},
      {"the failure panel opens midway", 1.0f, 0.001f, 0.001f, true},
      {"the failure panel was already up", 0.001f, -1, 0.001f, false},
  };
  landThrown();
  EXPECT_EQ(vz::Time::timeScale, 1.0f) << "a thrown thing that lands flies on without a freeze";
  EXPECT_EQ(HitStopC::Combo(), 1) << "but it counts";
  for (const Case& c : cases) {
    vz::Time::timeScale = c.found;
    land();
    if (c.slowed) {
      // Below half of the scale found: under 0.5 in normal play and under 0.25 during the furious
      // attack.
      EXPECT_LT(vz::Time::timeScale, c.found * 0.5f) << c.what;
    } else {
      EXPECT_EQ(vz::Time::timeScale, c.found) << c.what;
    }
    if (c.setMidway >= 0) {
      // One frame passes first, so that the new scale arrives while the freeze is already running.
      Frames(1);
      vz::Time::timeScale = c.setMidway;
    }
    Frames(10);  // 0.17 s of real frames: well past the freeze
    EXPECT_EQ(vz::Time::timeScale, c.expected) << c.what;
  }
  vz::Time::timeScale = 1;
  // Blows in a row within the freeze lengthen it; they never slow time further.
  land();
  float slowed = vz::Time::timeScale;
  // With the frame inside land, the second blow comes three frames, or 0.05 s, after the first.
  Frames(2);
  land();
  EXPECT_EQ(vz::Time::timeScale, slowed);
  Frames(10);
  // The second blow landed while time was already slowed, so it must not take that slowed scale
  // for the one to put back.
  EXPECT_EQ(vz::Time::timeScale, 1.0f);
}

TEST_F(DamageObjectTest, BlowsLandedWithinTheWindowRunUpTheComboAndAGapStartsItAgain) {
  BuildMission({{"Thug", 9}});
  vz::GameObject* hitTemplate = HitTemplate(1, 1, 0);
  vz::GameObject* thug = Enemy("Thug", {0, 0, 2}, 1000);
  Frames(1);
  // Uses the same thug for each blow and runs a frame afterwards, so the spent object is gone
  // before the next one. The tag decides whether the blow belongs to the hero.
  auto land = [&](const char* shooterTag) {
    auto* b = vz::Instantiate(hitTemplate, {0, 0, 1}, vz::Quat(1, 0, 0, 0))->GetComponent<BulletStatusC>();
    b->Setting(1, 0, shooterTag, hero);
    b->Contact(thug);
    Frames(1);
  };
  EXPECT_EQ(HitStopC::Combo(), 0);
  for (int i = 1; i <= 3; ++i) {
    land("Player");
    EXPECT_EQ(HitStopC::Combo(), i);
    // A second between blows has to fit inside the combo window, or the count would start again at
    // 1 each time.
    Seconds(1.0);
  }
  land("Enemy");  // not the hero's blow (it finds no enemy to hurt either)
  EXPECT_EQ(HitStopC::Combo(), 3);
  Seconds(HitStopC::comboWindow + 0.1);
  EXPECT_EQ(HitStopC::Combo(), 0) << "the window passed";
  land("Player");
  EXPECT_EQ(HitStopC::Combo(), 1) << "a new run";
}

TEST_F(DamageObjectTest, TheEnemyBarShowsAKillOnlyBriefly) {
  BuildMission({{"Thug", 1}});
  auto* display = hero->AddComponent<EnemyHealthBarC>();
  display->ShowTarget("Thug", 20, 60);
  // 72 frames at 60 a second are 1.2 s. The same wait is used for both checks, so only the health
  // shown, 20 or 0, makes the difference.
  Frames(72);
  EXPECT_TRUE(display->showing()) << "a hurt enemy stays shown for a while";
  display->ShowTarget("Thug", 0, 60);
  Frames(72);
  EXPECT_FALSE(display->showing()) << "an empty bar gone after a second";
}

TEST_F(DamageObjectTest, EnemyHitsActOnHeroesAndAlliesOnly) {
  // The first argument is the shooter's tag and the second the target's. A hero's hit on an enemy
  // is covered by the contact tests.
  EXPECT_TRUE(BulletStatusC::Opposes("Enemy", "Player"));
  EXPECT_TRUE(BulletStatusC::Opposes("Enemy", "Ally"));
  EXPECT_FALSE(BulletStatusC::Opposes("Enemy", "Enemy"));
  EXPECT_FALSE(BulletStatusC::Opposes("Player", "Ally"));
  EXPECT_FALSE(BulletStatusC::Opposes("Player", "Player"));
  EXPECT_FALSE(BulletStatusC::Opposes("Bullet", "Enemy"));
}

TEST_F(DamageObjectTest, APenetratingHitGoesOnAndAnEvadedOneSaysSo) {
  BuildMission({{"Thug", 2}});
  vz::GameObject* a = Enemy("ThugA", {0, 0, 2});
  vz::GameObject* b2 = Enemy("ThugB", {0, 0, 4});
  b2->GetComponent<StatusC>()->dodge = true;
  Frames(1);
  vz::GameObject* hit = vz::Instantiate(HitTemplate(10, 10, 0), {0, 0, 1}, vz::Quat(1, 0, 0, 0));
  auto* b = hit->GetComponent<BulletStatusC>();
  // Without this the object would be used up by the first thug and the second contact would return
  // false.
  b->penetrate = true;
  b->Setting(0, 0, "Player", hero);
  EXPECT_TRUE(b->Contact(a));
  EXPECT_TRUE(b->Contact(b2));
  EXPECT_EQ(a->GetComponent<StatusC>()->health, 90);
  EXPECT_EQ(b2->GetComponent<StatusC>()->health, 100);
  Frames(1);
  EXPECT_EQ(Count("Hit(Clone)"), 1);
  std::vector<vz::GameObject*> pops = world->FindAllNamed("Popup(Clone)");
  // The popups are taken in the order they were made, so the second belongs to the dodging thug.
  // An evaded hit still counts as a contact and still shows a popup.
  ASSERT_EQ(pops.size(), 2u);
  EXPECT_EQ(pops[1]->GetComponent<DamagePopupC>()->text, "Evaded");
}

// The number sits just over the head of the character hit and keeps there while it is knocked about; it
// goes in its own time with the game's time stopped (a pause, the failure panel), and a character gone
// leaves it where the head was.
TEST_F(DamageObjectTest, TheNumberKeepsOverTheCharacterHitAndGoesInRealTimeWithTheGameStopped) {
  BuildMission({{"Thug", 2}});
  vz::GameObject* thug = Enemy("Thug", {0, 0, 2}, 1000);
  // With 1 health this one dies from the same 10 damage that the first one easily survives.
  vz::GameObject* other = Enemy("Thug", {0, 0, 6}, 1);
  Frames(1);
  // Returns the popup of the newest hit, relying on the list being in order of creation, or null
  // if there is none.
  auto hit = [&](vz::GameObject* target) {
    auto* b = vz::Instantiate(HitTemplate(10, 10, 0), {0, 0, 1}, vz::Quat(1, 0, 0, 0))->GetComponent<BulletStatusC>();
    b->Setting(0, 0, "Player", hero);
    EXPECT_TRUE(b->Contact(target));
    std::vector<vz::GameObject*> pops = world->FindAllNamed("Popup(Clone)");
    return pops.empty() ? nullptr : pops.back()->GetComponent<DamagePopupC>();
  };
  DamagePopupC* p = hit(thug);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->over.get(), thug);
  auto* cc = thug->GetComponent<vz::CharacterController>();
  // The capsule's top: its centre height plus half its height. The thug's feet are at y = 0, so
  // this is also the height in the world.
  const float head = cc->center.y + cc->height / 2;
  ExpectNear(p->Anchor(), {0, head + p->above, 2}, 0.02f);
  thug->transform()->SetPosition({4, 0, 3});
  Frames(1);
  EXPECT_NEAR(p->Anchor().x, 4, 0.2f) << "it goes with the character";
  EXPECT_NEAR(p->Anchor().z, 3, 0.2f);  // a flinch pushes it a little
  EXPECT_GT(p->Anchor().y, head + p->above) << "and rises";
  EXPECT_LT(p->Anchor().y, head + p->above + p->rise + 0.01f);

  EXPECT_TRUE(p->visible());
  vz::Time::timeScale = 0;
  EXPECT_FALSE(p->visible()) << "not over the pause or failure panel";
  // Frames still run with the time scale at 0, so the popup must count its life in real time. Its
  // object is destroyed during this wait, and p is not used after it.
  Seconds(p->lifetime + 0.1);
  EXPECT_EQ(Count("Popup(Clone)"), 0) << "gone in its time with the game stopped";

  vz::Time::timeScale = 1;
  DamagePopupC* last = hit(other);  // a fatal blow
  ASSERT_TRUE(last);
  // Long enough for the beaten thug to be removed but not for the popup to run out, so the anchor
  // has no character left to follow.
  Frames(2);
  EXPECT_EQ(Count("Thug"), 1) << "the other one is beaten and gone";
  ASSERT_EQ(Count("Popup(Clone)"), 1);
  EXPECT_NEAR(last->Anchor().z, 6, 0.2f) << "where the head was";
  EXPECT_GT(last->Anchor().y, head);
}

TEST_F(DamageObjectTest, AChildDamageObjectDealsItsMastersHitAndEffectsGoOnTime) {
  vz::GameObject* master = vz::Instantiate(HitTemplate(10, 10, 0));
  // The master's total is 25 + 10 = 35. It must be settled before the first frame, when the piece
  // copies the total and the shooter's tag.
  master->GetComponent<BulletStatusC>()->Setting(25, 0, "Enemy", nullptr);
  vz::GameObject* piece = Make("Piece");
  piece->AddComponent<BulletStatusC>();
  piece->AddComponent<BulletChildGetDamageC>()->master = master;
  vz::GameObject* orphan = Make("Orphan");
  orphan->AddComponent<BulletStatusC>()->totalDamage = 3;
  orphan->AddComponent<BulletChildGetDamageC>();
  vz::GameObject* smoke = Make("Smoke");
  smoke->AddComponent<DestroyObjectC>()->duration = 0.5f;
  Frames(1);
  EXPECT_EQ(piece->GetComponent<BulletStatusC>()->totalDamage, 35);
  EXPECT_EQ(piece->GetComponent<BulletStatusC>()->shooterTag, "Enemy");
  EXPECT_EQ(orphan->GetComponent<BulletStatusC>()->totalDamage, 3) << "no master: its own hit stays";
  // With the frame above, the smoke is about 0.42 s old here and about 0.62 s at the second check,
  // on either side of its 0.5 s.
  Seconds(0.4);
  EXPECT_EQ(Count("Smoke"), 1);
  Seconds(0.2);
  EXPECT_EQ(Count("Smoke"), 0);
}

}  // namespace
}  // namespace hero_test
