// Screen size, orientation lock, sleep timeout and graphics quality, with their settings.
#include "engine/platform/Screen.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/detail/Resets.h"

namespace vz::platform {
namespace {

// A level is an index into this table, so its order is the order of the levels, and the count
// follows when a name is added.
constexpr std::string_view kQualityNames[] = {"High", "Medium", "Low"};
constexpr int kQualityCount = int(std::size(kQualityNames));

// An empty optional means code has not chosen, so the getter reads the setting afresh at each
// call; once filled, it hides the setting until ResetScreen.
struct State {
  int width = 1920;
  int height = 1080;
  Orientation orientation = Orientation::Landscape;
  std::optional<int> sleepTimeout;
  std::optional<int> quality;
};

State& S() {
  static State s;
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int ScreenWidth() { return S().width; }
int ScreenHeight() { return S().height; }

void SetScreenSize(int width, int height) {
  // Width and height change together or not at all: 0x720 leaves both old values in place.
  if (width <= 0 || height <= 0) {
    LogWarning("Screen size ", width, "x", height, " ignored; it stays ", S().width, "x", S().height);
    return;
  }
  S().width = width;
  S().height = height;
}

Orientation OrientationLock() { return S().orientation; }
void SetOrientationLock(Orientation orientation) { S().orientation = orientation; }

int SleepTimeout() {
  if (S().sleepTimeout) return *S().sleepTimeout;
  std::string v = Lower(Settings::Get("screen.sleepTimeout", "never"));
  if (v == "never") return kSleepNever;
  if (v == "system") return kSleepSystem;
  // Text that is no number, such as "soon", comes back as the default kSleepNever. A number below
  // zero also ends as never, so "-2" in a setting does not select kSleepSystem; only the word
  // "system" does.
  int seconds = Settings::GetInt("screen.sleepTimeout", kSleepNever);
  return seconds >= 0 ? seconds : kSleepNever;
}

void SetSleepTimeout(int seconds) {
  if (seconds < 0 && seconds != kSleepNever && seconds != kSleepSystem) {
    LogWarning("Sleep timeout ", seconds, " ignored");
    return;
  }
  S().sleepTimeout = seconds;
}

int QualityLevelCount() { return kQualityCount; }

std::string_view QualityLevelName(int level) {
  return level >= 0 && level < kQualityCount ? kQualityNames[level] : std::string_view();
}

int QualityLevel() {
  if (S().quality) return *S().quality;
  if (!Settings::Has("graphics.quality")) return 0;
  std::string v = Lower(Settings::Get("graphics.quality"));
  // Names are tried before numbers and without regard to case: "medium" gives 1. What matches no
  // name is read as a number and clamped, so "7" gives 2, while "ultra" falls back to 0.
  for (int i = 0; i < kQualityCount; ++i)
    if (v == Lower(std::string(kQualityNames[i]))) return i;
  int level = Settings::GetInt("graphics.quality", 0);
  return level < 0 ? 0 : level >= kQualityCount ? kQualityCount - 1 : level;
}

void SetQualityLevel(int level) {
  int clamped = level < 0 ? 0 : level >= kQualityCount ? kQualityCount - 1 : level;
  if (clamped != level) LogWarning("Quality level ", level, " does not exist; using ", clamped);
  S().quality = clamped;
}

namespace detail {
// A fresh State also empties both optionals, so the settings decide again.
void ResetScreen() { S() = State{}; }
}  // namespace detail

}  // namespace vz::platform
