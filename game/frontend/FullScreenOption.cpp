// The full-screen toggle.
#include "game/frontend/FullScreenOption.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

namespace {
// Switches between a 1280x720 window and full screen on F5, through the calls an app may put in
// Screen(). Each toggle also records the new mode and size in kept, which answers FullScreenNow
// while no isFullScreen call is set.
struct Kept {
  bool full = false;
  int width = 1280, height = 720;
} kept;
}  // namespace

FullScreenOption::ScreenMode& FullScreenOption::Screen() {
  static ScreenMode mode;
  return mode;
}

bool FullScreenOption::FullScreenNow() { return Screen().isFullScreen ? Screen().isFullScreen() : kept.full; }

void FullScreenOption::ResetScreen() {
  Screen() = {};
  kept = {};
}

void FullScreenOption::Toggle() {
  ScreenMode& s = Screen();
  const bool full = FullScreenNow();
  int w = 1280, h = 720;
  if (!full) {
    w = 1920;
    h = 1080;
    // 1920x1080 stands when no displayResolution call is given; otherwise the call may overwrite
    // both numbers by reference.
    if (s.displayResolution) s.displayResolution(w, h);
  }
  vz::Log("Screen: ", w, "x", h, full ? " in a window" : " full screen");
  if (s.setResolution) s.setResolution(w, h, !full);
  kept = {!full, w, h};
}

void FullScreenOption::Update() {
  if (vz::Input::GetKeyDown(vz::KeyCode::F5)) Toggle();
}

VZ_REFLECT(FullScreenOption) {
  vz::TypeRegistry::AddStaticReset([] { kept = {}; });
  t.Op("Toggle", &FullScreenOption::Toggle);
}
