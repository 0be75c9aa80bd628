// F5 switches between full screen at the display's resolution and a 1280x720 window.
#pragma once
#include <functional>

#include "engine/core/World.h"

class FullScreenOption : public vz::Component {
 public:
  // The screen-mode calls, given by the app that owns the window. Without them the component keeps
  // the mode itself (headless runs and tests), starting windowed on a 1920x1080 display.
  struct ScreenMode {
    std::function<bool()> isFullScreen;
    std::function<void(int& width, int& height)> displayResolution;
    std::function<void(int width, int height, bool fullScreen)> setResolution;
  };
  static ScreenMode& Screen();
  // The mode as last set (what the default calls report).
  static bool FullScreenNow();
  static void ResetScreen();
  // Whether one is awake in the scene (the app then leaves F5 to it).
  static bool InScene() { return live_ > 0; }

  void OnEnable() override { ++live_; }
  void OnDisable() override { --live_; }
  void Update() override;
  void Toggle();

 private:
  static inline int live_ = 0;
};
