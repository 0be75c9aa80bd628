// The immediate-mode interface pass (components' OnGUI): labels, boxes, buttons, windows and
// pictures at window-pixel rectangles, origin top-left, with styles and a skin.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace vz::ui {

class Draw2D;
struct Sprite;

struct GUIStyle {
  int fontSize = 0;  // window pixels; 0 takes 18
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool bold = false;
  std::string background;  // picture name; "" draws a rounded panel of backgroundColor
  Color backgroundColor = Color::Clear();
  Color pressedBackgroundColor = Color::Clear();  // clear: backgroundColor darkened
  float cornerRadius = 0;
  float padding = 4;
};

struct GUISkin {
  GUIStyle label, box, button, window;
  // The look used when no skin is set: translucent dark panels, white text.
  static const GUISkin& Default();
};

class GUI {
 public:
  // Reset before each pass: a component sets them for its own drawing.
  static inline const GUISkin* skin = nullptr;
  static inline Color color = Color::White();  // tints everything drawn
  static inline bool enabled = true;           // false: buttons draw dimmed and never answer

  static void Label(const Rect& r, std::string_view text, const GUIStyle* style = nullptr);
  static void Box(const Rect& r, std::string_view text = {}, const GUIStyle* style = nullptr);
  // True once, on the pass after a press and release both inside it.
  static bool Button(const Rect& r, std::string_view text, const GUIStyle* style = nullptr);
  // A picture of the atlas by name, or an outside GL texture; scaled to fit unless stretch.
  static void DrawTexture(const Rect& r, std::string_view picture, bool stretch = true);
  static void DrawTexture(const Rect& r, uint32_t glTexture, int texWidth, int texHeight, bool stretch = true);
  // A titled panel; inside `contents`, coordinates are relative to the window's top-left.
  static Rect Window(int id, const Rect& r, const std::function<void(int)>& contents, std::string_view title,
                     const GUIStyle* style = nullptr);
  // The size a text takes in a style.
  static Vec2 CalcSize(std::string_view text, const GUIStyle* style = nullptr);
  static bool inPass();

  // ---- the interface system's side ----
  struct PointerState {
    Vec2 position{-1, -1};
    bool held = false;
    bool pressed = false, released = false;  // this frame
    Vec2 pressAt{-1, -1}, releaseAt{-1, -1};
  };
  static void BeginPass(Draw2D& d, const PointerState& pointer);
  static void EndPass();
  // Rectangles drawn by the last pass that take touches (boxes, buttons, windows).
  static bool Covers(Vec2 p);
  static void ResetState();
};

}  // namespace vz::ui
