// Keys and mouse buttons by code, and by the names content and scripts use ("LeftControl", "f5", "1").
#pragma once
#include <string_view>

namespace vz {

enum class KeyCode : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Mouse0,
  Mouse1,
  Mouse2,  // left, right, middle
  Count
};

// The code's own name ("LeftControl", "Alpha1", "Mouse0").
const char* KeyName(KeyCode key);
// Accepts the code's name and the short input names, without regard to case: "LeftControl" or
// "left ctrl", "Alpha1" or "1", "Escape" or "escape", "UpArrow" or "up", "Return" or "enter".
// KeyCode::None for anything else.
KeyCode KeyFromName(std::string_view name);

}  // namespace vz
