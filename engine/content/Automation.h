// The seams through which the automation runner reaches modules it does not link against: the interface
// (button clicks, texts), input (virtual buttons, axes, keys, taps) and the renderer (screenshots).
//
// A module fills its hooks once, e.g. from its Install(World&):
//   vz::automation::Hooks().clickButton = [](vz::GameObject& button) -> std::string { ...; return ""; };
// An empty hook means the module is not in this build; the runner then fails the command with a clear
// reason instead of pretending. Header only, so a module needs no extra library to fill a hook.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace vz {
class GameObject;
}

namespace vz::automation {

struct HookSet {
  // Presses and releases the UI button on the object, as a touch would. "" when its calls ran, else why
  // not ("not interactable", "no Button on it").
  std::function<std::string(GameObject& object)> clickButton;
  // The string shown by a UI text component on the object itself; nullopt when it has none.
  std::function<std::optional<std::string>(const GameObject& object)> readText;
  // Pointer down and up at a pixel of the 1920x1080 reference screen, origin top left.
  std::function<std::string(float x, float y)> tap;
  // A virtual button ("Fire1", "Special"...) or a keyboard key ("L", "Escape", "F5") held or released.
  std::function<std::string(const std::string& name, bool down)> button;
  std::function<std::string(const std::string& name, bool down)> key;
  // A virtual axis ("Horizontal", "Vertical") held at a value until changed.
  std::function<std::string(const std::string& name, float value)> axis;
  // Writes the last rendered frame to a PNG file; "" when written.
  std::function<std::string(const std::string& path)> screenshot;
  // Runs before each frame the runner advances (scripted input is delivered there).
  std::function<void()> beforeFrame;
  // After each frame the runner advances (a windowed run shows the frame here).
  std::function<void()> afterFrame;
};

inline HookSet& Hooks() {
  static HookSet hooks;
  return hooks;
}

}  // namespace vz::automation
