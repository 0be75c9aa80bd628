// Where the on-screen controls send their virtual axes and buttons.
//
// By default they go to the game's input (vz::Input), which applies them at the next frame's start;
// a test or tool may install its own sink instead. The last values sent are also kept here.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vz::ui {

struct VirtualInputSink {
  std::function<void(std::string_view axis, float value)> setAxis;
  std::function<void(std::string_view button, bool held, int control)> setButton;
};

// An empty sink sends to vz::Input again.
void SetVirtualInputSink(VirtualInputSink sink);
// Forgets every kept value (a new World does this).
void ResetVirtualInput();

void SetVirtualAxis(std::string_view axis, float value);
// `control` tells apart several on-screen buttons that raise the same name.
void SetVirtualButton(std::string_view button, bool held, int control = 0);
// The last values sent.
float VirtualAxis(std::string_view axis);
bool VirtualButton(std::string_view button);

}  // namespace vz::ui
