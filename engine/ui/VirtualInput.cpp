// The on-screen controls' virtual axes and buttons: kept here and passed on to the game's input.
#include "engine/ui/VirtualInput.h"

#include <unordered_map>

#include "engine/input/Input.h"

namespace vz::ui {
namespace {
struct Store {
  VirtualInputSink sink;
  std::unordered_map<std::string, float> axes;
  std::unordered_map<std::string, bool> buttons;
};
Store& S() {
  static Store s;
  return s;
}
}  // namespace

void SetVirtualInputSink(VirtualInputSink sink) { S().sink = std::move(sink); }

void ResetVirtualInput() {
  S().axes.clear();
  S().buttons.clear();
}

// A sink installed for either kind takes both, so a test sees everything and the game's input nothing.
void SetVirtualAxis(std::string_view axis, float value) {
  S().axes[std::string(axis)] = value;
  if (S().sink.setAxis) S().sink.setAxis(axis, value);
  else if (!S().sink.setButton) Input::SetVirtualAxis(axis, value);
}

void SetVirtualButton(std::string_view button, bool held, int control) {
  S().buttons[std::string(button)] = held;
  if (S().sink.setButton) S().sink.setButton(button, held, control);
  else if (!S().sink.setAxis) Input::SetVirtualButton(button, held, control);
}

float VirtualAxis(std::string_view axis) {
  auto it = S().axes.find(std::string(axis));
  return it == S().axes.end() ? 0.0f : it->second;
}

bool VirtualButton(std::string_view button) {
  auto it = S().buttons.find(std::string(button));
  return it != S().buttons.end() && it->second;
}

}  // namespace vz::ui
