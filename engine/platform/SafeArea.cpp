// The display cut-out's safe area: code's insets, the system's (Android's window insets or the desktop's
// setting), checked against the screen.
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/detail/Resets.h"

#if defined(__ANDROID__)
#include <jni.h>
#endif

namespace vz::platform {
namespace {

std::optional<SafeInsets>& CodeSet() {
  static std::optional<SafeInsets> s;
  return s;
}

bool Sensible(const SafeInsets& s, int w, int h) {
  return s.left >= 0 && s.top >= 0 && s.right >= 0 && s.bottom >= 0 && s.left + s.right <= w / 2 && s.top + s.bottom <= h / 2;
}

std::optional<SafeInsets> FromSetting() {
  std::string v = Settings::Get("screen.safeArea");
  if (v.empty()) return std::nullopt;
  SafeInsets s;
  char tail = 0;
  if (std::sscanf(v.c_str(), "%d,%d,%d,%d%c", &s.left, &s.top, &s.right, &s.bottom, &tail) != 4) {
    LogOnce("screen.safeArea", "Settings: screen.safeArea \"", v.substr(0, 30),
            "\" is not four insets in pixels (left,top,right,bottom); none used");
    return std::nullopt;
  }
  return s;
}

#if defined(__ANDROID__)
// Written on the activity's UI thread, read by the game's thread at each layout.
struct Reported {
  std::mutex lock;
  std::optional<SafeInsets> insets;
};
Reported& FromSystem() {
  static Reported r;
  return r;
}
#endif

}  // namespace

#if defined(__ANDROID__)
std::optional<SafeInsets> SystemSafeArea() {
  {
    Reported& r = FromSystem();
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.insets) return r.insets;
  }
  // Before the first report (or on a device without the listener) a setting may still force one.
  return FromSetting();
}
#else
std::optional<SafeInsets> SystemSafeArea() { return FromSetting(); }
#endif

SafeInsets SafeArea() {
  std::optional<SafeInsets> s = CodeSet();
  bool fromCode = s.has_value();
  if (!s) s = SystemSafeArea();
  if (!s) return {};
  // Checked at each use: the screen's size may have changed since the insets came.
  if (!Sensible(*s, ScreenWidth(), ScreenHeight())) {
    LogOnce(fromCode ? "safeArea.code" : "safeArea.system", "Safe area insets ", s->left, ",", s->top, ",", s->right, ",",
            s->bottom, " are negative or leave less than half of the ", ScreenWidth(), "x", ScreenHeight(), " screen; none used");
    return {};
  }
  return *s;
}

void SetSafeArea(SafeInsets insets) {
  if (!Sensible(insets, ScreenWidth(), ScreenHeight())) {
    LogWarning("Safe area insets ", insets.left, ",", insets.top, ",", insets.right, ",", insets.bottom, " ignored");
    return;
  }
  CodeSet() = insets;
}

namespace detail {
void ResetSafeArea() {
  CodeSet().reset();
#if defined(__ANDROID__)
  Reported& r = FromSystem();
  std::lock_guard<std::mutex> hold(r.lock);
  r.insets.reset();
#endif
}
}  // namespace detail

}  // namespace vz::platform

#if defined(__ANDROID__)
// The activity's window-insets listener (com.vadazu.hero.SafeArea) calls this whenever the system lays
// the window out: at start, after a rotation between the two landscapes, after a resize. Pixels of the
// window, which is the drawable SDL renders into.
extern "C" JNIEXPORT void JNICALL Java_com_vadazu_hero_SafeArea_nativeSafeAreaChanged(JNIEnv*, jclass, jint left, jint top,
                                                                                      jint right, jint bottom) {
  auto& r = vz::platform::FromSystem();
  std::lock_guard<std::mutex> hold(r.lock);
  r.insets = vz::platform::SafeInsets{int(left), int(top), int(right), int(bottom)};
}
#endif
