// The mission list: one record per mission with its statement and targets, and the loaded mission.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

// One target of a mission: the object name that counts for it and how many must be counted.
struct Kill {
  std::string name;    // label for designers
  std::string target;  // object name reported by targetKilled, reached or consumed
  int amount = 0;
};

// One mission.
struct AllQuests {
  std::string name;  // label for designers
  std::string statement;
  bool kill = false, reach = false, eat = false;  // designers' notes, not read
  std::vector<Kill> targets;
};

class Quests : public vz::Component {
 public:
  std::vector<AllQuests> allQuests;  // indexed by mission number

  // The loaded mission (setQuest).
  std::string quest;
  std::vector<std::string> targets;
  std::vector<int> Amount;
  std::string action;

  // Loads mission questId; false (with a log line) when the list has no such mission.
  bool setQuest(int questId);
  const std::vector<std::string>& getQuestTarget() const { return targets; }
  const std::vector<int>& getQuestTargetAmount() const { return Amount; }
  const std::string& getStatement() const { return quest; }
};
