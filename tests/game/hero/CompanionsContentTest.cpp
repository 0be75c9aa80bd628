// The hero's companions as shipped in the gameplay scene: who waits at home and who a mission brings,
// what they need to walk after the hero, and a look of their own beside the heroes and the gangs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/kits/AIfriendC.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/StickmanRenderer.h"
#include "game/hud/HomePopUp.h"
#include "game/missions/QuestManager.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace {

class CompanionsContentTest : public hero_world_test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    vz::PrefStore::SetInt("Tutorial", 0);
    world.reset();
    world = std::make_unique<vz::World>();
    vz::app::InstallEngine(*world, nullptr);
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    ASSERT_NE(One("Hero"), nullptr) << Lines();
    Frames(2);
  }
  static std::string Lines() {
    std::string out;
    for (const auto& line : vz::logsink::Captured()) out += line.text + "\n";
    return out;
  }
  vz::GameObject* One(const std::string& name) {
    auto all = world->FindAllNamed(name);
    EXPECT_EQ(all.size(), 1u) << name;
    return all.empty() ? nullptr : all[0];
  }
};

struct CompanionCase {
  const char* name;
  bool atHome;  // waits at the door from the start; else a mission shows it
};

TEST_F(CompanionsContentTest, EachCompanionCanWalkAfterTheHeroAndStartsWhereItShould) {
  const CompanionCase cases[] = {{"Mate", true}, {"Child", true}, {"Child1", false}, {"Child2", false}};
  vz::GameObject* hero = One("Hero");
  for (const CompanionCase& c : cases) {
    SCOPED_TRACE(c.name);
    vz::GameObject* go = One(c.name);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->activeInHierarchy(), c.atHome);
    auto* ai = go->GetComponent<vz::AIfriendC>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->master.get(), hero);
    EXPECT_FALSE(ai->allowFollowing);  // until called, or until a mission shows it
    EXPECT_GT(ai->runSpeed, ai->walkSpeed);
    EXPECT_GT(ai->followDistance, ai->stopDistance);
    // Without a controller it would walk through the home's walls.
    auto* cc = go->GetComponent<vz::CharacterController>();
    ASSERT_NE(cc, nullptr);
    float bottom = cc->center.y - cc->height / 2;
    EXPECT_NEAR(bottom, 0.08f, 0.02f) << "the capsule must rest where the feet are";
    ASSERT_TRUE(ai->animator);
    auto* animator = ai->animator.get();
    animator->gameObject()->SetActive(true);  // parameters are read once it has woken
    go->SetActive(true);
    for (const char* p : {"run", "speed"}) EXPECT_TRUE(animator->HasParameter(p)) << p;
    for (const char* s : {"idle", "walk", "run"}) EXPECT_TRUE(animator->HasState(s)) << s;
    EXPECT_NE(go->GetComponentInChildren<vz::StickmanRenderer>(true), nullptr);
  }
}

TEST_F(CompanionsContentTest, TheHomePopUpCallsTheHomeCompanionsNotTheOnesTheControllerHides) {
  auto* popup = One("HomePopUpCanvas")->GetComponent<HomePopUp>();
  auto* quests = One("GameManager")->GetComponent<QuestManager>();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(quests, nullptr);
  EXPECT_EQ(popup->Mate.get(), One("Mate"));
  EXPECT_EQ(popup->Child.get(), One("Child"));
  EXPECT_EQ(quests->childHorse1.get(), One("Child1"));
  EXPECT_EQ(quests->childHorse2.get(), One("Child2"));
  // The controller hides its mate at every mission start: a companion the pop-up calls must not be it.
  ASSERT_TRUE(quests->mate);
  EXPECT_FALSE(quests->mate->activeSelf());
  for (vz::GameObject* called : {popup->Mate.get(), popup->Child.get()}) {
    EXPECT_NE(quests->mate.get(), called);
    EXPECT_NE(quests->childHorse1.get(), called);
    EXPECT_NE(quests->childHorse2.get(), called);
  }
}

TEST_F(CompanionsContentTest, CompanionsAreToldApartFromTheHeroesAndTheGangsByColour) {
  std::vector<std::pair<std::string, vz::Color>> companions, others;
  const std::vector<std::string> names = {"Mate", "Child", "Child1", "Child2"};
  world->ForEachObject([&](vz::GameObject* go) {
    for (const auto& comp : go->components()) {
      auto* s = dynamic_cast<vz::StickmanRenderer*>(comp.get());
      if (!s) continue;
      std::string path = go->transform()->Path();
      bool companion = false;
      for (const auto& n : names) companion |= path.rfind(n + "/", 0) == 0;
      if (path.rfind("MissionMate/", 0) == 0) continue;  // dressed as the mate on purpose
      (companion ? companions : others).push_back({path, s->color});
    }
  });
  ASSERT_EQ(companions.size(), names.size());
  ASSERT_GE(others.size(), 8u);  // the three heroes and the five gangs at least
  auto apart = [](vz::Color a, vz::Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); };
  for (const auto& [path, colour] : companions) {
    for (const auto& [other, c] : others) EXPECT_GT(apart(colour, c), 0.3f) << path << " looks like " << other;
    for (const auto& [mate, c] : companions) {
      if (mate == path) continue;
      EXPECT_GT(apart(colour, c), 0.3f) << path << " looks like " << mate;
    }
  }
}

}  // namespace
