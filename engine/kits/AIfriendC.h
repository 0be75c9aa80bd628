// The character-action kit's companion AI: follows its master at a comfortable distance, walking or
// running to keep up, and catches up at once when left far behind.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace vz {

class AIfriendC : public Component {
 public:
  Ref<GameObject> master;      // whom to follow
  bool allowFollowing = true;  // while false the companion stays where it is
  float followDistance = 3.0f; // starts walking when farther than this
  float stopDistance = 2.0f;   // stops when this close
  float runDistance = 8.0f;    // runs when farther than this
  float walkSpeed = 3.0f;
  float runSpeed = 7.5f;
  float teleportDistance = 60; // beyond this it appears behind the master (0: never)
  float turnSpeed = 540;       // degrees per second
  float gravity = 24;
  Ref<Animator> animator;      // "run" and "speed" are set when it has them; found below when unset

  bool following() const { return following_; }
  float speed() const { return speed_; }

  void FollowMaster(GameObject* newMaster);
  void StopFollowing() { allowFollowing = false; }
  void StartFollowing() { allowFollowing = true; }

  void Start() override;
  void Update() override;

 private:
  bool following_ = false;
  float speed_ = 0;
  float fall_ = 0;
};

}  // namespace vz
