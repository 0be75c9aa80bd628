// The furious attack's markers, and the dash's end when its prey goes before the hero gets there (the
// tap, the dash and the kill are played in tests/scripts/powers/furious.vzs).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "game/powers/FuriousAttack.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace powers_test {
namespace {

class FuriousTest : public hero_world_test::WorldFixture {
 protected:
  FuriousAttack* fa = nullptr;
  vz::GameObject* hero = nullptr;
  std::vector<vz::GameObject*> marks;

  void SetUp() override {
    WorldFixture::SetUp();
    vz::World::Batch batch(*world);
    hero = Make("Hero");
    hero->AddComponent<vz::CharacterController>();
    Make("ActionCamera", {0, 2, -4}, hero)->SetActive(false);
    fa = hero->AddComponent<FuriousAttack>();
    for (int i = 0; i < 3; ++i) {
      vz::GameObject* e = Make("Thug", {float(i) * 2 - 2, 0, 12});
      e->tag = "Enemy";
      marks.push_back(Make("target", {0, 2.5f, 0}, e));
      marks.back()->SetActive(false);
    }
    // An enemy without a marker is still a target; one that is switched off is not.
    vz::GameObject* plain = Make("Plain", {5, 0, 12});
    plain->tag = "Enemy";
    vz::GameObject* away = Make("Away", {9, 0, 12});
    away->tag = "Enemy";
    away->SetActive(false);
  }
};

TEST_F(FuriousTest, TheButtonMarksEveryActiveEnemyAndASecondPressRefreshesTheList) {
  Frames(1);
  fa->showTargets();
  EXPECT_EQ(fa->Enemies.size(), 4u);
  for (vz::GameObject* m : marks) EXPECT_TRUE(m->activeSelf());
  EXPECT_TRUE(fa->enableAttack);
  // One enemy goes before the second press: the list follows the scene, the markers stay up.
  vz::Destroy(fa->Enemies[0].get());
  Frames(1);
  fa->showTargets();
  EXPECT_EQ(fa->Enemies.size(), 3u);
  EXPECT_TRUE(marks[1]->activeSelf());
}

TEST_F(FuriousTest, APreyGoneDuringTheDashEndsItAndGivesTimeBack) {
  Frames(1);
  fa->showTargets();
  fa->PreyObject = fa->Enemies[1];
  fa->rotate = true;
  vz::Time::timeScale = FuriousAttack::kSlowMotion;
  Frames(5);
  vz::Vec3 before = hero->transform()->position();
  EXPECT_GT(before.z, 0.0f);  // running at it
  vz::Destroy(fa->Enemies[1].get());
  Frames(2);
  EXPECT_FALSE(fa->rotate);
  EXPECT_EQ(vz::Time::timeScale, 1.0f);
  EXPECT_TRUE(vz::logsink::Contains("the prey is gone; the dash ends"));
  Frames(10);
  EXPECT_NEAR(hero->transform()->position().z, before.z, 0.5f);
}

}  // namespace
}  // namespace powers_test
