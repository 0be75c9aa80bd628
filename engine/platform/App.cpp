// Quit requests, pause and resume listeners, and the app's unscaled clock.
#include "engine/platform/App.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/detail/Resets.h"

namespace vz::platform {
namespace {

// Keeps one process-wide State, built on first use, with the quit flag, the pause flag, the pause
// listeners and an optional clock. NotifyPause turns a change of the pause flag into calls to the
// listeners, while Quit just raises a flag that QuitRequested hands to whoever polls it. AppTime
// reads the injected clock when there is one and a steady clock otherwise.
struct Listener {
  int id;
  std::function<void(bool)> fn;
};

struct State {
  bool quit = false;
  bool paused = false;
  int nextId = 1;
  std::vector<Listener> listeners;
  std::function<double()> clock;
};

State& S() {
  static State s;
  return s;
}

double SteadySeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void Quit() {
  if (S().quit) return;
  S().quit = true;
  Log("Quit");
}

bool QuitRequested() { return S().quit; }

int AddPauseListener(std::function<void(bool)> listener) {
  State& s = S();
  int id = s.nextId++;
  s.listeners.push_back({id, std::move(listener)});
  return id;
}

void RemovePauseListener(int id) {
  auto& l = S().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const Listener& x) { return x.id == id; }), l.end());
}

void NotifyPause(bool paused) {
  State& s = S();
  if (s.paused == paused) return;
  // Set before the listeners run, so IsPaused() inside a listener already gives the new value and
  // a nested call with the same value returns at once.
  s.paused = paused;
  Log(paused ? "App paused" : "App resumed");
  // Listeners may add or remove listeners: call the ones present now that are still registered.
  std::vector<int> ids;
  for (const Listener& l : s.listeners) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(s.listeners.begin(), s.listeners.end(), [id](const Listener& l) { return l.id == id; });
    if (it == s.listeners.end()) continue;
    std::function<void(bool)> fn = it->fn;  // a copy: the listener may remove itself
    if (fn) fn(paused);
  }
}

bool IsPaused() { return S().paused; }

double AppTime() { return S().clock ? S().clock() : SteadySeconds(); }

void SetAppTimeSource(std::function<double()> source) { S().clock = std::move(source); }

namespace detail {
// nextId keeps counting across a reset, so an id handed out earlier can't match a listener added
// later.
void ResetApp() {
  State& s = S();
  s.quit = false;
  s.paused = false;
  s.listeners.clear();
  s.clock = nullptr;
}
}  // namespace detail

}  // namespace vz::platform
