// The hero's attack component: combo timing, the lock after the last step, skills, freeze and knock-back.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

// Drives one AttackTriggerC with scripted button presses and stepped frames, then judges it by the
// number of punch clones, its public state and the hero's position. SetUp assembles the hero while
// inactive and puts it on the `waking` list, so a test can still change fields until its first
// Frames call. That is why each test makes its changes to the component's set-up first and then
// runs one frame. UseLegacy swaps the animation path, Press plays one button press and Hits counts
// the results.
class AttackTest : public HeroFixture {
 protected:
  AttackTriggerC* attack = nullptr;

  void SetUp() override {
    HeroFixture::SetUp();
    vz::anim::Install(*world);
    hero = Make("Hero");
    // The hero stays inactive until its fields are filled: the attack point and combo below are
    // assigned after AddComponent, and a component that woke at once would find them empty.
    hero->SetActive(false);
    waking.push_back(hero);
    heroStatus = hero->AddComponent<StatusC>();
    heroStatus->atk = 12;
    attack = hero->AddComponent<AttackTriggerC>();
    attack->attackPoint = Make("AttackPoint", {0, 1, 1}, hero)->transform();
    vz::GameObject* hit = Template("Punch");
    hit->AddComponent<BulletStatusC>();
    attack->attackPrefab = hit;
    attack->attackCombo = {vz::Asset<vz::anim::Clip>("punch1"), vz::Asset<vz::anim::Clip>("punch2"),
                           vz::Asset<vz::anim::Clip>("punch3")};
    attack->autoFaceRange = 0;
  }
  // Hero with legacy clips on its model, so the last step holds for the clip's length.
  void UseLegacy() {
    // Both callers do this before their first frame, so the component starts with the legacy model
    // already in place.
    attack->useMecanim = false;
    vz::GameObject* model = Make("Model", {0, 0, 0}, hero);
    model->AddComponent<vz::Animation>()->playAutomatically = false;
    attack->mainModel = model;
  }
  // The button is down for exactly one frame, so one call is one press. That frame counts towards
  // the timings in the tests.
  void Press() {
    vz::Input::ScriptButton("Fire1", true);
    Frames(1);
    vz::Input::ScriptButton("Fire1", false);
  }
  // The template gets no lifetime in SetUp, so clones pile up and the count is a running total for
  // the test.
  int Hits() { return Count("Punch(Clone)"); }
};

TEST_F(AttackTest, APressAt0_3ContinuesTheComboAndOneAfter0_75StartsAgain) {
  Frames(1);
  EXPECT_EQ(hero->tag, "Player");
  Press();
  EXPECT_EQ(Hits(), 1) << "the first hit comes at once";
  EXPECT_EQ(attack->c, 0);
  Seconds(0.1);
  EXPECT_EQ(attack->c, 1);
  // The hit falls on the second frame of the test, hence two kDt on top of the 0.25 s cool-down,
  // with a frame and a half of slack either way.
  EXPECT_NEAR(attack->nextFire, 0.1f + 0.15f + kDt * 2, kDt * 1.5f);
  Seconds(0.2);  // 0.3 s after the hit
  Press();
  EXPECT_EQ(Hits(), 2);
  // The step counter moves on a little after the hit, as the 0 and then 1 above show, so it is
  // read after a wait.
  Seconds(0.15);
  EXPECT_EQ(attack->c, 2) << "continued with the second step";

  Seconds(0.9);  // well past the 0.25 s cool-down and the 0.5 s window
  Press();
  Seconds(0.15);
  // Had the combo continued, the third step would have run and wrapped the counter to 0; a 1 can
  // only follow the first step.
  EXPECT_EQ(attack->c, 1) << "started again from the first step";
}

TEST_F(AttackTest, PressesDuringAHitAreDroppedButTheAttackButtonWaits) {
  Frames(1);
  Press();
  Frames(3);
  Press();  // during the running hit
  // Long enough for the cool-down to end, so a press that had been kept would show up as a second
  // hit.
  Seconds(0.4);
  EXPECT_EQ(Hits(), 1) << "a dropped press is not served later";

  Press();
  Frames(2);
  attack->Hit();  // the on-screen button during the hit
  EXPECT_TRUE(attack->hitting);
  Seconds(0.3);
  EXPECT_EQ(Hits(), 3) << "kept and served once attacking is allowed again";
  EXPECT_FALSE(attack->hitting);
}

TEST_F(AttackTest, AfterTheThirdStepNothingRunsForTheLastClipsLength) {
  UseLegacy();
  Frames(1);
  float hold = static_cast<vz::Animation*>(attack->mainModel->GetComponent<vz::Animation>())->State("punch3")->length();
  // The loop ends 0.3 s after the third press; with a shorter clip the lock could have run out
  // before it is checked.
  ASSERT_GT(hold, 0.3f);
  for (int i = 0; i < 3; ++i) {
    Press();
    // Past the 0.25 s cool-down but inside the 0.75 s window, so the three presses run steps one,
    // two and three.
    Seconds(0.3);
  }
  ASSERT_EQ(Hits(), 3);
  EXPECT_TRUE(attack->atkDelay);
  EXPECT_EQ(attack->c, 0);
  // Locked: no knock-back movement and no attack while the clip plays.
  vz::Vec3 at = hero->transform()->position();
  attack->Flinch({1, 0, 0});
  attack->Hit();
  Seconds(0.15);
  EXPECT_EQ(hero->transform()->position(), at);
  EXPECT_EQ(Hits(), 3);
  Seconds(hold);
  EXPECT_FALSE(attack->atkDelay);
  Frames(1);
  EXPECT_EQ(Hits(), 4) << "the waiting button press is served after the lock";
}

TEST_F(AttackTest, TheLegacyComboClipsGoOnLayer15) {
  UseLegacy();
  Frames(1);
  auto* anim = attack->mainModel->GetComponent<vz::Animation>();
  EXPECT_EQ(anim->State("punch1")->layer, 15);
  EXPECT_EQ(anim->State("punch3")->layer, 15);
}

TEST_F(AttackTest, FrozenOrPausedTheHeroNeitherAttacksNorIsPushed) {
  Frames(1);
  heroStatus->freeze = true;
  attack->Flinch({1, 0, 0});
  Press();
  Seconds(0.3);
  EXPECT_EQ(Hits(), 0);
  EXPECT_EQ(hero->transform()->position(), vz::Vec3(0));
  heroStatus->freeze = false;
  vz::Time::timeScale = 0;
  Press();
  Frames(5);
  EXPECT_EQ(Hits(), 0);
  // The time scale is global, not part of the world, so it is put back before the test ends.
  vz::Time::timeScale = 1;
}

TEST_F(AttackTest, AFlinchPushesTheHeroAlongTheHitFor0_2Seconds) {
  Frames(1);
  attack->Flinch({1, 0, 0});
  EXPECT_TRUE(attack->flinch);
  Seconds(0.5);
  EXPECT_FALSE(attack->flinch);
  // 1.2 m is 0.2 s at 6 m/s; the tolerance is the distance covered in one frame, plus one percent
  // for rounding.
  EXPECT_NEAR(hero->transform()->position().x, 1.2f, 6 * kDt * 1.01f);
  EXPECT_EQ(attack->knock, vz::Vec3(1, 0, 0));
}

TEST_F(AttackTest, TheMeleeDashCarriesTheHeroForward) {
  Frames(1);
  Press();
  Seconds(0.5);
  // 1.0 m is 0.2 s at 5 m/s, again give or take one frame.
  EXPECT_NEAR(hero->transform()->position().z, 1.0f, 5 * kDt * 1.01f);
  attack->WhileAttackSet(1);
  EXPECT_EQ(attack->whileAttack, whileAtk::Immobile);
  vz::Vec3 at = hero->transform()->position();
  Seconds(0.5);
  Press();
  Seconds(0.5);
  EXPECT_EQ(hero->transform()->position(), at);
}

TEST_F(AttackTest, TheHitCarriesTheHerosAttackAtTheAttackPoint) {
  heroStatus->weaponAtk = 8;
  Frames(1);
  Press();
  vz::GameObject* hit = world->FindAny("Punch(Clone)");
  ASSERT_TRUE(hit);
  auto* b = hit->GetComponent<BulletStatusC>();
  // The hero's own 12 from SetUp plus the weapon's 8.
  EXPECT_EQ(b->playerAttack, 20);
  EXPECT_EQ(b->shooterTag, "Player");
  EXPECT_EQ(b->shooter.get(), hero);
  EXPECT_EQ(hit->transform()->position(), vz::Vec3(0, 1, 1));
}

TEST_F(AttackTest, SkillsNeedMoreManaThanTheirCostAndNeverSpendIt) {
  vz::GameObject* bolt = Template("Bolt");
  bolt->AddComponent<BulletStatusC>();
  attack->skillPrefab[0] = bolt;
  attack->skillAnimation[0] = vz::Asset<vz::anim::Clip>("cast");
  attack->manaCost[0] = 30;
  heroStatus->mana = 30;
  Frames(1);
  auto cast = [&] {
    vz::Input::ScriptButton("Shoot", true);
    Frames(1);
    vz::Input::ScriptButton("Shoot", false);
    // Outlasts the cast, so the next one is not refused merely because this one is still running.
    Seconds(2.0);
  };
  cast();
  EXPECT_EQ(Count("Bolt(Clone)"), 0) << "mana equal to the cost is refused";
  heroStatus->mana = 31;
  cast();
  // Two casts in a row show that mana is not spent: at 31, paying 30 for the first would leave 1
  // and the second would be refused.
  cast();
  EXPECT_EQ(Count("Bolt(Clone)"), 2);
  EXPECT_EQ(heroStatus->mana, 31);
  heroStatus->silence = true;
  cast();
  EXPECT_EQ(Count("Bolt(Clone)"), 2);
}

TEST_F(AttackTest, WithoutAnAttackPointTheComponentIdlesForGood) {
  attack->attackPoint = nullptr;
  Frames(1);
  EXPECT_TRUE(vz::logsink::Contains("Please assign Attack Point"));
  EXPECT_TRUE(attack->freeze);
  Press();
  Frames(10);
  EXPECT_EQ(Hits(), 0);
}

TEST_F(AttackTest, AnAttackPointTemplateIsCopiedOntoTheHero) {
  attack->attackPoint = nullptr;
  attack->attackPointPrefab = Template("Point");
  Frames(1);
  ASSERT_TRUE(attack->attackPoint);
  EXPECT_EQ(attack->attackPoint->parent(), hero->transform());
}

TEST_F(AttackTest, AnEmptyComboStepIsReportedAndSkipped) {
  attack->attackCombo[1] = vz::Asset<vz::anim::Clip>();
  Frames(1);
  Press();
  Seconds(0.3);
  Press();
  Seconds(0.3);
  // The first press hits with step one; the second lands on the empty step, which logs the message
  // and spawns nothing.
  EXPECT_EQ(Hits(), 1);
  EXPECT_TRUE(vz::logsink::Contains("Please assign attack animation in Attack Combo"));
}

}  // namespace
}  // namespace hero_test
