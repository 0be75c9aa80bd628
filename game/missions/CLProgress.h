// The level progress step: stores the next mission and raises the highest mission reached.
#pragma once
#include <string>

#include "engine/core/World.h"

class CLProgress : public vz::Component {
 public:
  // Stores currentLevel + 1 under key and raises "SavedQuest" to it (with the "Proceed to level : " line).
  void updateLevel(const std::string& key, int currentLevel);
  // The same without the log line; answers the value stored under key.
  int getUpdatedLevel(const std::string& key, int currentLevel);
  // "SavedQuest" back to 0.
  void ResetData();
};
