// The flight kit's touch area.
#include "engine/kits/FlightTouchArea.h"

#include <glm/geometric.hpp>

namespace vz::kits {

Vec2 FlightTouchArea::OnDragDirection(bool normalise) {
  if (rect.width <= 0 || rect.height <= 0) {
    slideVal = Vec2(0);
    return slideVal;
  }
  Vec2 d = Input::DragInRect(rect);
  d.y = -d.y;  // screen y grows downwards
  // A flipped drag of (30, 40) at scale 0.01 stores (0.3, 0.4) here, while the normalised return
  // is (0.6, 0.8).
  slideVal = d * slideScale;
  // Too short a drag has no usable direction, so it returns the scaled value.
  if (normalise && glm::length(d) > 1e-4f) return glm::normalize(d);
  return d * slideScale;
}

bool FlightTouchArea::OnTouchPress() const {
  if (rect.width <= 0 || rect.height <= 0) return false;
  return Input::TouchInRect(rect).has_value();
}

}  // namespace vz::kits
