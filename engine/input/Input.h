// The game's input: named virtual buttons and axes, keys, pointer and touches, tilt, scripted input.
//
// Frame model. Every source (SDL events, on-screen controls, game controllers, the automation
// runner) only queues what happened. Input::BeginFrame(), called once per frame by the app before
// anything reads input, turns the queue into this frame's state and edges. A press and release
// queued within one frame still reports down this frame and up the next: taps are never lost.
//
// Virtual buttons: "Fire1", "Fire2", "Fire3", "Fire5", "Shoot", "Special", "Jump", "Brake" (any
// other name works too). A button is held while any of its sources holds it.
// Axes: "Horizontal", "Vertical" (-1..1), "Mouse X", "Mouse Y" (pointer movement this frame × 0.1,
// right and up positive). GetAxis takes the first non-zero of: scripted value, on-screen value,
// game controller stick, keyboard (smoothed: sensitivity 3/s, gravity 3/s, snapping through 0 on a
// reversal).
//
// Desktop bindings (Input::UseDefaultBindings, in force after Reset):
//   A/D and Left/Right arrows   "Horizontal"     W/S and Up/Down arrows   "Vertical"
//   Space                       "Jump"           left mouse button, J     "Fire1"
//   K, right mouse button       "Fire2"          Q                        "Fire3"
//   F                           "Fire5"          R                        "Shoot"
//   G                           "Special"        B                        "Brake"
//   Escape is the device back key (Android's back button arrives as Escape).
// Components that read keys themselves (L, M, K, E, U, H, J, P, 1-3, F5, LeftControl) get them
// through GetKey/GetKeyDown whatever the bindings.
//
// Game controllers: A "Jump", X "Fire1", B "Fire2", Y "Fire3", right shoulder "Shoot", left
// shoulder "Special", right trigger "Fire5", left trigger "Brake", Back is Escape; the left stick
// drives "Horizontal"/"Vertical", the right stick "Mouse X"/"Mouse Y" and, without a tilt
// override, the device tilt.
//
// Coordinates are window pixels, origin at the top left, y down (touch rectangles included).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace vz {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // small number, lowest free one when the touch began
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since last frame
  Vec2 startPosition{0, 0};  // where it began
  bool fromMouse = false;    // the mouse standing in for a finger
};

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// Who holds a virtual button or sets an axis.
enum class InputSource { Screen = 1, Keyboard, Mouse, Controller, Script, Touch };

class Input {
 public:
  // ---- the frame ----
  // Applies what was queued since the last frame. `unscaledDt` smooths the keyboard axes; a
  // negative value takes the world's unscaled frame time (1/60 s before the first frame).
  static void BeginFrame(float unscaledDt = -1);
  // Forgets everything (a fresh world): state, queue, bindings back to the defaults, tilt override.
  static void Reset();
  static int64_t frame();

  // ---- virtual buttons and axes ----
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);
  // Unsmoothed: -1, 0 or 1 from keys, the raw value from the other sources.
  static float GetAxisRaw(std::string_view name);

  // ---- keys (mouse buttons are Mouse0..Mouse2) ----
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();

  // ---- pointer and touch ----
  // Primary pointer: the mouse, or the first finger down. 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static Vec2 mouseScrollDelta();
  static int touchCount();
  // Touch i this frame (0 <= i < touchCount()); a default Touch otherwise.
  static Touch GetTouch(int i);
  static const std::vector<Touch>& touches();
  // The first touch this frame that began inside `rect`, if any.
  static std::optional<Touch> TouchInRect(const ScreenRect& rect);
  // The drag of that touch: from where it began to where it is now; (0, 0) without one.
  static Vec2 DragInRect(const ScreenRect& rect);
  // Whether the left mouse button also counts as a touch (on by default, for desktop play).
  static void SetMouseAsTouch(bool on);
  static void SetScreenSize(int width, int height);
  static Vec2 screenSize();

  // ---- tilt ----
  // Gravity in device axes, 1 = 1 g; (0, 0, -1) held flat face up.
  static Vec3 acceleration();
  // A fixed tilt (a setting on desktop, or a test); nullopt returns to the controller or flat.
  static void SetAccelerationOverride(std::optional<Vec3> a);

  // ---- sources: queued, applied by the next BeginFrame ----
  // On-screen controls. `control` tells apart several controls raising the same name; a control
  // that changes its name while held releases the old one and presses the new one.
  static void SetVirtualButton(std::string_view name, bool down, int control = 0);
  static void SetVirtualAxis(std::string_view name, float value);
  static void QueueButton(std::string_view name, bool down, InputSource source, int id = 0);
  static void QueueAxis(std::string_view name, float value, InputSource source);
  static void QueueKey(KeyCode key, bool down, InputSource source = InputSource::Keyboard);
  static void QueueMouseButton(int button, bool down, Vec2 position);
  static void QueueMouseMove(Vec2 position, Vec2 delta);
  static void QueueMouseWheel(Vec2 delta);
  // A finger by the platform's id; position in window pixels.
  static void QueueTouch(int64_t id, TouchPhase phase, Vec2 position);
  static void QueueControllerStick(int stick, Vec2 value);  // 0 left, 1 right; y down positive
  static void QueueControllerConnected(bool connected);
  // Lets go of every key and button that source holds (focus lost, controller unplugged).
  static void QueueRelease(InputSource source);

  // ---- the automation runner ----
  static void ScriptButton(std::string_view name, bool down);
  static void ScriptKey(KeyCode key, bool down);
  static bool ScriptKey(std::string_view name, bool down);  // false for an unknown key name
  static void ScriptAxis(std::string_view name, float value);
  // A finger tap: down this frame, up the next, at (x, y); also the primary pointer's click.
  static void ScriptTap(float x, float y);

  // ---- bindings ----
  static void BindKey(KeyCode key, std::string_view button);
  static void UnbindKey(KeyCode key);
  static void ClearBindings();
  static void UseDefaultBindings();
};

}  // namespace vz
