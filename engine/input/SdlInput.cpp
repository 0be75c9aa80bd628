// SDL events to Input: scancodes, mouse (not SDL's touch-made mouse), fingers in pixels, controllers.
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace vz {
namespace {

// Turns SDL events into Input calls, translating key codes, button names and units on the way.
// FeedSdlEvent is the entry point: it switches on the event type and mostly queues results, which
// take effect at the next Input::BeginFrame. Open controllers live in the map behind Pads(),
// filled and emptied by the added and removed events, and CloseSdlControllers closes whatever is
// left. Trigger and stick state is kept between events, because SDL reports one axis at a time.
struct Pad {
  SDL_GameController* controller = nullptr;
  bool leftTrigger = false, rightTrigger = false;
};

// Keyed by joystick instance id, which the removed and axis events carry; the added event carries
// a device index instead.
std::map<SDL_JoystickID, Pad>& Pads() {
  static std::map<SDL_JoystickID, Pad> pads;
  return pads;
}

// Null means the button raises no virtual button, and the caller drops it. Back is absent because
// FeedSdlEvent sends it as a key.
const char* ButtonName(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return "Jump";
    case SDL_CONTROLLER_BUTTON_X:
      return "Fire1";
    case SDL_CONTROLLER_BUTTON_B:
      return "Fire2";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Fire3";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "Shoot";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "Special";
    default:
      return nullptr;
  }
}

// SDL gives finger positions as fractions of the window, so they are scaled by its size: (0.5,
// 0.25) in an 800 by 600 window becomes (400, 150). Input's own screen size stands in when the
// window is unknown or reports no area.
Vec2 FingerPixels(const SDL_TouchFingerEvent& f) {
  Vec2 size = Input::screenSize();
  if (SDL_Window* w = SDL_GetWindowFromID(f.windowID)) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (width > 0 && height > 0) size = Vec2(float(width), float(height));
  }
  return Vec2(f.x * size.x, f.y * size.y);
}

// Triggers are buttons with a little hysteresis, so a resting finger does not chatter.
void Trigger(bool& state, Sint16 value, const char* name, int id) {
  float v = float(value) / 32767.0f;
  // Pressing takes more than 0.5, releasing 0.3 or less. A value of 0.4 changes nothing: a held
  // trigger stays held and a free one stays free.
  bool now = state ? v > 0.3f : v > 0.5f;
  // Axis events come for every small movement; only a crossing is queued, so one pull makes one
  // press.
  if (now == state) return;
  state = now;
  Input::QueueButton(name, now, InputSource::Controller, id);
}

}  // namespace

// Scancodes stand for physical positions, not printed letters, so W/A/S/D keep their shape on
// other keyboard layouts. Letters, digits 1 to 9 and F1 to F12 map by offset, which needs both
// enums to list them consecutively.
KeyCode KeyFromSdlScancode(int scancode) {
  int sc = scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return KeyCode(int(KeyCode::A) + (sc - SDL_SCANCODE_A));
  // SDL puts 0 after 9, while KeyCode puts Alpha0 before Alpha1, so 0 has its own case below. Key
  // 3 is two past SDL_SCANCODE_1 and gives Alpha1 + 2, Alpha3.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return KeyCode(int(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return KeyCode(int(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // Android's back button
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
      return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
      return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return KeyCode::PageDown;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_MINUS:
      return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
      return KeyCode::Equals;
    case SDL_SCANCODE_COMMA:
      return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
      return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
      return KeyCode::Slash;
    default:
      return KeyCode::None;
  }
}

void FeedSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;  // held keys repeat; the held state already says so
      KeyCode k = KeyFromSdlScancode(e.key.keysym.scancode);
      // Keys without a KeyCode end here and never reach the queue.
      if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's mouse copy of a finger: fingers come on their own
      // Side buttons and other extras become -1 and are dropped. SDL numbers middle before right,
      // so the number cannot simply be shifted.
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      if (b >= 0) Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, Vec2(float(e.button.x), float(e.button.y)));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      Input::QueueMouseMove(Vec2(float(e.motion.x), float(e.motion.y)), Vec2(float(e.motion.xrel), float(e.motion.yrel)));
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With a flipped wheel SDL reports the opposite sign, so multiplying by -1 makes scrolling
      // mean the same on every system setting.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::QueueMouseWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      // Finger ids repeat across touch devices; fold the device in.
      int64_t id = int64_t(e.tfinger.fingerId) * 31 + int64_t(e.tfinger.touchId);
      // Down, motion and up must yield the same id for Input to see one finger; both ids used
      // above stay constant while it touches.
      Input::QueueTouch(id, phase, FingerPixels(e.tfinger));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, good only for opening; the lasting instance id is read
      // from the opened controller below.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        LogWarning("Cannot open game controller ", e.cdevice.which, ": ", SDL_GetError());
        return;
      }
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (Pads().count(id)) {
        // Opening an open controller again returns the same handle with its reference count
        // raised, so this close only gives back the extra reference.
        SDL_GameControllerClose(c);  // already open (SDL reports a controller again after a reset)
        return;
      }
      Pads()[id].controller = c;
      const char* name = SDL_GameControllerName(c);
      Log("Game controller connected: ", name ? name : "unnamed");
      Input::QueueControllerConnected(true);
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = Pads().find(e.cdevice.which);
      // A controller that was never opened here has nothing to close or release.
      if (it == Pads().end()) return;
      SDL_GameControllerClose(it->second.controller);
      Pads().erase(it);
      // QueueRelease lets go of keys and buttons only, so the sticks need centring separately, or
      // an axis would stay at its last value.
      Input::QueueControllerStick(0, {0, 0});
      Input::QueueControllerStick(1, {0, 0});
      Input::QueueRelease(InputSource::Controller);  // nothing stays held by a controller that is gone
      Input::QueueControllerConnected(false);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
        // Sent as a key so that code asking for Escape answers to the controller as well.
        Input::QueueKey(KeyCode::Escape, down, InputSource::Controller);
      } else if (const char* name = ButtonName(e.cbutton.button)) {
        Input::QueueButton(name, down, InputSource::Controller, e.cbutton.button);
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = Pads().find(e.caxis.which);
      static Pad unopened;  // a controller SDL reports before (or without) its "added" event
      Pad& pad = it != Pads().end() ? it->second : unopened;
      // Each event carries one axis, but Input takes whole sticks, so the other half is
      // remembered: x at 0.5 followed by a y event of 0.2 queues (0.5, 0.2).
      static Vec2 sticks[2];
      // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
      float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          sticks[0].x = v;
          Input::QueueControllerStick(0, sticks[0]);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          sticks[0].y = v;
          Input::QueueControllerStick(0, sticks[0]);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          sticks[1].x = v;
          Input::QueueControllerStick(1, sticks[1]);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          sticks[1].y = v;
          Input::QueueControllerStick(1, sticks[1]);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // Trigger ids start at SDL_CONTROLLER_BUTTON_MAX, past every real button number, so the
          // two kinds cannot share an id.
          Trigger(pad.leftTrigger, e.caxis.value, "Brake", SDL_CONTROLLER_BUTTON_MAX);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          Trigger(pad.rightTrigger, e.caxis.value, "Fire5", SDL_CONTROLLER_BUTTON_MAX + 1);
          break;
        default:
          break;
      }
      return;
    }
    case SDL_WINDOWEVENT:
      // Sent for resizes by the user and by the program alike; data1 and data2 are the new width
      // and height.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Input::SetScreenSize(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The key-up of a key held while switching away never comes to this window.
        Input::QueueRelease(InputSource::Keyboard);
        Input::QueueRelease(InputSource::Mouse);
      }
      return;
    default:
      return;
  }
}

// Clearing the map leaves no closed handles behind, so a second call does nothing.
void CloseSdlControllers() {
  for (auto& [id, pad] : Pads()) SDL_GameControllerClose(pad.controller);
  Pads().clear();
}

}  // namespace vz
