// Text layout: line breaking, word wrap and alignment in a rectangle, and measuring. Needs no GL.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiTypes.h"

namespace vz::ui {

// How a text looks. Sizes are in window pixels (em size, as a designer's "font size").
struct TextStyle {
  float size = 24;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;          // break lines at spaces to fit the rectangle's width
  float lineSpacing = 1.0f;  // multiple of the face's line height
  float outline = 0;         // outline width in pixels (readability over the 3D view); capped to ~5 px per 40 px of size
  Color outlineColor{0, 0, 0, 0.85f};
  Vec2 shadowOffset{0, 0};  // drop shadow offset in pixels; (0, 0) for none
  Color shadowColor{0, 0, 0, 0.55f};
};

struct PlacedGlyph {
  float x0, y0, x1, y1;  // window pixels
  float u0, v0, u1, v1;  // glyph atlas coordinates
};

struct TextLine {
  uint32_t byteBegin = 0, byteEnd = 0;  // the line's bytes in the text, trailing spaces included
  uint32_t firstGlyph = 0, glyphCount = 0;
  float x = 0;      // left edge of the line's ink run
  float width = 0;  // without trailing spaces
  float baseline = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  Rect bounds;  // the laid-out block
  float lineHeight = 0;
  void Clear() {
    glyphs.clear();
    lines.clear();
    bounds = {};
    lineHeight = 0;
  }
};

// Lays text out in rect (width bounds the wrap; the rect does not clip). Keeps out's storage.
void LayoutText(FontSet& fonts, std::string_view text, const TextStyle& style, const Rect& rect, TextLayout& out);

// The size the text takes: widest line by block height. wrapWidth <= 0 means no wrapping.
Vec2 MeasureText(FontSet& fonts, std::string_view text, float size, bool bold = false, float wrapWidth = 0,
                 float lineSpacing = 1.0f);

}  // namespace vz::ui
