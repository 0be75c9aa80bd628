// Timed sequences: C++20 coroutines owned by a component and resumed by the world each frame.
//
//   vz::Coroutine QuestManager::ShowSuccess() {
//     co_await vz::Wait{8.0f};          // scaled game time
//     co_await vz::NextFrame{};
//     co_await vz::Until{[this] { return done; }};
//     co_await OtherSequence();         // runs a nested sequence to its end
//   }
//   StartCoroutine(ShowSuccess(), "ShowSuccess");
//
// Coroutines take arguments by value and never capture locals by reference: they outlive the call.
// An awaiter of our own that holds anything with a destructor needs a constructor (see Until).
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vz {

struct CoTask;

class Coroutine {
 public:
  struct promise_type {
    CoTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  ~Coroutine() { Destroy(); }

  bool Valid() const { return bool(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a Coroutine runs it as a nested sequence; the caller resumes when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    h_.promise().continuation = caller;
    h_.promise().task = caller.promise().task;
    SetLeaf(h_.promise().task, h_);
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  static void SetLeaf(CoTask* task, std::coroutine_handle<> leaf);
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Waits scaled game seconds (time scale 0 waits for ever, 0.001 a thousand times longer).
struct Wait {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
// Waits unscaled (real) seconds.
struct WaitRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
// Resumes in the next frame's sequence phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
// Resumes in the first sequence phase where the condition holds (tested once per frame).
// g++ 12 destroys a temporary lambda inside a co_await expression twice, so a lambda written in place
// may capture only what needs no destructor (this, pointers, numbers); name a lambda that owns
// something first: `auto ready = [sp] { ... }; co_await Until(ready);`.
struct Until {
  template <class F>
  explicit Until(F&& f) : pred(std::forward<F>(f)) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "a lambda written inside co_await Until{...} must capture only this, pointers or numbers "
                  "(g++ 12 destroys it twice); name it first and pass the name");
  }
  Until(const Until&) = delete;
  Until& operator=(const Until&) = delete;
  std::function<bool()> pred;
  bool await_ready() const { return pred && pred(); }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};

// Identifies a started sequence, for StopCoroutine.
struct CoroutineId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const CoroutineId&) const = default;
};

}  // namespace vz
