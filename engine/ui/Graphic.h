// Base of the interface's drawn elements (Image, Text): colour, touch target flag, painting.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace vz::ui {

class Draw2D;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether touches that land on it stop here (and so never reach the 3D view).
  bool raycastTarget = true;

  // Paints into r (window pixels, before the element's own scale and rotation). `scale` is window
  // pixels per canvas unit; `tint` is the state colour a button lays over its graphic.
  virtual void Paint(Draw2D& d, const Rect& r, float scale, const Color& tint) = 0;

  // Set each frame by a Button that uses this graphic (not content).
  Color stateTint = Color::White();
};

// Multiplies two colours channel by channel.
inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace vz::ui
