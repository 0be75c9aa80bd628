// The character-action kit's companion AI: follows its master at a place of its own beside and behind
// it, walking or running to keep up, and catches up at once when left far behind.
//
// Places. The companions following one master form a group (allowFollowing on with a master set;
// switching it off, changing master or disabling the component leaves it). Whenever one joins or
// leaves, the places are dealt again: rows of up to three behind the master, the earlier joiners in the
// front rows, and within a row left to right as they stand at that moment (ties by joining order), so
// nobody crosses another's way. Neighbours stand 1.2 m apart; the first row at each one's rest distance
// (halfway between stopDistance and followDistance), each further row 1.3 m behind the one before. A
// lone companion stands straight behind, or aloneAngle degrees off it. "Behind" is against the way the master walks; while it
// stands, it is the side the companions come from until one has come near, then it holds.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace vz {

class AIfriendC : public Component {
 public:
  Ref<GameObject> master;      // whom to follow
  bool allowFollowing = true;  // while false it stays where it is and holds no place
  // Its rest distance lies halfway between these two. It sets off again when its place moved more than
  // half their difference away (for one straight behind: the master is farther than followDistance),
  // and it never steps closer to the master than stopDistance: it walks round it instead.
  float followDistance = 3.0f;
  float stopDistance = 2.0f;
  float runDistance = 8.0f;  // runs when farther than this from the master, walks when nearer
  float walkSpeed = 3.0f;
  float runSpeed = 7.5f;
  // Behind a master that moves faster than its own gait it keeps pace, up to this (0: never above runSpeed).
  float maxSpeed = 10.0f;
  float teleportDistance = 60;  // beyond this it appears at its place behind the master (0: never)
  float turnSpeed = 540;        // degrees per second
  // A lone companion keeps its rest distance this many degrees off straight behind, to the master's
  // right, or to its left when negative (0: straight behind, where it stands between a chase camera and
  // the master; beyond 90 a little ahead of it, where a chase camera sees it beside the master).
  float aloneAngle = 0;
  float gravity = 24;
  // Catching up (farther than runDistance from its master), it keeps out of the near part of the chase
  // camera's view, where it would fill the screen: it goes round the cone of viewAngle degrees either
  // side of the camera's heading, out to a little short of its place, so it comes into view about as
  // far off as it rests; it never passes nearer the camera than viewClearance.
  bool keepOutOfView = false;
  float viewAngle = 50;
  float viewClearance = 1.5f;
  Ref<Transform> viewer;   // the camera it keeps clear of; the main camera when unset
  Ref<Animator> animator;  // "run" and "speed" are set when it has them; found below when unset

  // Moving to its place (false once it stands there, and while not allowed to follow).
  bool following() const { return following_; }
  // Horizontal speed in m/s, eased as the animator sees it.
  float speed() const { return speed_; }
  // Its place in the master's group (front row first, each row left to right), -1 while it follows no one.
  int slot() const { return rank_; }
  // Where its place was last frame (meaningful while slot() >= 0).
  Vec3 slotPosition() const { return slotPos_; }

  void FollowMaster(GameObject* newMaster);
  void StopFollowing() { allowFollowing = false; }
  void StartFollowing() { allowFollowing = true; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Settle(float dt, const Vec3& move, float moveSpeed, bool run);
  // `vel` turned to skirt the camera's near circle on the way from `from` to `place`.
  Vec3 AroundView(const Vec3& from, const Vec3& place, const Vec3& masterAt, const Vec3& vel);
  void Teleport(GameObject* m, const Vec3& place, const Vec3& heading);

  bool following_ = false;
  float speed_ = 0;
  float fall_ = 0;
  Ref<GameObject> joined_;  // the master whose group it is in
  uint64_t joinOrder_ = 0;  // 0: in no group
  int rank_ = -1;
  float lastGap_ = 0;  // distance from its place last frame
  Vec3 slotPos_{0};
  int detour_ = 0;  // going round the camera's view on its right (1) or left (-1) side
};

}  // namespace vz
