// Turns a character's head towards a target after the animation pose.
#include "game/hero/lookto.h"

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

void lookto::Start() {
  if (!anim) return;
  vz::GameObject* body = anim->gameObject();
  if (auto* sk = body->GetComponent<vz::Skeleton>())
    if (vz::Transform* head = sk->Joint("Head")) chest = head;
  if (!chest)
    if (vz::Transform* head = body->transform()->Find("Head")) chest = head;
  if (!chest) vz::LogOnce("lookto.noHead", "lookto: ", body->name, " has no head bone: nothing turns");
}

void lookto::LateUpdate() {
  // LateUpdate runs after the animation system has written this frame's pose, so the look wins.
  if (!chest || !target) return;
  chest->LookAt(target->position());
  chest->SetRotation(chest->rotation() * vz::QuatFromEuler(offset));
}

VZ_REFLECT(lookto) {
  VZ_FIELD(anim);
  VZ_FIELD(target);
  VZ_FIELD(offset);
  VZ_FIELD(chest);
}
