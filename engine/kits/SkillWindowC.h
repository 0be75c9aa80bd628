// The character-action kit's skill window: which skills a character's level has opened, shown on request.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace vz {

// One entry of the window: a skill and the level that opens it.
struct SkillEntry {
  std::string name;
  std::string description;
  int unlockLevel = 1;
};

class SkillWindowC : public Component {
 public:
  std::vector<SkillEntry> skills;
  int level = 1;            // the character's level as last told
  bool showWindow = false;  // the list is drawn while set
  float announceTime = 3;   // seconds a newly opened skill is announced

  // The status record tells the window each new level; skills opened by it are announced.
  void LevelUp(int newLevel);
  void Toggle() { showWindow = !showWindow; }
  bool Unlocked(int index) const;
  // Names opened by the last LevelUp (for the announcement).
  const std::vector<std::string>& lastOpened() const { return lastOpened_; }

  void Update() override;
  void OnGUI() override;

 private:
  std::vector<std::string> lastOpened_;
  float announceLeft_ = 0;
};

}  // namespace vz
