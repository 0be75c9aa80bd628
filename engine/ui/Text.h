// An interface text in DejaVu Sans: size in canvas units, alignment, wrap, colour, outline and shadow.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace vz::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let touches through unless content says otherwise

  std::string text;
  int fontSize = 30;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.0f;
  float outline = 0;  // canvas units
  Color outlineColor{0, 0, 0, 0.85f};
  Vec2 shadowOffset{0, 0};  // canvas units, y up
  Color shadowColor{0, 0, 0, 0.55f};

  void Paint(Draw2D& d, const Rect& r, float scale, const Color& tint) override;
};

}  // namespace vz::ui
