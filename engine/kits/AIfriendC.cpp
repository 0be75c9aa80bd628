// The companion AI: distance bands for stand, walk and run, smooth turning, gravity and a catch-up jump.
#include "engine/kits/AIfriendC.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"

namespace vz {

void AIfriendC::Start() {
  if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void AIfriendC::FollowMaster(GameObject* newMaster) {
  master = newMaster;
  allowFollowing = newMaster != nullptr;
}

void AIfriendC::Update() {
  float dt = Time::deltaTime;
  if (dt <= 0) return;
  GameObject* go = gameObject();
  Transform* t = transform();
  Vec3 move(0);
  float wantSpeed = 0;
  if (allowFollowing && master && master->activeInHierarchy() && master.get() != go) {
    Vec3 to = master->transform()->position() - t->position();
    Vec3 flat(to.x, 0, to.z);
    float d = glm::length(flat);
    if (teleportDistance > 0 && d > teleportDistance) {
      // Left far behind (the master drove or flew away): appear a few steps behind it.
      Transform* m = master->transform();
      Vec3 back = m->position() - m->forward() * (stopDistance + 0.5f);
      t->SetPosition(back);
      t->SetRotation(m->rotation());
      following_ = false;
      fall_ = 0;
      return;
    }
    if (d > followDistance || (following_ && d > stopDistance)) following_ = true;
    if (d <= stopDistance) following_ = false;
    if (following_ && d > 1e-4f) {
      Vec3 dir = flat / d;
      wantSpeed = d > runDistance ? runSpeed : walkSpeed;
      // Ease in near the stop distance so it does not bump into the master.
      wantSpeed = std::min(wantSpeed, std::max(1.0f, (d - stopDistance) * 3.0f));
      t->SetRotation(RotateTowards(t->rotation(), LookRotation(dir), turnSpeed * dt));
      move = dir * wantSpeed * dt;
    }
  } else {
    following_ = false;
  }
  speed_ = MoveTowards(speed_, wantSpeed, 30 * dt);
  if (!kits::HasController(go)) fall_ = 0;
  else if (kits::Grounded(go)) fall_ = 2.0f;
  else fall_ = std::min(fall_ + gravity * dt, 40.0f);
  move.y = -fall_ * dt;
  kits::Move(go, move);
  if (animator) {
    animator->SetBool("run", following_ && wantSpeed > walkSpeed + 0.1f);
    animator->SetFloat("speed", speed_);
  }
}

VZ_REFLECT(AIfriendC) {
  t.Field("master", &AIfriendC::master);
  t.Field("allowFollowing", &AIfriendC::allowFollowing);
  t.Field("followDistance", &AIfriendC::followDistance);
  t.Field("stopDistance", &AIfriendC::stopDistance);
  t.Field("runDistance", &AIfriendC::runDistance);
  t.Field("walkSpeed", &AIfriendC::walkSpeed);
  t.Field("runSpeed", &AIfriendC::runSpeed);
  t.Field("teleportDistance", &AIfriendC::teleportDistance);
  t.Field("turnSpeed", &AIfriendC::turnSpeed);
  t.Field("gravity", &AIfriendC::gravity);
  t.Field("animator", &AIfriendC::animator);
  t.Op("FollowMaster", &AIfriendC::FollowMaster);
  t.Op("StopFollowing", &AIfriendC::StopFollowing);
  t.Op("StartFollowing", &AIfriendC::StartFollowing);
}

}  // namespace vz
