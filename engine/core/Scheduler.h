// Runs the world's timed sequences and delayed calls.
#pragma once
#include <coroutine>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace vz {

class Component;

enum class WaitKind { Running, Scaled, Realtime, NextFrame, EndOfFrame, Until };

// One started sequence: the outermost coroutine and the innermost one currently suspended.
struct CoTask {
  uint32_t id = 0;
  Component* owner = nullptr;
  std::string name;
  Coroutine::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::Running;
  float until = 0;
  int64_t frame = 0;
  std::function<bool()> pred;
  bool stopped = false;
  bool running = false;
  bool finished = false;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  CoroutineId Start(Component* owner, Coroutine co, std::string name);
  void Stop(CoroutineId id);
  void Stop(Component* owner, std::string_view name);
  void StopAll(Component* owner);
  // Resumes sequences whose wait is over (not EndOfFrame ones).
  void ResumeDue();
  void ResumeEndOfFrame();
  size_t runningCount() const;
  // Names of running sequences of an owner, for finding a stuck one.
  std::vector<std::string> Names(const Component* owner) const;

  void Invoke(Component* owner, std::string op, float delay, float rate);
  void CancelInvoke(Component* owner, std::string_view op);  // "" = all
  bool IsInvoking(const Component* owner, std::string_view op) const;
  void FireDueInvokes();

  static CoTask* Current() { return current_; }

 private:
  friend class Coroutine;
  friend struct Wait;
  friend struct WaitRealtime;
  friend struct NextFrame;
  friend struct EndOfFrame;
  friend struct Until;
  void Resume(CoTask* t);
  void Compact();

  std::vector<CoTask*> tasks_;
  uint32_t nextId_ = 1;
  bool compactPending_ = false;
  int depth_ = 0;
  static inline CoTask* current_ = nullptr;

  struct PendingInvoke {
    Ref<Component> owner;
    std::string op;
    float due;
    float rate;  // < 0 once
    uint64_t order;
    bool cancelled = false;
  };
  std::vector<PendingInvoke> invokes_;
  uint64_t invokeOrder_ = 0;
};

}  // namespace vz
