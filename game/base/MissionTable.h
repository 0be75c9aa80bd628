// The mission numbers that carry behaviour, in one table: the mission flow, the hero and the objectives read it.
#pragma once
#include <span>
#include <string_view>

namespace missiontable {

// Missions 0..9 have their own content: an enemy group, a start position and a target point.
inline constexpr int kFirstMission = 0;
inline constexpr int kLastMissionWithContent = 9;
// Free roam: the free-mode enemies, no target point, the briefing titled "FREE ROAM".
inline constexpr int kFreeRoam = 10;
// The success test counts targets for missions up to this number.
inline constexpr int kLastCountedMission = 15;
// The first mission: its building shows when it is won.
inline constexpr int kBuildingMission = 0;
// The eating mission: food eaten counts as one "Meat".
inline constexpr int kEatMission = 1;
// The meat-collection mission: meat picked up counts, and its countdown label goes at success.
inline constexpr int kCollectionMission = 8;
// Missions whose countdown stops at success.
inline constexpr int kTimedMissions[] = {8, 9};
// Missions that start without the hero's guidance arrow.
inline constexpr int kNoArrowMissions[] = {3, 8, 9};
// Missions whose success offers the rate-us panel instead of the result panel.
inline constexpr int kRateUsMissions[] = {2, kFreeRoam};
// The mission whose first random object goes away after the intro shot.
inline constexpr int kRandomObjectMission = 4;
// The saved mission at which the sleep at home puts a child to bed.
inline constexpr int kChildSleepMission = 15;
// The mission whose destination zone loads the next scene.
inline constexpr int kDestinationMission = 12;
// The start position of free roam is that of this mission.
inline constexpr int kFreeRoamStartOf = 5;

// The car missions: a gang car the player must stop (driven by the chase-car hooks beside the controller).
struct CarMission {
  int mission;
  std::string_view car;
};
inline constexpr CarMission kCarMissions[] = {{1, "MafiaCar"}, {6, "RobbersCar"}};

// What winning a mission unlocks in the loadout: the stored key and value, the announced item number.
struct Unlock {
  int mission;
  const char* key;
  int value, number;
};
inline constexpr Unlock kUnlocks[] = {
    {1, "WeaponsObjects", 1, 2}, {3, "WeaponsObjects", 2, 5}, {4, "HeadObjects", 2, 0},
    {6, "WeaponsObjects", 3, 3}, {7, "HeadObjects", 2, 1},    {8, "WeaponsObjects", 4, 4},
};

// The objects of the controller's `targets` list shown during each mission (showTarget).
struct ShownTargets {
  int mission;
  int first, second;  // -1: none
};
inline constexpr ShownTargets kShownTargets[] = {{0, 0, -1}, {6, 0, -1}, {1, 1, -1}, {9, 1, -1}, {2, 2, -1},
                                                 {3, 3, -1}, {8, 3, -1}, {4, 4, -1}, {7, 4, -1}, {5, 2, 3}};

constexpr bool In(std::span<const int> list, int n) {
  for (int m : list)
    if (m == n) return true;
  return false;
}
constexpr bool HasContent(int n) { return n >= kFirstMission && n <= kLastMissionWithContent; }
// Missions that open with the intro shot and the briefing: every mission with content and free roam.
constexpr bool HasIntro(int n) { return n >= kFirstMission && n <= kFreeRoam; }
constexpr bool IsCounted(int n) { return n >= kFirstMission && n <= kLastCountedMission; }
constexpr bool IsCarMission(int n) {
  for (const CarMission& c : kCarMissions)
    if (c.mission == n) return true;
  return false;
}

}  // namespace missiontable
