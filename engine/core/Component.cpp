// Component lifecycle switches, sequences, delayed calls and messages.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace vz {

// Keeps a component's enabled switch in step with its live state in the world, and passes timed
// work and messages on through the owning game object. Sequences and delayed calls go to the
// world's scheduler with this component as their owner. Without an owning object, the stop,
// invoke, cancel and message calls do nothing, and starting a sequence from a Coroutine logs a
// warning.
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_->name; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->tag == tag; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so a change made while the object is inactive is remembered
  // without running a callback.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  World* w = gameObject_->world();
  if (on) {
    if (!awoken_) return;  // the pending wake of a batch enables it
    if (!live_) {
      // Set before OnEnable runs, so an OnEnable that disables its own component finds it live and
      // gets the matching OnDisable.
      live_ = true;
      w->ComponentBecameLive(this);
      OnEnable();
    }
  } else if (live_) {
    // Cleared before OnDisable for the same reason: enabling again from inside it takes the full
    // path back to live.
    live_ = false;
    w->ComponentLeftLive(this);
    OnDisable();
  }
}

CoroutineId Component::StartCoroutine(Coroutine co, std::string_view name) {
  // Only the object's active state counts here, not enabled_, so a disabled component can still
  // start a sequence. When refused, `co` is destroyed on return without its body having run,
  // because a Coroutine starts suspended.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    LogWarning("Coroutine \"", name, "\" couldn't be started because the game object '",
               gameObject_ ? gameObject_->name : std::string("?"), "' is inactive!");
    return {};
  }
  return gameObject_->world()->scheduler().Start(this, std::move(co), std::string(name));
}

CoroutineId Component::StartCoroutine(std::string_view operationName) {
  const OpInfo* op = type_->FindOp(operationName);
  if (!op) {
    // The key joins type and operation, so each missing pair is reported separately.
    LogOnce(Str("startco:", type_->name, ".", operationName), "Coroutine '", operationName,
            "' couldn't be started: ", type_->name, " has no such operation");
    return {};
  }
  op->call(this, Arg{});
  // The id is empty even after the operation was called, so it tells the caller nothing about
  // success and cannot be used to stop the sequence.
  return {};
}

void Component::StopCoroutine(CoroutineId id) {
  if (gameObject_) gameObject_->world()->scheduler().Stop(id);
}

void Component::StopCoroutine(std::string_view name) {
  if (gameObject_) gameObject_->world()->scheduler().Stop(this, name);
}

void Component::StopAllCoroutines() {
  if (gameObject_) gameObject_->world()->scheduler().StopAll(this);
}

void Component::Invoke(std::string_view operation, float delay) {
  // A negative rate marks a call that runs once; InvokeRepeating turns a rate of 0 or less into
  // the same -1.
  if (gameObject_) gameObject_->world()->scheduler().Invoke(this, std::string(operation), delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  if (!gameObject_) return;
  if (rate <= 0) {
    LogWarning("InvokeRepeating of ", operation, " with a rate of ", rate, " runs once");
    rate = -1.0f;
  }
  gameObject_->world()->scheduler().Invoke(this, std::string(operation), delay, rate);
}

void Component::CancelInvoke() {
  // The invokes_ count avoids a scheduler lookup when nothing is pending. The empty name stands
  // for all operations.
  if (gameObject_ && invokes_ > 0) gameObject_->world()->scheduler().CancelInvoke(this, "");
}

void Component::CancelInvoke(std::string_view operation) {
  if (gameObject_ && invokes_ > 0) gameObject_->world()->scheduler().CancelInvoke(this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
  return gameObject_ && invokes_ > 0 && gameObject_->world()->scheduler().IsInvoking(this, operation);
}

// The empty name asks about any pending operation, as in CancelInvoke.
bool Component::IsInvoking() const { return IsInvoking(""); }

void Component::SendMessage(std::string_view operation, const Arg& arg) const {
  if (gameObject_) gameObject_->SendMessage(operation, arg);
}

}  // namespace vz
