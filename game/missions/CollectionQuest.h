// The meat-collection objective (mission 8): one pick-up at a time along a list of points.
//
// Sits on the game-manager object beside QuestManager. Content for it:
//   {"type": "CollectionQuest", "fields": {"Meat": {"template": "Meat"}}}
// The points default to the children of Objectives/MeatPoints (MainScene.tutorial.json) when
// `positions` is empty. It starts itself once mission `startOnMission` (8) is being played (after the
// briefing); content may also call StartQuest.
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "game/base/MissionTable.h"

class MissionEvents;

class CollectionQuest : public vz::Component {
 public:
  vz::Ref<vz::GameObject> Meat;                           // template of the pick-up
  std::vector<vz::Ref<vz::Transform>> positions;          // pick-up points, in order
  int counter = 0;                                        // index of the next point
  int startOnMission = missiontable::kCollectionMission;  // -1: only content starts it

  void Update() override;
  // Places the first pick-up after 1 s.
  void StartQuest();
  // The hero picked up obj: it goes, and the next pick-up (if any) is placed.
  void gotOne(vz::GameObject* obj);
  // The mission countdown ran out: nothing to undo.
  void removeOnTimeUp() {}

  static constexpr const char* kDefaultPoints = "Objectives/MeatPoints";

  bool started() const { return started_; }
  vz::GameObject* current() const { return current_.get(); }

 private:
  bool started_ = false;
  vz::Ref<vz::GameObject> current_;
  vz::Coroutine StartLater();
  void FindDefaults();
  void PlaceAt(int index);
  MissionEvents* Controller() const;
};
