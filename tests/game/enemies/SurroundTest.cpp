// A gang round its target: places at distinct angles, taken nearest each enemy's own side, the extra men
// holding further out, and a place freed by a beaten or hidden enemy taken by one waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

class SurroundTest : public HeroFixture {
 protected:
  vz::GameObject* swing = nullptr;
  void SetUp() override {
    HeroFixture::SetUp();
    BuildMission({{"Thug", 9}});
    swing = Template("Swing");
    swing->AddComponent<BulletStatusC>();
    hero->transform()->SetPosition({0, 0, 0});
  }
  AIsetC* Thug(vz::Vec3 at, int places = 4) {
    vz::GameObject* e = Enemy("Thug", at);
    auto* ai = e->GetComponent<AIsetC>();
    ai->bulletPrefab = swing;
    ai->surround = true;
    ai->ringPlaces = places;
    // Long recoveries: the gang stays where it strikes from while the test looks.
    ai->attackDelay = 30;
    return ai;
  }
  // A gang of n in one row to the hero's east, one behind the other: the queue it must not form.
  std::vector<AIsetC*> Row(int n, int places) {
    std::vector<AIsetC*> out;
    for (int i = 0; i < n; ++i) out.push_back(Thug({5.0f + 1.2f * float(i), 0, 0.3f * float(i % 2)}, places));
    return out;
  }
  float Flat(const vz::Vec3& p) const { return std::sqrt(p.x * p.x + p.z * p.z); }
  // Of these, the ones within striking distance of the hero, and the 45-degree sides they stand on.
  std::pair<int, int> InReach(const std::vector<AIsetC*>& gang) const {
    int n = 0;
    std::set<int> sides;
    for (AIsetC* ai : gang) {
      vz::Vec3 p = ai->transform()->position();
      if (Flat(p) > ai->approachDistance + 0.05f) continue;
      ++n;
      float a = std::atan2(p.z, p.x) + 3.14159265f;
      sides.insert(int(a / (3.14159265f / 4)) & 7);
    }
    return {n, int(sides.size())};
  }
};

TEST_F(SurroundTest, PlacesRoundOneTargetHaveDistinctEvenlySpreadAnglesAndDistances) {
  AIsetC* ai = Thug({5, 0, 0}, 5);
  Frames(2);
  ASSERT_GE(ai->place, 0);
  std::set<int> angles;
  for (int p = 0; p < 5; ++p) {
    angles.insert(int(std::lround(ai->PlaceAngle(p) * 180 / 3.14159265f)) % 360);
    EXPECT_NEAR(ai->PlaceDistance(p), 0.8f * ai->approachDistance, 1e-4f) << "close places are within striking distance";
  }
  EXPECT_EQ(angles, (std::set<int>{0, 72, 144, 216, 288}));
  // Twice as many further out, between the close ones, at the hold distance.
  std::set<int> outer;
  for (int p = 5; p < 15; ++p) {
    outer.insert(int(std::lround(ai->PlaceAngle(p) * 180 / 3.14159265f)) % 360);
    EXPECT_EQ(ai->PlaceDistance(p), ai->holdDistance);
  }
  EXPECT_EQ(outer.size(), 10u);
  for (int a : outer) EXPECT_EQ(angles.count(a), 0u) << a;
}

TEST_F(SurroundTest, AGangInARowSurroundsAStandingHeroInsteadOfQueueing) {
  struct Case {
    bool surround;
    int least, most;  // in reach at once after six seconds
    int sides;        // at least this many sides
  } cases[] = {{false, 1, 3, 1}, {true, 4, 4, 4}};
  for (const Case& c : cases) {
    std::vector<AIsetC*> gang = Row(6, 4);
    for (AIsetC* ai : gang) ai->surround = c.surround;
    Seconds(6);
    auto [n, sides] = InReach(gang);
    EXPECT_GE(n, c.least) << "surround " << c.surround;
    EXPECT_LE(n, c.most) << "surround " << c.surround;
    EXPECT_GE(sides, c.sides) << "surround " << c.surround;
    if (c.surround) {
      std::set<int> places;
      int holding = 0;
      for (AIsetC* ai : gang) {
        EXPECT_GE(ai->place, 0);
        places.insert(ai->place);
        float d = Flat(ai->transform()->position());
        if (ai->place >= 4) {
          ++holding;
          EXPECT_NEAR(d, ai->holdDistance, 0.3f) << "the extra men wait further out";
          EXPECT_FALSE(ai->attacking);
        } else {
          EXPECT_TRUE(ai->attacking) << "at its place it strikes";
        }
      }
      EXPECT_EQ(places.size(), gang.size()) << "one enemy a place";
      EXPECT_EQ(holding, 2);
    }
    for (AIsetC* ai : gang) vz::DestroyImmediate(ai->gameObject());
    Frames(1);
  }
}

TEST_F(SurroundTest, EachTakesTheFreePlaceNearestItsOwnSide) {
  // One from the north, one from the west: each goes to the place on its side, not across the hero.
  AIsetC* north = Thug({0, 0, 8}, 4);
  AIsetC* west = Thug({-8, 0, 0}, 4);
  Frames(2);
  EXPECT_EQ(north->place, 1) << "90 degrees: +z";
  EXPECT_EQ(west->place, 2) << "180 degrees: -x";
  Seconds(3);
  EXPECT_GT(north->transform()->position().z, 1.0f);
  EXPECT_LT(west->transform()->position().x, -1.0f);
}

TEST_F(SurroundTest, APlaceFreedByABeatenOrHiddenEnemyGoesToOneWaiting) {
  std::vector<AIsetC*> gang = Row(3, 2);
  Seconds(6);
  AIsetC* waiting = nullptr;
  for (AIsetC* ai : gang)
    if (ai->place >= 2) waiting = ai;
  ASSERT_TRUE(waiting) << "two places for three";
  AIsetC* close = gang[0] == waiting ? gang[1] : gang[0];
  close->gameObject()->SetActive(false);  // a group hidden, or a body taken away
  EXPECT_EQ(close->place, -1);
  Seconds(3);
  EXPECT_LT(waiting->place, 2) << "stepped in";
  EXPECT_LE(Flat(waiting->transform()->position()), waiting->approachDistance + 0.05f);
  EXPECT_TRUE(waiting->attacking);
}

TEST_F(SurroundTest, AnEnemyFarOffGivesItsPlaceToANearerOneWaiting) {
  AIsetC* far = Thug({0, 0, 14}, 1);
  Frames(2);
  ASSERT_EQ(far->place, 0);
  AIsetC* near = Thug({4, 0, 0}, 1);
  Frames(3);
  EXPECT_EQ(near->place, 0) << "the near one strikes first";
  EXPECT_GE(far->place, 1) << "the far one waits further out";
}

TEST_F(SurroundTest, AFleeingOrGivingUpEnemyHoldsNoPlace) {
  AIsetC* ai = Thug({6, 0, 0});
  Frames(2);
  ASSERT_GE(ai->place, 0);
  ai->fleeModeOn = true;
  Frames(2);
  EXPECT_EQ(ai->place, -1);
  ai->fleeModeOn = false;
  Frames(2);
  ASSERT_GE(ai->place, 0);
  hero->transform()->SetPosition({200, 0, 0});
  ai->GetComponent<StatusC>()->health = 50;  // hurt: it follows any distance, until 100 m
  Frames(2);
  EXPECT_EQ(ai->followState, AIState::Idle);
  EXPECT_EQ(ai->place, -1);
}

}  // namespace
}  // namespace hero_test
