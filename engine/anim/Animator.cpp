// Animator component: a controller asset run on the object's Skeleton.
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Finds or adds the Skeleton that Step poses, then makes the state machine early so the first Step
// need not load the controller.
void Animator::Awake() {
  anim::RegisterAssetLoaders();
  skeleton_ = GetComponent<Skeleton>();
  // Adding the Skeleton here matters because Step only looks for one and never adds it.
  if (!skeleton_) skeleton_ = gameObject()->AddComponent<Skeleton>();
  Ready(nullptr);
}

// Enabling has to track again each time, since AnimationSystem::Update drops disabled animators
// from its list. Track ignores an animator that is already listed.
void Animator::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::Current()) s->Track(this);
  else LogOnce("anim.nosystem", "Animator: no animation system in this world; nothing will move");
}

// The state machine, made on first use so game code may set parameters before Awake, and made again
// when the controller changes; without a controller the calls are logged once and do nothing.
anim::Animator* Animator::Ready(const char* op) {
  // tried_ marks the first call, when an empty controller name would otherwise equal the empty
  // loaded_. Storing the name before loading also means a controller that fails to load is not
  // tried again on each call, only after the name changes.
  if (!tried_ || controller.name != loaded_) {
    tried_ = true;
    loaded_ = controller.name;
    // Dropping the old machine first means a failed load leaves none, rather than one still
    // running the previous controller. Parameters and states set on the old machine go with it.
    machine_.reset();
    anim::RegisterAssetLoaders();
    if (auto c = controller.shared()) {
      machine_ =
          std::make_unique<anim::Animator>(c, [](std::string_view n) { return Resources::Load<anim::Clip>(std::string(n)); });
      // The target object is looked up when an event fires. The handler captures this, which is
      // sound because the component owns the machine.
      machine_->SetEventHandler([this](const anim::FiredEvent& e) { anim::SendEvent(gameObject(), e); });
    }
  }
  // A null op keeps the call silent, for probing queries and the per-frame Step. Otherwise the key
  // joins object name and op, so each such pair is logged once.
  if (!machine_ && op)
    LogOnce(Str("anim.animator.nocontroller.", gameObject() ? gameObject()->name.str() : "", ".", op), "Animator on '",
            gameObject() ? gameObject()->name.str() : "", "': ", op, " without a controller",
            controller.name.empty() ? "" : Str(" ('", controller.name, "' did not load)"));
  return machine_.get();
}

// The pointer stays owned by this component and dies when a changed controller name makes Ready
// rebuild, so fetch it anew instead of storing it.
anim::Animator* Animator::machine() { return Ready(nullptr); }

// False without a machine; otherwise the machine's own answer.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  auto* m = Ready("Play");
  return m && m->Play(state, layer, normalizedTime);
}
bool Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  auto* m = Ready("CrossFade");
  return m && m->CrossFade(state, seconds, layer, normalizedTime);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* m = Ready("SetBool")) m->SetBool(name, value);
}
bool Animator::GetBool(std::string_view name) {
  auto* m = Ready("GetBool");
  return m && m->GetBool(name);
}
void Animator::SetTrigger(std::string_view name) {
  if (auto* m = Ready("SetTrigger")) m->SetTrigger(name);
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* m = Ready("ResetTrigger")) m->ResetTrigger(name);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* m = Ready("SetFloat")) m->SetFloat(name, value);
}
float Animator::GetFloat(std::string_view name) {
  auto* m = Ready("GetFloat");
  return m ? m->GetFloat(name) : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* m = Ready("SetInteger")) m->SetInteger(name, value);
}
int Animator::GetInteger(std::string_view name) {
  auto* m = Ready("GetInteger");
  return m ? m->GetInteger(name) : 0;
}
// Silent without a controller, so callers may use it to test before setting a parameter.
bool Animator::HasParameter(std::string_view name) {
  auto* m = Ready(nullptr);
  return m && m->HasParameter(name);
}
int Animator::layerCount() {
  auto* m = Ready(nullptr);
  return m ? m->layerCount() : 0;
}
// -1 stands for no machine, because 0 would be a valid layer index.
int Animator::GetLayerIndex(std::string_view name) {
  auto* m = Ready("GetLayerIndex");
  return m ? m->GetLayerIndex(name) : -1;
}
void Animator::SetLayerWeight(int layer, float weight) {
  if (auto* m = Ready("SetLayerWeight")) m->SetLayerWeight(layer, weight);
}
float Animator::GetLayerWeight(int layer) {
  auto* m = Ready("GetLayerWeight");
  return m ? m->GetLayerWeight(layer) : 0.0f;
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  auto* m = Ready("GetCurrentAnimatorStateInfo");
  return m ? m->GetCurrentStateInfo(layer) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  auto* m = Ready("GetNextAnimatorStateInfo");
  return m ? m->GetNextStateInfo(layer) : AnimatorStateInfo{};
}
int Animator::GetCurrentAnimatorClipInfoCount(int layer) {
  auto* m = Ready("GetCurrentAnimatorClipInfo");
  return m ? m->GetCurrentClipCount(layer) : 0;
}
bool Animator::IsInTransition(int layer) {
  auto* m = Ready("IsInTransition");
  return m && m->IsInTransition(layer);
}
bool Animator::IsInState(std::string_view state, int layer) {
  auto* m = Ready("IsInState");
  return m && m->IsInState(state, layer);
}
bool Animator::HasState(std::string_view state, int layer) {
  auto* m = Ready(nullptr);
  return m && m->HasState(state, layer);
}

// Op takes a member function pointer, which carries no default arguments, so this one-argument
// form supplies Play's defaults for layer and time.
void Animator::PlayState(std::string state) { Play(state); }
void Animator::SetTriggerByName(std::string name) { SetTrigger(name); }
void Animator::ResetTriggerByName(std::string name) { ResetTrigger(name); }

void Animator::Step(float dt, bool applyPose) {
  anim::Animator* m = Ready(nullptr);
  if (!m) return;
  // Copied on each step, so a change to the public field takes effect at once and a rebuilt
  // machine gets it too.
  m->speed = speed;
  const anim::Pose& pose = m->Advance(dt, applyPose);
  if (!applyPose) return;
  // Covers a Step that runs before Awake, or a Skeleton reference that has become empty.
  if (!skeleton_) skeleton_ = GetComponent<Skeleton>();
  if (Skeleton* s = skeleton_.get()) s->ApplyPose(pose);
}

// Content, messages and animation events find these operations by the quoted names, so renaming
// the C++ methods is harmless but changing the strings is not.
VZ_REFLECT(Animator) {
  VZ_FIELD(controller);
  VZ_FIELD(speed);
  t.Op("Play", &Animator::PlayState);
  t.Op("SetTrigger", &Animator::SetTriggerByName);
  t.Op("ResetTrigger", &Animator::ResetTriggerByName);
}

}  // namespace vz
