// The mission list and the loading of one mission.
#include "game/missions/Quests.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

// Copies one mission's record from the designers' list into the flat fields that getStatement,
// getQuestTarget and getQuestTargetAmount return. A number outside the list is refused before
// anything is written, so the mission loaded earlier stays: with 3 records, 0 to 2 load and 3
// returns false.
bool Quests::setQuest(int questId) {
  if (questId < 0 || size_t(questId) >= allQuests.size()) {
    vz::Log("No further quests are added !");
    return false;
  }
  const AllQuests& q = allQuests[size_t(questId)];
  quest = q.statement;
  // Both lists are emptied and refilled together, so Amount[n] belongs to targets[n].
  targets.clear();
  Amount.clear();
  for (const Kill& k : q.targets) {
    targets.push_back(k.target);
    Amount.push_back(k.amount);
  }
  return true;
}

VZ_REFLECT(Kill) {
  t.Field("name", &Kill::name);
  t.Field("target", &Kill::target);
  t.Field("amount", &Kill::amount);
}

VZ_REFLECT(AllQuests) {
  t.Field("name", &AllQuests::name);
  t.Field("statement", &AllQuests::statement);
  t.Field("kill", &AllQuests::kill);
  t.Field("reach", &AllQuests::reach);
  t.Field("eat", &AllQuests::eat);
  t.Field("targets", &AllQuests::targets);
}

VZ_REFLECT(Quests) {
  t.Field("allQuests", &Quests::allQuests);
  t.Field("quest", &Quests::quest);
  t.Field("targets", &Quests::targets);
  t.Field("Amount", &Quests::Amount);
  t.Field("action", &Quests::action);
  t.Op("setQuest", &Quests::setQuest);
}
