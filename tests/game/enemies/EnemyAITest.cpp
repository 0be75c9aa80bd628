// The enemy AI: its search radius, waking, the attack loop, cancelling by a hit, flee mode and giving up.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/StickmanRenderer.h"

#include <cmath>

#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

// Drives a single enemy's AI through scripted scenes: each test places the hero and an enemy,
// steps simulated time in frames or seconds, then reads the AI's fields and the enemy's transform
// directly. Blows are observed indirectly, by counting the copies of a shared template that the
// enemy spawns when its wind-up ends. That template has to exist before an enemy is made, because
// it is handed over at creation. Most timings hang on two figures, a 0.3 s wind-up and a 2.8 s
// cycle, so changing either in the AI moves the waits here.
class EnemyAITest : public HeroFixture {
 protected:
  vz::GameObject* swing = nullptr;
  void SetUp() override {
    HeroFixture::SetUp();
    BuildMission({{"Thug", 3}});
    swing = Template("Swing");
    swing->AddComponent<BulletStatusC>();
  }
  // Health is set after the enemy is made with maxHealth, so 99 against 100 gives a hurt enemy.
  // Only StatusC receives atk here, yet a later test expects 9 in the AI too.
  vz::GameObject* Thug(vz::Vec3 at, int health = 100, int maxHealth = 100) {
    vz::GameObject* e = Enemy("Thug", at, maxHealth);
    e->GetComponent<StatusC>()->health = health;
    e->GetComponent<StatusC>()->atk = 9;
    e->GetComponent<AIsetC>()->bulletPrefab = swing;
    return e;
  }
  void PlaceHero(vz::Vec3 at) { hero->transform()->SetPosition(at); }
  // Goes by the name of a spawned copy, so the template itself, named "Swing", is not counted.
  int Swings() { return Count("Swing(Clone)"); }
};

TEST_F(EnemyAITest, TheSearchReaches118WhenHurtAnd15Otherwise) {
  struct Case {
    bool hurt;
    float distance;
    bool found;
  } cases[] = {{false, 14, true}, {false, 16, false}, {true, 110, true}, {true, 117.5f, true}, {true, 119, false}};
  // The distances bracket both radii: 14 and 16 around 15, 117.5 and 119 around 118. The hero is
  // moved before the enemy exists, so its first frame already searches from the final distance.
  for (const Case& c : cases) {
    PlaceHero({c.distance, 0, 0});
    vz::GameObject* e = Thug({0, 0, 0}, c.hurt ? 99 : 100);
    auto* ai = e->GetComponent<AIsetC>();
    Frames(1);
    EXPECT_EQ(ai->searchRadius(), c.hurt ? 118.0f : 15.0f);
    EXPECT_EQ(bool(ai->followTarget), c.found) << "hurt " << c.hurt << " at " << c.distance;
    if (c.found) {
      EXPECT_EQ(ai->followState, AIState::Moving) << "a hurt enemy wakes whatever the distance";
    }
    // Removed at once so that the next case starts with one enemy.
    vz::DestroyImmediate(e);
  }
}

TEST_F(EnemyAITest, AnIdleEnemyFarFromEveryFighterAnimatesSparinglyAndFullyOnceOneComesNear) {
  PlaceHero({0, 0, 0});
  vz::GameObject* e = Thug({80, 0, 0});
  auto* ai = e->GetComponent<AIsetC>();
  ai->animator = e->AddComponent<vz::Animator>();
  Frames(3);
  EXPECT_FALSE(ai->animator->enabled()) << "stepped by the AI every fourth frame instead";
  PlaceHero({60, 0, 0});
  Frames(2);
  EXPECT_TRUE(ai->animator->enabled());
  // The hero goes back to 80 units away, the distance that switched the animator off above, so
  // only farAnimation can make the difference.
  ai->farAnimation = 0;
  PlaceHero({0, 0, 0});
  Frames(2);
  EXPECT_TRUE(ai->animator->enabled()) << "0 animates at every distance";
}

TEST_F(EnemyAITest, ATargetMoreThanFourUnitsAboveDoesNotWakeAnIdleEnemy) {
  PlaceHero({5, 4.5f, 0});
  auto* ai = Thug({0, 0, 0})->GetComponent<AIsetC>();
  // The hero is about 6.7 units off, well inside the search radius of 15, so height alone keeps
  // the enemy idle. A whole second rules out a mere delay in waking.
  Seconds(1);
  EXPECT_TRUE(ai->followTarget) << "seen";
  EXPECT_EQ(ai->followState, AIState::Idle) << "but not woken";
  PlaceHero({5, 3.9f, 0});
  Frames(1);
  EXPECT_EQ(ai->followState, AIState::Moving);
}

TEST_F(EnemyAITest, AnEnemyWalksUpAndAttacksEvery2_8Seconds) {
  PlaceHero({6, 0, 0});
  vz::GameObject* e = Thug({0, 0, 0});
  auto* ai = e->GetComponent<AIsetC>();
  Frames(1);
  EXPECT_EQ(ai->followState, AIState::Moving);
  // The walk is about 4 units. It has to be over within 1.2 s, yet the 0.3 s wind-up must still be
  // running afterwards, which holds for walking speeds of roughly 3.3 to 4.4 units per second.
  Seconds(1.2);
  float d = vz::Distance(e->transform()->position(), hero->transform()->position());
  EXPECT_LE(d, 2.0f + 4 * kDt) << "stops within striking distance";
  EXPECT_GE(d, 2.0f - 4 * kDt);
  EXPECT_EQ(ai->followState, AIState::Pausing);
  EXPECT_GT(e->transform()->forward().x, 0.99f) << "faces its target";
  // The attack began when it arrived; count blows from there.
  ASSERT_TRUE(ai->attacking);
  // Blows come 0.3 s into the attack and then every 2.8 s: two in the next 5.5 s.
  EXPECT_EQ(Swings(), 0);
  // A third blow would come 5.9 s after the attack began. Less than 0.3 s of that has passed
  // already, so it stays outside this 5.5 s wait.
  Seconds(2.8 * 2 - 0.1);
  EXPECT_EQ(Swings(), 2);
  std::vector<vz::GameObject*> hits = world->FindAllNamed("Swing(Clone)");
  ASSERT_FALSE(hits.empty());
  auto* b = hits.back()->GetComponent<BulletStatusC>();
  EXPECT_EQ(b->shooterTag, "Enemy");
  EXPECT_EQ(b->shooter.get(), e);
  EXPECT_EQ(ai->atk, 9);
}

TEST_F(EnemyAITest, AHitDuringTheWindUpCancelsTheBlowAndKnocksTheEnemyBack) {
  PlaceHero({1.5f, 0, 0});
  vz::GameObject* e = Thug({0, 0, 0});
  auto* ai = e->GetComponent<AIsetC>();
  Frames(2);
  ASSERT_TRUE(ai->attacking) << "in reach: the wind-up runs";
  Seconds(0.1);
  vz::Vec3 at = e->transform()->position();
  e->SendMessage("Flinch", vz::Arg::Vector({1, 0, 0}));
  // No frame runs between the message and this check, so the cancel must happen inside the Flinch
  // call itself.
  EXPECT_TRUE(ai->cancelAttack);
  Seconds(0.2);
  EXPECT_FALSE(ai->flinch);
  // Positive means movement towards -x, away from the hero at x = 1.5, although the vector passed
  // to Flinch points to +x.
  float pushed = at.x - e->transform()->position().x;
  EXPECT_NEAR(pushed, 1.2f, 6 * kDt * 1.5f) << "0.2 s at 6 units per second, away from the hero";
  // Brings the time since the attack was seen running to 0.4 s, past the 0.3 s at which the blow
  // would have fallen.
  Seconds(0.1);
  EXPECT_FALSE(ai->attacking);
  EXPECT_EQ(Swings(), 0) << "the cancelled blow creates nothing";
}

TEST_F(EnemyAITest, WithoutAHitTheWindUpEndsInABlow) {
  PlaceHero({1.5f, 0, 0});
  Thug({0, 0, 0});
  Frames(2);
  // The frames above may already have used some of the wind-up, so stopping at 0.25 s leaves them
  // 0.05 s before the blow is due.
  Seconds(0.25);
  EXPECT_EQ(Swings(), 0);
  Seconds(0.1);
  EXPECT_EQ(Swings(), 1);
}

TEST_F(EnemyAITest, TheWindUpMarkerShowsFromTheWindUpUntilTheBlowOrItsCancel) {
  PlaceHero({1.5f, 0, 0});
  vz::GameObject* e = Thug({0, 0, 0});
  auto* ai = e->GetComponent<AIsetC>();
  vz::GameObject* marker = Make("WindUp", {0, 2.2f, 0}, e);
  // Starts dark, so finding it lit later proves the AI switched it on.
  marker->SetActive(false);
  ai->windUpMarker = marker;
  Frames(2);
  ASSERT_TRUE(ai->attacking);
  EXPECT_TRUE(marker->activeSelf()) << "lit for the wind-up";
  Seconds(0.3);
  EXPECT_EQ(Swings(), 1);
  EXPECT_FALSE(marker->activeSelf()) << "out with the blow";
  // With the 0.3 s above this makes 2.8 s, one full cycle, which lands just inside the second
  // wind-up and before its blow at 3.1 s.
  Seconds(2.5);
  ASSERT_TRUE(ai->attacking) << "the next blow's wind-up";
  EXPECT_TRUE(marker->activeSelf());
  e->SendMessage("Flinch", vz::Arg::Vector({1, 0, 0}));
  EXPECT_FALSE(marker->activeSelf()) << "a cancelled blow puts it out at once";
  Seconds(0.5);
  EXPECT_EQ(Swings(), 1);
  e->SetActive(false);
  EXPECT_FALSE(marker->activeSelf()) << "an enemy hidden mid wind-up does not come back with it lit";
}

TEST_F(EnemyAITest, EachBlowTakenFlashesTheBodyAndItsOwnColourComesBack) {
  for (bool stable : {false, true}) {
    PlaceHero({1.5f, 0, 0});
    vz::GameObject* e = Thug({0, 0, 0});
    auto* ai = e->GetComponent<AIsetC>();
    // Both settings are tried because a stable enemy ignores the flinch but must still flash.
    ai->stability = stable;
    auto* body = e->AddComponent<vz::StickmanRenderer>();
    const vz::Color own{0.9f, 0.4f, 0.2f, 1};
    body->color = own;
    Frames(2);
    e->SendMessage("Flinch", vz::Arg::Vector({1, 0, 0}));
    EXPECT_EQ(body->color.g, ai->hurtColor.g) << "stable " << stable << ": the blow shows";
    Seconds(0.05);
    e->SendMessage("Flinch", vz::Arg::Vector({1, 0, 0}));  // a second blow within the flash
    // Counted from the second blow, which arrived while the body wore the flash colour. Were that
    // colour saved as the body's own, it would be restored here and the checks would fail.
    Seconds(ai->hurtFlashTime + 0.05);
    EXPECT_EQ(body->color.r, own.r) << "stable " << stable << ": its own colour, not the flash's";
    EXPECT_EQ(body->color.g, own.g);
    EXPECT_EQ(body->color.b, own.b);
    vz::DestroyImmediate(e);
  }
}

TEST_F(EnemyAITest, AStableEnemyIgnoresFlinches) {
  PlaceHero({1.5f, 0, 0});
  vz::GameObject* e = Thug({0, 0, 0});
  auto* ai = e->GetComponent<AIsetC>();
  ai->stability = true;
  Frames(2);
  e->SendMessage("Flinch", vz::Arg::Vector({1, 0, 0}));
  EXPECT_FALSE(ai->flinch);
  Seconds(0.4);
  EXPECT_EQ(Swings(), 1);
}

TEST_F(EnemyAITest, AFleeingEnemyNeverAttacksAndBacksAwayFacingAway) {
  PlaceHero({5, 0, 0});
  vz::GameObject* e = Thug({0, 0, 0});
  vz::GameObject* model = Make("Model", {0, 0, 0}, e);
  auto* ai = e->GetComponent<AIsetC>();
  ai->fleeModeOn = true;
  ai->mainModel = model;
  Seconds(1.0);
  EXPECT_LT(e->transform()->position().x, -3.0f) << "walked backwards, away";
  EXPECT_GT(e->transform()->forward().x, 0.99f) << "its body still faces the hero";
  EXPECT_LT(model->transform()->forward().x, -0.99f) << "its model faces away";
  // One unit is well within striking distance, and 3 s is longer than a full attack cycle, so only
  // flee mode can explain the absence of blows.
  PlaceHero(e->transform()->position() + vz::Vec3(1, 0, 0));
  Seconds(3.0);
  EXPECT_EQ(Swings(), 0);
  EXPECT_FALSE(ai->attacking);
}

TEST_F(EnemyAITest, LosingTheTargetBeyond100UnitsRestoresHealth) {
  PlaceHero({20, 0, 0});
  // At 40 of 100 health the search reaches 118 units, which is how the hero is found at 20.
  vz::GameObject* e = Thug({0, 0, 0}, 40);
  auto* ai = e->GetComponent<AIsetC>();
  Frames(2);
  ASSERT_EQ(ai->followState, AIState::Moving);
  // 105 lies beyond the limit of 100 but inside the hurt radius of 118. Without the healing, which
  // shrinks the search to 15, the enemy would find the hero again straight away.
  PlaceHero({105, 0, 0});
  Frames(1);
  EXPECT_EQ(e->GetComponent<StatusC>()->health, 100);
  EXPECT_EQ(ai->followState, AIState::Idle);
  Seconds(1);
  EXPECT_EQ(ai->followState, AIState::Idle) << "healed, it no longer searches that far";
}

TEST_F(EnemyAITest, ABulletKillsOnTheSpotAndCountsTheKill) {
  vz::GameObject* e = Thug({0, 0, 0});
  Frames(1);
  vz::GameObject* rock = Make("Rock");
  e->GetComponent<AIsetC>()->Touched(rock);
  EXPECT_FALSE(e->GetComponent<StatusC>()->dead) << "only a \"Bullet\" kills";
  rock->tag = "Bullet";
  e->GetComponent<AIsetC>()->Touched(rock);
  EXPECT_TRUE(e->GetComponent<StatusC>()->dead);
  // The mission was built with 3 Thugs, so one kill leaves 2. The count changes within the call,
  // while the body is only expected gone after a frame.
  EXPECT_EQ(qm->Amount[0], 2);
  Frames(1);
  EXPECT_EQ(Count("Thug"), 0);
}

TEST_F(EnemyAITest, WithNoTargetTheEnemyStaysIdle) {
  PlaceHero({50, 0, 0});
  auto* ai = Thug({0, 0, 0})->GetComponent<AIsetC>();
  Seconds(1);
  EXPECT_FALSE(ai->followTarget);
  EXPECT_EQ(ai->followState, AIState::Idle);
}

TEST_F(EnemyAITest, AnEnemyHiddenMidSwingFightsAgainWhenShown) {
  PlaceHero({1.5f, 0, 0});
  vz::GameObject* e = Thug({0, 0, 0});
  auto* ai = e->GetComponent<AIsetC>();
  Frames(2);
  ASSERT_TRUE(ai->attacking);
  e->SetActive(false);
  // No frame passes between hiding and showing, so attacking and freeze must be reset by the
  // switch itself.
  e->SetActive(true);
  EXPECT_FALSE(ai->attacking);
  EXPECT_FALSE(ai->freeze);
  ai->followState = AIState::Moving;
  // Long enough for one fresh wind-up of 0.3 s. A count of exactly 1 also shows that the
  // interrupted swing did not land as well.
  Seconds(0.5);
  EXPECT_EQ(Swings(), 1);
}

}  // namespace
}  // namespace hero_test
