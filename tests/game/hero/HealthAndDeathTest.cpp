// The hero's health fills and healing, the status panel's bars, experience, death models and fire.
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "game/hero/CatchFireC.h"
#include "game/hero/GainEXPC.h"
#include "game/hero/HealthBarC.h"
#include "game/hero/NewHealthBarC.h"
#include "game/hero/PlayerDeath.h"
#include "game/hero/PlayerDeathModel.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/hero/StatusC.h"
#include "game/hud/gameplay.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

// Builds small worlds by hand and checks the hero's status bars, potion healing, experience gain,
// death models and burning hits through the values the components leave behind. HealthTest puts a
// StatusC and a NewHealthBarC on one hero, so a test writes the status, runs a frame and reads the
// fill of the linked images. Healing goes the other way: the bar component changes the health in
// that same StatusC. The later fixtures follow the same pattern, with components set up first and
// a frame run before the results are read, while BarWidth is a plain calculation that needs no
// world.
class HealthTest : public WorldFixture {
 protected:
  vz::GameObject* hero = nullptr;
  StatusC* status = nullptr;
  NewHealthBarC* bars = nullptr;
  vz::ui::Image *health = nullptr, *power = nullptr, *stamina = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    hero = Make("Hero");
    hero->tag = "Player";
    status = hero->AddComponent<StatusC>();
    status->maxHealth = status->health = 200;
    health = Make("Health")->AddComponent<vz::ui::Image>();
    power = Make("Power")->AddComponent<vz::ui::Image>();
    stamina = Make("Stamina")->AddComponent<vz::ui::Image>();
    bars = hero->AddComponent<NewHealthBarC>();
    bars->health = health;
    bars->power = power;
    bars->stamina = stamina;
  }
};

TEST_F(HealthTest, TheHealthFillIsOutOfAFixed200AndEmptyFrom16Down) {
  struct Case {
    int hp, maxHp;
    float fill;
  };
  // 100 of 400 gives 0.5, not 0.25, so the maximum has no part in the fill. 17 still shows its
  // true 17 / 200 = 0.085, while 16 drops straight to 0 instead of 0.08.
  const Case cases[] = {{200, 200, 1.0f}, {100, 200, 0.5f}, {100, 400, 0.5f}, {17, 200, 0.085f},
                        {16, 200, 0.0f},  {10, 200, 0.0f},  {0, 200, 0.0f}};
  for (const Case& c : cases) {
    status->maxHealth = c.maxHp;
    status->health = c.hp;
    Frames(1);
    EXPECT_FLOAT_EQ(health->fillAmount, c.fill) << c.hp << " of " << c.maxHp;
  }
}

TEST_F(HealthTest, PowerAndStaminaFillsFollowTheirSources) {
  auto* input = hero->AddComponent<PlayerInputControllerC>();
  input->maxStamina = 100;
  // This frame comes before the values are written, so the fills checked below come from a later
  // frame than the input component's first.
  Frames(1);
  input->stamina = 40;
  status->maxMana = 100;
  status->mana = 25;
  Frames(1);
  EXPECT_FLOAT_EQ(stamina->fillAmount, 0.4f);
  // Without a charge value of its own the power bar shows the mana the skills spend.
  EXPECT_FLOAT_EQ(power->fillAmount, 0.25f);
}

TEST_F(HealthTest, HealingStopsAtTheMaximumAndEachPotionContactHealsAgain) {
  // 190 + 40 would be 230, so this call meets the cap of 200; the next one, 100 + 40, stays below
  // it and is added in full.
  status->health = 190;
  bars->increaseHealth(40);
  EXPECT_EQ(status->health, 200);
  status->health = 100;
  bars->increaseHealth(40);
  EXPECT_EQ(status->health, 140);
  bars->increaseHealth(2147483647);  // a broken amount cannot wrap round into damage
  EXPECT_EQ(status->health, 200);

  status->health = 50;
  // Each contact is worth 40: 50 becomes 130 after two, and the clone's makes it 170. The name
  // decides, with or without the "(Clone)" suffix; the near match "Potion" and a null object leave
  // the health alone.
  vz::GameObject* potion = Make("PotionC");
  bars->Entered(potion);
  bars->Entered(potion);
  EXPECT_EQ(status->health, 130) << "the potion stays and heals on every contact";
  bars->Entered(Make("PotionC(Clone)"));
  EXPECT_EQ(status->health, 170);
  bars->Entered(Make("Potion"));
  bars->Entered(nullptr);
  EXPECT_EQ(status->health, 170);
  EXPECT_TRUE(potion) << "the pick-up does not remove the potion";
}

TEST_F(HealthTest, APotionZoneHealsTheHeroWalkingIntoIt) {
  auto* ground = Wall("Ground", {0, -0.5f, 0}, {50, 1, 50});
  (void)ground;
  auto* cc = hero->AddComponent<vz::CharacterController>();
  cc->radius = 0.35f;
  cc->height = 1.8f;
  cc->center = {0, 0.98f, 0};
  vz::GameObject* potion = Make("PotionC", {0, 0, 3});
  auto* zone = potion->AddComponent<vz::SphereCollider>();
  zone->isTrigger = true;
  zone->radius = 0.9f;
  zone->center = {0, 1, 0};
  status->health = 100;
  Frames(2);
  // Sixty moves of 0.1 carry the hero from z 0 to about 6, right through the zone, which spans z
  // 2.1 to 3.9. He overlaps it for many frames, so healing per frame would give far more than 140.
  for (int i = 0; i < 60; ++i) {
    cc->Move({0, 0, 0.1f});
    Frames(1);
  }
  EXPECT_EQ(status->health, 140) << "one contact, one heal";
}

TEST(HealthBarWidth, IsTheIntegerPercentTimesTheMultiplier) {
  EXPECT_FLOAT_EQ(HealthBarC::BarWidth(150, 200, 1.6f), 120.0f);
  // The percentage keeps its fraction here: 33.33 times 1.6 is about 53.33, where a percentage cut
  // to 33 would give 52.8.
  EXPECT_FLOAT_EQ(HealthBarC::BarWidth(1, 3, 1.6f), 100.0f / 3.0f * 1.6f);
  EXPECT_FLOAT_EQ(HealthBarC::BarWidth(200, 200, 1.6f), 160.0f);
  EXPECT_FLOAT_EQ(HealthBarC::BarWidth(5, 0, 1.6f), 0.0f) << "a record with no maximum draws no bar";
}

class ExperienceTest : public WorldFixture {};

TEST_F(ExperienceTest, AGainBigEnoughForTwoLevelsLevelsTwice) {
  vz::GameObject* hero = Make("Hero");
  hero->tag = "Player";
  auto* st = hero->AddComponent<StatusC>();
  // The status gets a frame of its own first, so the level and limit asserted next are the
  // starting point for the sums below.
  Frames(1);
  ASSERT_EQ(st->level, 1);
  ASSERT_EQ(st->maxExp, 100);
  vz::GameObject* chest = Make("Chest");
  chest->AddComponent<GainEXPC>()->expGain = 230;  // 100 for level 2, 125 for level 3, 5 left
  Frames(1);
  EXPECT_EQ(st->level, 3);
  EXPECT_EQ(st->exp, 5);
  // The limits run 100, 125, 156, which fits a rise of a quarter per level with the fraction
  // dropped: 125 * 1.25 = 156.25.
  EXPECT_EQ(st->maxExp, 156);
  EXPECT_EQ(st->health, st->maxHealth) << "a level up heals";
  Frames(5);
  EXPECT_EQ(st->level, 3) << "given once, at start";
}

TEST_F(ExperienceTest, TheDefaultGainGoesToTheNamedPlayerAndNoStatusMeansNothing) {
  vz::GameObject* other = Make("Other");
  auto* st = other->AddComponent<StatusC>();
  auto* gain = Make("Reward")->AddComponent<GainEXPC>();
  // An explicit player wins over the tagged one. The second reward names nobody, and if it also
  // reached this object the total would be 40 instead of 20.
  gain->player = other;
  vz::GameObject* plain = Make("Plain");
  plain->tag = "Player";
  Make("Reward2")->AddComponent<GainEXPC>();  // the tagged hero has no status: nothing happens
  Frames(1);
  EXPECT_EQ(st->exp, 20);
}

class DeathModelTest : public WorldFixture {
 protected:
  // Names end in the index and the order is kept, so position i in the result is choice i for the
  // component under test.
  std::vector<vz::Ref<vz::GameObject>> List(const std::string& prefix, int n) {
    std::vector<vz::Ref<vz::GameObject>> out;
    for (int i = 0; i < n; ++i) out.push_back(Make(prefix + std::to_string(i)));
    return out;
  }
  // One digit per entry in list order, 1 for active: "010" means that only the second object
  // shows. The entries must exist, since each is dereferenced.
  static std::string Shown(const std::vector<vz::Ref<vz::GameObject>>& list) {
    std::string s;
    for (const auto& o : list) s += o->activeSelf() ? "1" : "0";
    return s;
  }
};

TEST_F(DeathModelTest, TheDeathModelWearsTheLoadoutsFirstChoicesInAFreshProcess) {
  auto* death = Make("Body")->AddComponent<PlayerDeath>();
  death->models = List("Outfit", 3);
  death->HeadObjects = List("Head", 3);
  death->Weapons = List("Gadget", 5);
  Frames(1);
  EXPECT_EQ(Shown(death->models), "100");
  EXPECT_EQ(Shown(death->HeadObjects), "100");
  EXPECT_EQ(Shown(death->Weapons), "10000");
}

TEST_F(DeathModelTest, ShortListsShowNothingInsteadOfFailing) {
  auto* death = Make("Body")->AddComponent<PlayerDeath>();
  death->models = {};
  // The outfit list is empty but the heads are not, which shows that the missing outfit is logged
  // and the head choice still goes ahead.
  death->HeadObjects = List("Head", 2);
  Frames(1);
  EXPECT_EQ(Shown(death->HeadObjects), "10");
  EXPECT_TRUE(vz::logsink::Contains("No outfit at index 0"));
}

TEST_F(DeathModelTest, TheModelHolderShowsTheClassWideHeroIndex) {
  auto* holder = Make("Models")->AddComponent<PlayerDeathModel>();
  holder->models = List("Model", 3);
  // The index is shared by the class rather than held by the holder, so it is set before the frame
  // in which the holder picks its model.
  gameplay::count = 1;
  Frames(1);
  EXPECT_EQ(Shown(holder->models), "010");
}

TEST_F(DeathModelTest, ABurningHitSetsOnlyTheFirstEnemyOnFire) {
  vz::GameObject* fire = world->CreateTemplate("Fire");
  auto* burn = Make("Fireball")->AddComponent<CatchFireC>();
  burn->fire = fire;
  // Both targets stand away from the origin, so a fire left at its template's position would fail
  // the position check. The first hit clears allowFire, and the second call then adds no child.
  vz::GameObject* first = Make("Thug", {3, 0, 4});
  vz::GameObject* second = Make("Thug2", {6, 0, 4});
  burn->catchFire(first);
  burn->catchFire(second);
  Frames(1);
  ASSERT_EQ(first->transform()->childCount(), 1);
  EXPECT_EQ(first->transform()->GetChild(0)->gameObject()->name, "Fire(Clone)");
  EXPECT_EQ(first->transform()->GetChild(0)->position(), first->transform()->position());
  EXPECT_EQ(second->transform()->childCount(), 0);
  EXPECT_FALSE(burn->allowFire);
}

}  // namespace
}  // namespace hero_world_test
