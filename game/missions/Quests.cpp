// The mission list and the loading of one mission.
#include "game/missions/Quests.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

// Copies one mission record into the loaded fields, with targets and Amount kept parallel by
// index; a refused number returns before anything is written, so the previous mission stays
// loaded.
bool Quests::setQuest(int questId) {
  if (questId < 0 || size_t(questId) >= allQuests.size()) {
    vz::Log("No further quests are added !");
    return false;
  }
  const AllQuests& q = allQuests[size_t(questId)];
  quest = q.statement;
  // Both lists are emptied together, or the old mission's targets would remain in front.
  targets.clear();
  Amount.clear();
  for (const Kill& k : q.targets) {
    targets.push_back(k.target);
    Amount.push_back(k.amount);
  }
  return true;
}

VZ_REFLECT(Kill) {
  VZ_FIELD(name);
  VZ_FIELD(target);
  VZ_FIELD(amount);
}

VZ_REFLECT(AllQuests) {
  VZ_FIELD(name);
  VZ_FIELD(statement);
  VZ_FIELD(kill);
  VZ_FIELD(reach);
  VZ_FIELD(eat);
  VZ_FIELD(targets);
}

VZ_REFLECT(Quests) {
  VZ_FIELD(allQuests);
  VZ_FIELD(quest);
  VZ_FIELD(targets);
  VZ_FIELD(Amount);
  VZ_FIELD(action);
  t.Op("setQuest", &Quests::setQuest);
}
