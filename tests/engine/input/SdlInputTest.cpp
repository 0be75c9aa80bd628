// The SDL translation: scancodes, repeats, SDL's mouse copies of fingers, fingers, controllers.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace vz;

namespace {

// Builds SDL events by hand, passes them to FeedSdlEvent and reads the outcome through Input, so
// the tests need no window or device. Buttons, keys, touches and axes are read after a Frame,
// while a new window size shows straight away. SetUp fixes the screen at 1280 by 720 because
// fingers arrive as fractions of the window and the expected pixels depend on it. Input is static,
// so it is reset on both sides of each test.
struct Sdl : ::testing::Test {
  void SetUp() override {
    logsink::SetStderr(false);
    Input::Reset();
    Input::SetScreenSize(1280, 720);
  }
  void TearDown() override { Input::Reset(); }
  static void Frame() { Input::BeginFrame(1.0f / 60); }
  static void Key(SDL_Scancode sc, bool down, bool repeat = false) {
    // Zeroed first, so fields a test does not set hold no stray values.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    FeedSdlEvent(e);
  }
};

}  // namespace

TEST_F(Sdl, ScancodesBecomeTheGamesKeys) {
  struct Case {
    SDL_Scancode sc;
    KeyCode key;
  };
  // SDL numbers the digit keys 1 to 9 and then 0, so 0 cannot be reached by counting down from 1;
  // the table holds both. A scancode the game has no key for gives None.
  const Case cases[] = {
      {SDL_SCANCODE_L, KeyCode::L},
      {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_F5, KeyCode::F5},
      {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_UP, KeyCode::UpArrow},
      {SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromSdlScancode(c.sc), c.key) << SDL_GetScancodeName(c.sc);

  Key(SDL_SCANCODE_D, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  Key(SDL_SCANCODE_D, true, true);  // auto-repeat
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(Input::GetKey(KeyCode::D));
  EXPECT_GT(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Sdl, FingersArriveInWindowPixelsAndSdlsMouseCopiesAreIgnored) {
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 1;
  f.tfinger.fingerId = 4;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.5f;
  FeedSdlEvent(f);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id. Taken as real, one finger would
  // also press the left button and raise "Fire1".
  m.button.which = SDL_TOUCH_MOUSEID;
  m.button.button = SDL_BUTTON_LEFT;
  FeedSdlEvent(m);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // 0.25 of 1280 is 320 and 0.5 of 720 is 360.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(320, 360));
  EXPECT_FALSE(Input::GetButton("Fire1"));

  SDL_Event real{};
  real.type = SDL_MOUSEBUTTONDOWN;
  real.button.which = 0;
  real.button.button = SDL_BUTTON_RIGHT;
  real.button.x = 9;
  real.button.y = 8;
  FeedSdlEvent(real);
  Frame();
  // The numbering differs: SDL's right button is 3, the game's is 1.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
}

TEST_F(Sdl, ControllerButtonsSticksAndTriggersMapOntoTheVirtualInput) {
  Input::QueueControllerConnected(true);
  auto button = [](SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(b);
    FeedSdlEvent(e);
  };
  auto axis = [](SDL_GameControllerAxis a, int v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(a);
    e.caxis.value = Sint16(v);
    FeedSdlEvent(e);
  };
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_X, true);
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  // The largest value a stick axis can send, which must read as exactly 1.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "Back is the device back key";
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(Input::GetButton("Fire5"));
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 13000);  // eased off, but not below the release point
  Frame();
  // 13000 keeps the trigger pressed and 2000 lets it go, so the release point lies between them.
  EXPECT_TRUE(Input::GetButton("Fire5"));
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 2000);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire5"));
  button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  // X was never released, so "Fire1" is still held here and only this release lets it go.
  Input::QueueRelease(InputSource::Controller);
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(Sdl, LosingFocusReleasesHeldKeys) {
  Key(SDL_SCANCODE_W, true);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  FeedSdlEvent(e);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  // The same event is used again: its type is still a window event, and data1 and data2 now carry
  // width and height.
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 1920;
  e.window.data2 = 1080;
  FeedSdlEvent(e);
  EXPECT_EQ(Input::screenSize(), Vec2(1920, 1080));
}
