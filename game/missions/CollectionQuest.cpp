// Meat collection: each pick-up makes way for the next until the points run out.
#include "game/missions/CollectionQuest.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"

// Runs a chain of pick-ups along the points. Update waits until the controller is playing the
// chosen mission, then StartQuest sets started_ and launches StartLater, which places point 0 and
// leaves counter at 1. From there the chain is driven from outside: each gotOne call destroys the
// collected object and places the next point, until counter reaches the end of positions.
VZ_REFLECT(CollectionQuest) {
  VZ_FIELD(Meat);
  VZ_FIELD(positions);
  VZ_FIELD(counter);
  VZ_FIELD(startOnMission);
  t.Op("StartQuest", &CollectionQuest::StartQuest);
  t.Op("gotOne", &CollectionQuest::gotOne);
  t.Op("removeOnTimeUp", &CollectionQuest::removeOnTimeUp);
}

// Looked up afresh on each call; a controller on this object wins over one found elsewhere.
MissionEvents* CollectionQuest::Controller() const {
  if (MissionEvents* qm = MissionEvents::On(gameObject())) return qm;
  return MissionEvents::Find();
}

void CollectionQuest::Update() {
  if (started_ || startOnMission < 0) return;
  MissionEvents* qm = Controller();
  if (qm && qm->MissionInPlay() && qm->MissionNumber() == startOnMission) StartQuest();
}

void CollectionQuest::StartQuest() {
  // A second start would leave two pick-ups in the street.
  if (started_) return;
  // Nothing here clears started_, so a component runs its chain once.
  started_ = true;
  StartCoroutine(StartLater(), "CollectionQuest.StartLater");
}

void CollectionQuest::FindDefaults() {
  // Points set in content win over the default group, and a repeated call adds no duplicates.
  if (!positions.empty()) return;
  vz::World* w = vz::World::Current();
  vz::GameObject* group = w ? w->FindAny(kDefaultPoints) : nullptr;
  if (!group) return;
  for (vz::Transform* p : group->transform()->children()) positions.emplace_back(p);
}

vz::Coroutine CollectionQuest::StartLater() {
  co_await vz::Wait{1.0f};
  counter = 0;
  FindDefaults();
  if (positions.empty()) {
    vz::LogOnce("CollectionQuest.noPositions", "CollectionQuest: no pick-up positions: nothing to collect");
    co_return;
  }
  PlaceAt(0);
  counter = 1;
}

void CollectionQuest::gotOne(vz::GameObject* obj) {
  if (obj) vz::Destroy(obj);
  // With three points, the first two calls place points 1 and 2; the third finds counter at 3,
  // places nothing and clears current_.
  if (counter >= 0 && size_t(counter) < positions.size()) {
    PlaceAt(counter);
    counter += 1;
  } else {
    current_ = nullptr;
  }
}

void CollectionQuest::PlaceAt(int index) {
  vz::Transform* point = positions[size_t(index)].get();
  if (!point) {
    vz::LogOnce("CollectionQuest.missingPoint", "CollectionQuest: pick-up point ", index, " is missing");
    return;
  }
  if (MissionEvents* qm = Controller()) qm->PointArrowAt(point->position());
  if (!Meat) {
    vz::LogOnce("CollectionQuest.noMeat", "CollectionQuest: no Meat template: no pick-up placed");
    return;
  }
  current_ = vz::Instantiate(Meat.get(), point->position(), vz::Quat(1, 0, 0, 0));
}
