// The stand-in for the Android system bridge: toasts, the API level, the platform test.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

struct Toast {
  std::string text;
  double shownAt = 0;  // AppTime() when shown
};

// How long a toast stays on screen, like Android's short toast.
constexpr double kToastSeconds = 2.0;

// Logs "Toast: <text>" and makes it the current toast, which the UI draws while it lasts.
void ShowToast(std::string_view text);
// The toast still on screen, if any.
std::optional<Toast> CurrentToast();
// Every toast shown, oldest first (the last 100).
const std::vector<Toast>& ToastHistory();

// The setting "platform.apiLevel" (33 when absent or bad).
int ApiLevel();
// The desktop build stands in for Android, so this is true.
bool IsAndroidPlatform();

}  // namespace vz::platform
