// The screen as the game sees it: size, orientation lock, sleep timeout and graphics quality.
#pragma once
#include <optional>
#include <string_view>

namespace vz::platform {

// The drawable size in pixels, set by the window (1920x1080 until it does).
int ScreenWidth();
int ScreenHeight();
// Ignored (logged) unless both are positive.
void SetScreenSize(int width, int height);

// The part of the screen clear of a display cut-out (a camera notch), as insets in pixels from each
// edge: what code set (SetSafeArea), else what the system says (SystemSafeArea), else none. Insets
// that would leave less than half the screen are refused (logged). Safe area code: SafeArea.cpp.
struct SafeInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};
SafeInsets SafeArea();
void SetSafeArea(SafeInsets insets);
// The platform's answer. Android: the cut-out's insets the activity last reported for the window
// (SafeArea.java, through JNI), else the setting. The desktop has no cut-out: the setting
// "screen.safeArea" ("left,top,right,bottom", or --set screen.safeArea=90,0,90,0) stands in for one.
// Nothing when neither says anything.
std::optional<SafeInsets> SystemSafeArea();

enum class Orientation { Landscape, Portrait, Any };
// The game is locked to landscape unless told otherwise.
Orientation OrientationLock();
void SetOrientationLock(Orientation orientation);

// Seconds of inactivity before the screen may dim; or one of these.
constexpr int kSleepNever = -1;
constexpr int kSleepSystem = -2;
// What code set, else the setting "screen.sleepTimeout" ("never", "system" or seconds), else never.
int SleepTimeout();
void SetSleepTimeout(int seconds);

// Graphics quality levels from 0 (High, everything drawn) to QualityLevelCount() - 1 (Low, for old
// phones: no shadows), the order the game's device check counts in.
int QualityLevelCount();
std::string_view QualityLevelName(int level);
// What code set, else the setting "graphics.quality" (a level or its name), else High.
int QualityLevel();
// Clamped to the levels (logged when out of range).
void SetQualityLevel(int level);

}  // namespace vz::platform
