// A screen-space canvas over the 3D view, scaled from the 1920x1080 reference to the window.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vz::ui {

// Every interface element below an object with a Canvas belongs to it. Disabling the canvas (the
// component) hides its elements and stops their touches; a canvas nested in another draws in its
// parent's order and scale but keeps its own switch. Root canvases draw in sortingOrder, lowest first.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  // 0 scales with the window's width, 1 with its height (landscape HUDs match height).
  float matchWidthOrHeight = 1.0f;
  // False keeps one canvas unit per window pixel.
  bool scaleWithScreenSize = true;
  // Keeps the whole reference area on screen whatever the window's shape: on a window narrower than
  // the reference (a 4:3 tablet) it matches the width, on a wider one (20:9) the height.
  bool fitReference = false;
  // Lays the canvas out inside the platform's safe area (clear of a display cut-out).
  bool safeArea = false;

  // Window pixels per canvas unit for a window of w x h pixels.
  float ScaleFor(int w, int h) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vz::ui
