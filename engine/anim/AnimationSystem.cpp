// AnimationSystem: the per-frame step of animation, event delivery, and its place among the modules.
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vz {

AnimationSystem::AnimationSystem() { anim::RegisterAssetLoaders(); }

void AnimationSystem::Track(Animation* a) {
  for (const auto& r : legacy_)
    if (r == a) return;
  legacy_.emplace_back(a);
}

void AnimationSystem::Track(Animator* a) {
  for (const auto& r : machines_)
    if (r == a) return;
  machines_.emplace_back(a);
}

void AnimationSystem::Update() {
  // Off ones leave the lists (they come back on enabling): a crowd's far characters are stepped by
  // their own AI, and looking at each of them here every frame would cost a visit to its memory.
  std::erase_if(legacy_, [](const Ref<Animation>& r) { return !r || !r->isActiveAndEnabled() || r->isDestroying(); });
  std::erase_if(machines_, [](const Ref<Animator>& r) { return !r || !r->isActiveAndEnabled() || r->isDestroying(); });
  float dt = Time::deltaTime;
  // Copies: an event may enable or add animated objects while we walk.
  std::vector<Ref<Animation>> legacy = legacy_;
  for (const auto& r : legacy)
    if (Animation* a = r.get(); a && a->isActiveAndEnabled() && !a->isDestroying()) a->Step(dt);
  std::vector<Ref<Animator>> machines = machines_;
  for (const auto& r : machines)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled() && !a->isDestroying()) a->Step(dt);
}

AnimationSystem* AnimationSystem::Current() {
  World* w = World::Current();
  return w ? w->GetSystem<AnimationSystem>() : nullptr;
}

namespace anim {

void Install(World& world) {
  if (!world.GetSystem<AnimationSystem>()) world.AddSystem<AnimationSystem>();
}

void SendEvent(GameObject* target, const FiredEvent& e) {
  if (!target || !target->activeInHierarchy()) return;
  bool taken = false;
  for (const auto& c : target->components())
    if (!c->isDestroying() && c->type().FindOp(e.operation)) taken = true;
  if (!taken) {
    LogOnce(Str("anim.event.noreceiver.", target->name, ".", e.operation), "Animation event '", e.operation, "' of clip '",
            e.clip, "' on '", target->name, "' has no receiver");
    return;
  }
  Arg a;
  switch (e.arg.kind) {
    case EventArg::Kind::None:
      break;
    case EventArg::Kind::String:
      a = Arg::String(e.arg.text);
      break;
    case EventArg::Kind::Float:
      a = Arg::Float(e.arg.number);
      break;
    case EventArg::Kind::Int:
      a = Arg::Int(e.arg.integer);
      break;
  }
  target->SendMessage(e.operation, a);
}

}  // namespace anim

namespace {
const ModuleRegistrar kAnim("anim", &anim::Install);
}  // namespace

}  // namespace vz
