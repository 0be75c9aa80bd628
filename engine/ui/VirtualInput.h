// Where the on-screen controls send their virtual axes and buttons.
//
// The input module installs a sink so the values reach the game's input queries; without one they
// are kept here and can be read back (tests, headless runs).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vz::ui {

struct VirtualInputSink {
  std::function<void(std::string_view axis, float value)> setAxis;
  std::function<void(std::string_view button, bool held)> setButton;
};

void SetVirtualInputSink(VirtualInputSink sink);
// Forgets the sink and every kept value (a new World does this).
void ResetVirtualInput();

void SetVirtualAxis(std::string_view axis, float value);
void SetVirtualButton(std::string_view button, bool held);
// The last values sent, whether or not a sink took them.
float VirtualAxis(std::string_view axis);
bool VirtualButton(std::string_view button);

}  // namespace vz::ui
