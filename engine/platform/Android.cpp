// Toasts and system facts of the Android bridge, answered by the desktop build.
#include "engine/platform/Android.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Settings.h"
#include "engine/platform/detail/Resets.h"

namespace vz::platform {
namespace {

constexpr size_t kHistory = 100;
constexpr int kDefaultApiLevel = 33;

struct State {
  std::vector<Toast> history;
  std::optional<Toast> current;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void ShowToast(std::string_view text) {
  State& s = S();
  Log("Toast: ", text);
  Toast t{std::string(text), AppTime()};
  s.current = t;
  if (s.history.size() >= kHistory) s.history.erase(s.history.begin());
  s.history.push_back(std::move(t));
}

std::optional<Toast> CurrentToast() {
  State& s = S();
  if (s.current) {
    double age = AppTime() - s.current->shownAt;
    // A clock that went back (a new run's clock) also ends the toast.
    if (age >= kToastSeconds || age < 0) s.current.reset();
  }
  return s.current;
}

const std::vector<Toast>& ToastHistory() { return S().history; }

int ApiLevel() {
  int level = Settings::GetInt("platform.apiLevel", kDefaultApiLevel);
  return level > 0 ? level : kDefaultApiLevel;
}

bool IsAndroidPlatform() { return true; }

namespace detail {
void ResetAndroid() { S() = State{}; }
}  // namespace detail

}  // namespace vz::platform
