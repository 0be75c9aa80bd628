// The gangs of the missions as the gameplay scene holds them: each kind comes stronger in later missions,
// and the pressure of a mission's gang on the hero rises from the first mission to the boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

class MissionStrengthTest : public HeroFixture {};

struct Figures {
  int health = 0, atk = 0, def = 0, places = 0;
  float period = 0;  // seconds from one blow to the next while in reach
  float blow = 0;    // mean damage of a blow, attack included
};

struct Mission {
  int number = 0;
  int enemies = 0;
  int health = 0;      // the whole gang's
  float pressure = 0;  // damage per second of those who may strike at once
  std::map<std::string, Figures> kinds;
};

Figures Of(StatusC* st, AIsetC* ai) {
  Figures f;
  f.health = st->maxHealth;
  f.atk = st->atk;
  f.def = st->def;
  f.places = ai->ringPlaces;
  f.period = ai->attackCast + ai->attackDelay;
  auto* b = ai->bulletPrefab ? ai->bulletPrefab->GetComponent<BulletStatusC>() : nullptr;
  f.blow = float(st->atk) + (b ? 0.5f * float(b->damage + std::max(b->damage, b->damageMax)) : 0.0f);
  return f;
}

TEST_F(MissionStrengthTest, KindsComeStrongerAndGangsPressHarderFromTheFirstMissionToTheBoss) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  const char* groups[] = {"Zone1Enemies", "Zone2Enemies", "Zone3Enemies", "Zone4Enemies",  "Zone5Enemies",    "Zone6Enemies",
                          "Zone7Enemies", "Zone8Enemies", "Zone9Enemies", "Zone10Enemies", "FreeQuestEnemies"};
  std::vector<Mission> table;
  for (int m = 0; m < 11; ++m) {
    vz::GameObject* group = world->FindAny(groups[m]);
    ASSERT_TRUE(group) << groups[m];
    Mission row;
    row.number = m;
    std::vector<Figures> gang;
    for (AIsetC* ai : group->GetComponentsInChildren<AIsetC>(true)) {
      StatusC* st = ai->GetComponent<StatusC>();
      ASSERT_TRUE(st);
      EXPECT_TRUE(ai->surround) << "mission " << m << ": a gang surrounds the hero";
      Figures f = Of(st, ai);
      if (!gang.empty()) {
        EXPECT_EQ(f.places, gang[0].places) << "one ring per mission";
      }
      gang.push_back(f);
      Figures& k = row.kinds[ai->gameObject()->name];
      if (k.health && (k.health != f.health || k.atk != f.atk || k.period != f.period))
        ADD_FAILURE() << "mission " << m << ": the " << ai->gameObject()->name << "s differ";
      k = f;
    }
    if (gang.empty()) continue;  // a car chase or the meat hunt
    row.enemies = int(gang.size());
    for (const Figures& f : gang) row.health += f.health;
    // The strongest may take the places at striking distance; the others wait.
    std::sort(gang.begin(), gang.end(), [](const Figures& a, const Figures& b) { return a.blow / a.period > b.blow / b.period; });
    for (int i = 0; i < std::min(row.enemies, gang[0].places); ++i) row.pressure += gang[size_t(i)].blow / gang[size_t(i)].period;
    table.push_back(row);
  }
  // The table, for whoever tunes it.
  for (const Mission& r : table) {
    std::printf("mission %2d: %d enemies, %4d health, %5.1f damage/s at once;", r.number, r.enemies, r.health,
                double(r.pressure));
    for (const auto& [name, f] : r.kinds)
      std::printf(" %s %d hp %d atk %d def %.2f s %d places;", name.c_str(), f.health, f.atk, f.def, double(f.period), f.places);
    std::printf("\n");
  }
  ASSERT_EQ(table.size(), 8u) << "missions 0, 2, 3, 4, 5, 7, 9 and free roam fight";
  // Each kind is at least as strong in every later mission it comes in.
  std::map<std::string, std::pair<int, Figures>> last;
  for (const Mission& r : table)
    for (const auto& [name, f] : r.kinds) {
      if (last.count(name)) {
        const auto& [m, before] = last[name];
        EXPECT_GE(f.health, before.health) << name << " in mission " << r.number << " against " << m;
        EXPECT_GE(f.atk, before.atk) << name << " in mission " << r.number << " against " << m;
        EXPECT_GE(f.def, before.def) << name << " in mission " << r.number << " against " << m;
        EXPECT_LE(f.period, before.period) << name << " in mission " << r.number << " against " << m;
        EXPECT_GE(f.places, before.places) << name << " in mission " << r.number << " against " << m;
      }
      last[name] = {r.number, f};
    }
  // The story's fights press harder one after the other, up to the boss.
  for (size_t i = 1; i + 1 < table.size(); ++i) {
    EXPECT_GE(table[i].pressure, table[i - 1].pressure) << "mission " << table[i].number;
    EXPECT_GE(table[i].health, table[i - 1].health) << "mission " << table[i].number;
  }
  const Mission& first = table.front();
  const Mission& boss = table[table.size() - 2];
  EXPECT_EQ(boss.number, 9);
  EXPECT_GE(boss.pressure, 2.5f * first.pressure);
  EXPECT_GE(boss.health, 2.5f * float(first.health));
  // Free roam's men are the strongest of their kinds.
  for (const auto& [name, f] : table.back().kinds) EXPECT_EQ(last[name].first, 10) << name;
}

}  // namespace
}  // namespace hero_test
