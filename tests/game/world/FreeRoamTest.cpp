// Free roam over a simulated hour, headless: the hero bot fights on and on, the gangs keep coming back
// at the spawn points, and the number of live enemies and of objects in the city stays bounded.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "game/bot/HeroBotC.h"
#include "game/enemies/WeakAI.h"
#include "game/hero/StatusC.h"
#include "game/missions/QuestManager.h"
#include "tests/game/fixtures/FreeRoamWorld.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace hero_world_test {
namespace {

class FreeRoamTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    game_test::StartFreeRoamWorld(world);
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    ASSERT_EQ(world->FindAllNamed("City").size(), 1u);
    Frames(2);
  }
  int LiveEnemies() const {
    int n = 0;
    for (vz::GameObject* e : world->FindAllTagged("Enemy", false)) {
      auto* st = e->GetComponent<StatusC>();
      if (e->activeInHierarchy() && !e->isDestroying() && st && !st->dead) ++n;
    }
    return n;
  }
  static std::string Tail() {
    const auto& lines = vz::logsink::Captured();
    std::string out;
    for (size_t i = lines.size() > 25 ? lines.size() - 25 : 0; i < lines.size(); ++i) out += lines[i].text + "\n";
    return out;
  }
  int Objects() const {
    int n = 0;
    world->ForEachObject([&](vz::GameObject*) { ++n; });
    return n;
  }
};

// An hour of play; the sanitizer build runs ten times slower and plays ten minutes of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMinutes = 10;
#else
constexpr int kMinutes = 60;
#endif

TEST_F(FreeRoamTest, AnHourOfFreeRoamNeitherEmptiesTheCityNorFillsItUp) {
  auto* q = vz::FindObjectOfType<QuestManager>();
  ASSERT_TRUE(q);
  // The free-roam gangs as placed: every beaten one comes back, so never more than these at once.
  vz::GameObject* group = world->FindAny("FreeQuestEnemies");
  ASSERT_TRUE(group);
  const int placed = int(group->GetComponentsInChildren<StatusC>(true).size());
  EXPECT_GE(placed, 10) << "gangs on the corners";
  auto* bot = world->FindAny("HeroBot")->GetComponent<HeroBotC>();
  ASSERT_TRUE(bot);
  bot->Begin();
  Seconds(20);
  ASSERT_EQ(q->state, MissionState::Playing) << "free roam in play";
  ASSERT_EQ(q->questId, 10);
  // The player plays on: the count of thugs never runs out within the hour.
  q->Amount[0] = 1 << 20;
  const int creatures = int(vz::FindObjectsOfType<WeakAI>().size());
  int fewest = placed, most = 0, objectsMost = 0, objectsFirst = Objects();
  for (int minute = 0; minute < kMinutes; ++minute) {
    for (int tenth = 0; tenth < 6; ++tenth) {
      Seconds(10);
      int live = LiveEnemies();
      fewest = std::min(fewest, live);
      most = std::max(most, live);
      objectsMost = std::max(objectsMost, Objects());
    }
    ASSERT_NE(q->state, MissionState::Failed) << "the hero fell after " << minute << " minutes\n" << Tail();
  }
  EXPECT_LE(most, placed) << "each beating brings back one, never more";
  EXPECT_GE(fewest, placed - 5) << "and the city never empties: at most a few wait to come back";
  EXPECT_GT(bot->kills(), 150 * kMinutes / 60) << "an hour of fighting";
  EXPECT_LE(objectsMost, objectsFirst + 200) << "bodies and effects go again";
  EXPECT_LE(int(vz::FindObjectsOfType<WeakAI>().size()), creatures + 20) << "the creatures stay as many (groups come and go)";
}

}  // namespace
}  // namespace hero_world_test
