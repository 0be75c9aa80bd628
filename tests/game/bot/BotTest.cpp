// The hero bot on foot: it finds its way round a building to an enemy standing behind it.
#include <gtest/gtest.h>

#include "engine/kits/CharacterMotorC.h"
#include "engine/physics/BoxCollider.h"
#include "game/bot/HeroBotC.h"
#include "game/hero/PlayerInputControllerC.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

class BotTest : public HeroFixture {
 protected:
  HeroBotC* bot = nullptr;
  vz::GameObject* thug = nullptr;

  void SetUp() override {
    HeroFixture::SetUp();
    BuildMission({{"Thug", 1}});
    hero->AddComponent<vz::CharacterMotorC>();
    hero->AddComponent<PlayerInputControllerC>()->maxStamina = 100;
    // A block 40 m wide between the hero and the thug.
    vz::GameObject* block = Make("Building", {0, 6, 12});
    block->tag = "Building";
    block->layer = vz::Layers::NameToLayer("Building");
    block->AddComponent<vz::BoxCollider>()->size = {40, 12, 8};
    // A thug that only stands there: no AI, so the walk is the bot's alone.
    thug = Make("Thug", {3, 0, 24});
    thug->tag = "Enemy";
    thug->layer = vz::Layers::NameToLayer("Enemy");
    Capsule(thug);
    auto* st = thug->AddComponent<StatusC>();
    st->maxHealth = st->health = 1 << 20;
    vz::GameObject* b = Make("HeroBot");
    b->SetActive(false);
    bot = b->AddComponent<HeroBotC>();
    bot->playTutorial = bot->confirmBriefing = bot->takeResult = false;
    Frames(2);
    qm->state = MissionState::Playing;
    bot->Begin();
  }
  // Seconds until the hero stands within reach of the thug, or -1.
  double Reach(double limit) {
    for (double t = 0; t < limit; t += kDt) {
      Frames(1);
      vz::Vec3 d = thug->transform()->position() - hero->transform()->position();
      d.y = 0;
      if (glm::length(d) <= bot->attackRange + 0.3f) return t;
    }
    return -1;
  }
};

TEST_F(BotTest, GoesRoundABuildingToTheEnemyBehindIt) {
  double t = Reach(30);
  EXPECT_GE(t, 0) << "the hero is stuck at " << hero->transform()->position().x << ", " << hero->transform()->position().z;
  EXPECT_LT(t, 12) << "some 55 m of street, most of it at a run";
}

TEST_F(BotTest, WithoutTheWayRoundItStaysBehindTheWall) {
  bot->navStep = 0;
  EXPECT_LT(Reach(30), 0) << "steering straight at the thug never gets round a wide block";
}

}  // namespace
}  // namespace hero_test
