// The flight kit's touch area: a rectangle of the screen (pixels, origin top left) that reports the
// drag of a touch that began inside it and whether it is pressed.
#pragma once
#include "engine/input/Input.h"

namespace vz::kits {

class FlightTouchArea {
 public:
  FlightTouchArea() = default;
  FlightTouchArea(float x, float y, float w, float h) : rect{x, y, w, h} {}

  ScreenRect rect;
  Vec2 slideVal{0, 0};  // the last drag read, in pixels scaled by `slideScale`
  float slideScale = 0.01f;

  // The drag of the touch in the area, y up; normalised when `normalise` is set. Also fills slideVal.
  Vec2 OnDragDirection(bool normalise);
  // Whether a touch that began in the area is down this frame.
  bool OnTouchPress() const;
};

}  // namespace vz::kits
