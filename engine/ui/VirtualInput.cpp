// The on-screen controls' virtual axes and buttons, kept here and passed to the input module's sink.
#include "engine/ui/VirtualInput.h"

#include <unordered_map>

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

void SetVirtualAxis(std::string_view axis, float value) {
  S().axes[std::string(axis)] = value;
  if (S().sink.setAxis) S().sink.setAxis(axis, value);
}

void SetVirtualButton(std::string_view button, bool held) {
  S().buttons[std::string(button)] = held;
  if (S().sink.setButton) S().sink.setButton(button, held);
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
