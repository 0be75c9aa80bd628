// Timed sequences and delayed calls.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vz {

// ---- coroutine plumbing ----

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  // A nested sequence hands control straight to the one awaiting it, within the same Resume. With
  // no continuation, or once the task is stopped, the no-op handle returns control to Resume
  // instead, so a stopped task never goes on into its outer coroutine.
  auto& p = h.promise();
  CoTask* t = p.task;
  if (p.continuation && !(t && t->stopped)) {
    if (t) t->leaf = p.continuation;
    return p.continuation;
  }
  if (t) t->finished = true;
  return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  // Rethrowing is the way to reach the text of the exception in flight; one not derived from
  // std::exception keeps the default text.
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  LogError("Sequence \"", task ? task->name : std::string("?"), "\" stopped by an exception: ", what);
  // With this set, FinalAwaiter does not continue the awaiting coroutine, so an exception in a
  // nested sequence ends the whole task.
  if (task) task->stopped = true;
}

void Coroutine::SetLeaf(CoTask* task, std::coroutine_handle<> leaf) {
  if (task) task->leaf = leaf;
}

namespace {
CoTask* TaskOf(std::coroutine_handle<Coroutine::promise_type> h) { return h.promise().task; }
// Records where and why a task waits. The leaf must be the innermost coroutine, since Resume
// continues there and not at the root, and the frame number keeps ResumeDue from resuming it
// within the same frame.
void Suspend(std::coroutine_handle<Coroutine::promise_type> h, WaitKind k) {
  CoTask* t = TaskOf(h);
  if (!t) return;
  t->leaf = h;
  t->wait = k;
  t->frame = Time::frameCount;
}
}  // namespace

void Wait::await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept {
  Suspend(h, WaitKind::Scaled);
  // At time 10, a wait of 1.5 is over at 11.5. Zero or negative seconds still wait for a later
  // frame, because of the frame check in ResumeDue.
  if (CoTask* t = TaskOf(h)) t->until = Time::time + seconds;
}
void WaitRealtime::await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept {
  Suspend(h, WaitKind::Realtime);
  if (CoTask* t = TaskOf(h)) t->until = Time::unscaledTime + seconds;
}
void NextFrame::await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept { Suspend(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept { Suspend(h, WaitKind::EndOfFrame); }
void Until::await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept {
  Suspend(h, WaitKind::Until);
  if (CoTask* t = TaskOf(h)) t->pred = std::move(pred);
}

// ---- sequences ----

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  for (CoTask* t : tasks_) {
    if (t->root) t->root.destroy();
    delete t;
  }
}

CoroutineId Scheduler::Start(Component* owner, Coroutine co, std::string name) {
  if (!co.Valid()) return {};
  auto* t = new CoTask();
  t->id = nextId_++;
  // Id 0 is skipped when the counter wraps, so no started task carries it.
  if (nextId_ == 0) nextId_ = 1;
  t->owner = owner;
  t->name = std::move(name);
  t->root = co.Release();
  t->root.promise().task = t;
  t->leaf = t->root;
  tasks_.push_back(t);
  // Counted before the first Resume, because the body may finish right there and Resume then
  // lowers the count.
  if (owner) owner->coroutines_++;
  // Copied now: if the body ends in its first run, Compact deletes the task before the return.
  CoroutineId id{t->id};
  Resume(t);
  if (depth_ == 0) Compact();
  return id;
}

// Runs a task until its next suspension or its end. A body may start another sequence and so nest
// Resume, hence the saved current_ and the depth count, which makes Start and Stop leave Compact
// until the outermost run is over.
void Scheduler::Resume(CoTask* t) {
  CoTask* prev = current_;
  current_ = t;
  ++depth_;
  t->running = true;
  t->wait = WaitKind::Running;
  t->leaf.resume();
  t->running = false;
  --depth_;
  current_ = prev;
  // Stop has already lowered the owner's count for a task it stopped, so only a task that ended by
  // itself lowers it here.
  if (t->finished && !t->stopped) {
    t->stopped = true;
    if (t->owner) t->owner->coroutines_--;
  } else if (t->finished) {
    // stopped by an exception: its owner count was not yet released
  }
  if (t->stopped) compactPending_ = true;
}

void Scheduler::Stop(CoroutineId id) {
  for (CoTask* t : tasks_)
    if (t->id == id.value && !t->stopped) {
      // Only marked: a sequence may stop itself, and its frame must outlive the running body. It
      // goes on to its next suspension and is not resumed again.
      t->stopped = true;
      if (t->owner) t->owner->coroutines_--;
      compactPending_ = true;
    }
  if (depth_ == 0) Compact();
}

void Scheduler::Stop(Component* owner, std::string_view name) {
  for (CoTask* t : tasks_)
    if (t->owner == owner && !t->stopped && t->name == name) {
      t->stopped = true;
      owner->coroutines_--;
      compactPending_ = true;
    }
  if (depth_ == 0) Compact();
}

void Scheduler::StopAll(Component* owner) {
  // The count spares owners without sequences a walk over all tasks. A null owner has no count and
  // stops the tasks that have no owner.
  if (owner && owner->coroutines_ <= 0) return;
  for (CoTask* t : tasks_)
    if (t->owner == owner && !t->stopped) {
      t->stopped = true;
      if (owner) owner->coroutines_--;
      compactPending_ = true;
    }
  if (depth_ == 0) Compact();
}

// Frees stopped tasks and closes the gaps in place, keeping start order: A, stopped B, C becomes
// A, C. A task still running is kept, and Resume raises the flag again when it returns.
void Scheduler::Compact() {
  if (!compactPending_) return;
  compactPending_ = false;
  size_t w = 0;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    CoTask* t = tasks_[i];
    if (t->stopped && !t->running) {
      if (t->root) t->root.destroy();
      delete t;
    } else {
      tasks_[w++] = t;
    }
  }
  tasks_.resize(w);
}

void Scheduler::ResumeDue() {
  const int64_t frame = Time::frameCount;
  // Sequences started during the pass land beyond n; Start has already run their first stretch.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    CoTask* t = tasks_[i];
    if (t->stopped || t->running || t->frame >= frame) continue;
    bool due = false;
    switch (t->wait) {
      case WaitKind::Scaled:
        due = Time::time >= t->until;
        break;
      case WaitKind::Realtime:
        due = Time::unscaledTime >= t->until;
        break;
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::Until:
        due = !t->pred || t->pred();
        break;
      // End-of-frame waits land here and stay put until ResumeEndOfFrame.
      default:
        break;
    }
    if (due && !t->stopped) {
      t->pred = nullptr;
      Resume(t);
    }
  }
  Compact();
}

// There is no frame check here, so a wait begun earlier this frame ends in this frame. Each task
// is visited once, so one that waits for the end of frame again stays suspended until the next
// call.
void Scheduler::ResumeEndOfFrame() {
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    CoTask* t = tasks_[i];
    if (!t->stopped && !t->running && t->wait == WaitKind::EndOfFrame) Resume(t);
  }
  Compact();
}

size_t Scheduler::runningCount() const {
  size_t n = 0;
  // Waiting tasks count too; whatever is not stopped is running in this sense.
  for (const CoTask* t : tasks_) n += !t->stopped;
  return n;
}

std::vector<std::string> Scheduler::Names(const Component* owner) const {
  std::vector<std::string> out;
  for (const CoTask* t : tasks_)
    if (t->owner == owner && !t->stopped) out.push_back(t->name);
  return out;
}

// ---- delayed calls ----

void Scheduler::Invoke(Component* owner, std::string op, float delay, float rate) {
  // A negative delay counts as 0, so the call is due at the next pass. The order number settles
  // ties and identifies the entry later, when its index may no longer serve.
  invokes_.push_back({Ref<Component>(owner), std::move(op), Time::time + std::max(0.0f, delay), rate, invokeOrder_++});
  owner->invokes_++;
}

void Scheduler::CancelInvoke(Component* owner, std::string_view op) {
  for (auto& iv : invokes_)
    if (!iv.cancelled && iv.owner.get() == owner && (op.empty() || iv.op == op)) {
      // Marked but not erased, since this may be called from an operation that FireDueInvokes is
      // running; that pass erases it at its end.
      iv.cancelled = true;
      owner->invokes_--;
    }
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view op) const {
  for (const auto& iv : invokes_)
    if (!iv.cancelled && iv.owner.get() == owner && (op.empty() || iv.op == op)) return true;
  return false;
}

void Scheduler::FireDueInvokes() {
  if (invokes_.empty()) return;
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    auto& iv = invokes_[i];
    if (iv.cancelled) continue;
    if (!iv.owner) {
      iv.cancelled = true;
      continue;
    }
    if (Time::time >= iv.due) due.push_back(i);
  }
  // Earliest due time first, and for equal times the order in which they were requested.
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
    return invokes_[a].order < invokes_[b].order;
  });
  // Calls may add or cancel delayed calls; work on copies of the due entries.
  struct Call {
    Ref<Component> owner;
    std::string op;
    uint64_t order;
  };
  std::vector<Call> calls;
  for (size_t i : due) {
    auto& iv = invokes_[i];
    calls.push_back({iv.owner, iv.op, iv.order});
    // Rescheduled before the call runs. With due 10 and rate 0.5, a pass at 10.2 sets 10.5; a pass
    // at 11 finds 10.5 already past and sets 11.5, so missed repeats are dropped, not made up in a
    // burst.
    if (iv.rate > 0) {
      iv.due += iv.rate;
      if (iv.due <= Time::time) iv.due = Time::time + iv.rate;
    } else {
      // A one-time entry is retired before its call, so the operation can invoke itself again
      // without the old entry being counted.
      iv.cancelled = true;
      if (Component* c = iv.owner.get()) c->invokes_--;
    }
  }
  for (auto& call : calls) {
    // An earlier call in this pass may have destroyed the owner, so the reference is asked again.
    Component* c = call.owner.get();
    if (!c) continue;
    // A repeating call cancelled by an earlier call in this pass does not run.
    bool live = false;
    // Looked up by order number because calls may have added entries. One-time entries were marked
    // cancelled above, so for them the flag says nothing and the rate decides.
    for (const auto& iv : invokes_)
      if (iv.order == call.order) live = !iv.cancelled || iv.rate <= 0;
    if (!live) continue;
    const OpInfo* op = c->type().FindOp(call.op);
    if (!op) {
      LogOnce(Str("invoke:", c->type().name, ".", call.op), "Trying to Invoke method: ", c->type().name, ".", call.op,
              " couldn't be called.");
      continue;
    }
    Arg a;
    Arg conv;
    // An operation that takes an argument gets an empty one converted to its kind, or the plain
    // empty one if that conversion fails.
    if (op->arg != ArgKind::None && a.ConvertTo(op->arg, conv)) a = conv;
    op->call(c, a);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const PendingInvoke& iv) { return iv.cancelled; }),
                 invokes_.end());
}

}  // namespace vz
