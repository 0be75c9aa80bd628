// The mission intro shot: the cutscene camera starts at the mission's point and pushes towards its key
// actor, then hides itself.
//
// On the gameplay scene's cutscene camera object (which also carries a Camera drawn above the hero's):
//   {"type": "CutsceneManager", "fields": {"speed": 6,
//    "scene": [{"actor": "Mission0Actor", "initialPoint": "Mission0Shot"}, ...one per mission 0-10]}}
#pragma once
#include <vector>

#include "engine/core/World.h"

// One mission's shot.
struct CutsceneShot {
  vz::Ref<vz::GameObject> actor;         // what the camera turns to and flies towards
  vz::Ref<vz::GameObject> initialPoint;  // where it starts (position and facing)
};

class CutsceneManager : public vz::Component {
 public:
  bool started = false;             // the camera is moving
  int questNo = 0;                  // the mission whose shot plays (set by StartCutscene)
  float speed = 5;                  // units per second along its own forward direction
  float stopDistance = 2.5f;        // it never flies closer to the actor than this (or through it)
  std::vector<CutsceneShot> scene;  // indexed by mission number
  // The length used when the shot is started by name with the mission number alone.
  int cutsceneLength = 4;

  // Shows the camera at mission quest's point; it moves for time − 0.5 s, holds 1 s, then hides.
  void StartCutscene(int quest, float time);
  // By-name form: the mission number, with cutsceneLength as the time.
  void StartCutsceneFor(int quest) { StartCutscene(quest, float(cutsceneLength)); }

  void LateUpdate() override;

 private:
  const CutsceneShot* Shot() const;
  vz::Coroutine Play(float time);
};
