// On-screen controls (joystick, touch buttons), the immediate-mode pass and the platform toast.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Android.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toast.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/VirtualInput.h"
#include "tests/engine/ui/WidgetsFixture.h"

namespace vz::ui::test {
namespace {

// Shared fixture for the control tests. GoogleTest builds a new fixture object for each test, so a
// test starts with a canvas of its own and leaves no children behind for the next.
class Controls : public WidgetsFixture {
 protected:
  Controls() { canvas = MakeCanvas("Controls"); }
  GameObject* canvas;
};

// Window size in pixels for one run of the joystick test.
struct StickCase {
  int w, h;
};

class JoystickAxes : public Controls, public ::testing::WithParamInterface<StickCase> {};

// Drives one finger through press, drag, dead zone, diagonal and release. Offsets are given in
// canvas units and multiplied by the window scale, so the expected axis values stay the same at
// both sizes.
TEST_P(JoystickAxes, DragRaisesTheAxesInCanvasUnitsAtAnyScreenSize) {
  ui->SetScreenSize(GetParam().w, GetParam().h);
  GameObject* base = MakeAt("Joystick", canvas, {300, 300}, {300, 300});
  auto* stick = base->AddComponent<Joystick>();
  GameObject* knob = MakeAt("Knob", base, {0, 0}, {100, 100});
  // Both anchors sit in the middle of the base, so the knob's anchoredPosition is its offset from
  // the stick's centre and (0, 0) means at rest.
  knob->GetComponent<RectTransform>()->anchorMin = knob->GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
  stick->knob = knob->GetComponent<RectTransform>();
  Frame();
  // The canvas is 1080 units high. In a 720-pixel window s is 0.667, so a 75-unit drag is 50
  // pixels.
  const float s = GetParam().h / 1080.0f;
  const Vec2 c = CentreOf(base);
  // The base is 300 units wide, giving a radius of 150, so 75 units to the right is 75 / 150 =
  // 0.5.
  Press(c + Vec2(75 * s, 0));
  EXPECT_NEAR(VirtualAxis("Horizontal"), 0.5f, 1e-3f);
  EXPECT_NEAR(VirtualAxis("Vertical"), 0, 1e-3f);
  EXPECT_NEAR(stick->knob->anchoredPosition.x, 75, 1e-2f);
  Move(c + Vec2(0, -500 * s));  // far up (window y is down): clamped to full deflection
  EXPECT_NEAR(VirtualAxis("Vertical"), 1, 1e-3f);
  EXPECT_NEAR(VirtualAxis("Horizontal"), 0, 1e-3f);
  // The finger is 500 units away but the knob stops at the 150-unit radius. Canvas y grows
  // upwards, so it is positive here although the window offset was negative.
  EXPECT_NEAR(stick->knob->anchoredPosition.y, 150, 1e-2f);
  Move(c + Vec2(-3 * s, 2 * s));  // inside the dead zone
  // The offset is about 3.6 units long, roughly 0.024 of the radius. The comparison is exact
  // because the dead zone has to give a true zero, not a small value.
  EXPECT_EQ(VirtualAxis("Horizontal"), 0);
  // This offset is about 212 units long. The clamp works on the length and not on each axis, so
  // the result is a unit vector with 0.7071 per axis instead of 1 and 1.
  Move(c + Vec2(-150 * s, 150 * s));
  EXPECT_NEAR(VirtualAxis("Horizontal"), -0.7071f, 1e-3f);
  EXPECT_NEAR(VirtualAxis("Vertical"), -0.7071f, 1e-3f);
  Release(c + Vec2(-150 * s, 150 * s));
  EXPECT_EQ(VirtualAxis("Horizontal"), 0);
  EXPECT_EQ(VirtualAxis("Vertical"), 0);
  // Letting go must bring the knob back as well as zero the axes.
  EXPECT_EQ(stick->knob->anchoredPosition, Vec2(0, 0));
}

// Scales of 1 and 2/3. A joystick that mixed up window pixels and canvas units would pass the
// first case and fail the second.
INSTANTIATE_TEST_SUITE_P(Screens, JoystickAxes, ::testing::Values(StickCase{1920, 1080}, StickCase{1280, 720}));

// The last argument of Press, Move, Release and Tap is the finger id. Three ids overlap here, and
// each control has to follow the finger that pressed it and ignore the others.
TEST_F(Controls, JoystickAndButtonsTakeSeparateFingersAtOnce) {
  GameObject* base = MakeAt("Joystick", canvas, {300, 300}, {300, 300});
  // No knob is assigned in this test, so the axes must work without one.
  base->AddComponent<Joystick>();
  GameObject* fire = MakeAt("Attack", canvas, {1700, 200}, {200, 200});
  fire->AddComponent<TouchButton>()->buttonName = "Fire1";
  Button* pause = MakeButton("Pause", canvas, {1700, 1000}, {100, 100});
  Frame();
  Press(CentreOf(base) + Vec2(90, 0), 1);
  Press(CentreOf(fire), 2);
  EXPECT_NEAR(VirtualAxis("Horizontal"), 0.6f, 1e-3f);
  EXPECT_TRUE(VirtualButton("Fire1"));
  Move(CentreOf(base) + Vec2(0, -90), 1);  // steering on while the other finger keeps attacking
  EXPECT_NEAR(VirtualAxis("Vertical"), 0.6f, 1e-3f);
  EXPECT_TRUE(VirtualButton("Fire1"));
  // A third finger taps an ordinary button while fingers 1 and 2 are still down. Neither held
  // control may lose its finger to it.
  Tap(CentreOf(pause->gameObject()), 3);
  EXPECT_EQ(pause->clickCount(), 1);
  Release(CentreOf(fire), 2);
  EXPECT_FALSE(VirtualButton("Fire1"));
  EXPECT_NEAR(VirtualAxis("Vertical"), 0.6f, 1e-3f) << "the joystick finger is still down";
  Release(CentreOf(base), 1);
  EXPECT_EQ(VirtualAxis("Vertical"), 0);
}

TEST_F(Controls, JoystickLetsGoWhenHidden) {
  GameObject* base = MakeAt("Joystick", canvas, {300, 300}, {300, 300});
  base->AddComponent<Joystick>();
  Frame();
  Press(CentreOf(base) + Vec2(120, 0));
  EXPECT_NEAR(VirtualAxis("Horizontal"), 0.8f, 1e-3f);
  // There is no Release and no Frame before the check, so hiding the object must itself zero the
  // axis. Otherwise the value 120 / 150 = 0.8 would stay on with nothing left to clear it.
  base->SetActive(false);
  EXPECT_EQ(VirtualAxis("Horizontal"), 0);
}

TEST_F(Controls, TouchButtonHoldsItsVirtualButtonAndFollowsARename) {
  GameObject* fire = MakeAt("Attack", canvas, {1700, 200}, {200, 200});
  auto* tb = fire->AddComponent<TouchButton>();
  tb->buttonName = "Fire1";
  std::vector<std::pair<std::string, bool>> sent;
  // Records the button changes in order. The name is copied out of the string_view, and the lambda
  // refers to the local vector, which is why the sink is cleared at the end of the test.
  SetVirtualInputSink({nullptr, [&](std::string_view n, bool held, int) { sent.emplace_back(std::string(n), held); }});
  Frame();
  Press(CentreOf(fire));
  EXPECT_TRUE(VirtualButton("Fire1"));
  Frame();
  EXPECT_TRUE(VirtualButton("Fire1")) << "held across frames";
  tb->buttonName = "Shoot";  // the game renames it while it is held
  // The rename is picked up during a frame: the old name is let go and the new one pressed while
  // the finger stays down.
  Frame();
  EXPECT_FALSE(VirtualButton("Fire1"));
  EXPECT_TRUE(VirtualButton("Shoot"));
  Release(CentreOf(fire));
  EXPECT_FALSE(VirtualButton("Shoot"));
  using P = std::pair<std::string, bool>;
  // Four entries in all: holding across frames sends nothing again, and the old name is released
  // before the new one is pressed, so both are never held together.
  EXPECT_EQ(sent, (std::vector<P>{{"Fire1", true}, {"Fire1", false}, {"Shoot", true}, {"Shoot", false}}));
  // The mouse works as a finger; a hidden button lets go.
  Press(CentreOf(fire), 0);
  EXPECT_TRUE(VirtualButton("Shoot"));
  fire->SetActive(false);
  EXPECT_FALSE(VirtualButton("Shoot"));
  SetVirtualInputSink({});
}

TEST_F(Controls, TouchesFromTheGameInputPressButtonsAndControlsFeedItBack) {
  Button* pause = MakeAt("Pause", canvas, {960, 540}, {200, 200})->AddComponent<Button>();
  GameObject* fire = MakeAt("Attack", canvas, {1700, 200}, {200, 200});
  fire->AddComponent<TouchButton>()->buttonName = "Fire1";
  Frame();
  // The order matters. BeginFrame takes in the queued events, and the interface handles them in
  // the Frame that follows.
  auto frame = [&] {  // what the app does: input first, then the world
    Input::BeginFrame(1.0f / 60);
    Frame();
  };
  Input::ScriptTap(960, 540);  // the automation runner's tap: down this frame, up the next
  frame();
  frame();
  EXPECT_EQ(pause->clickCount(), 1);
  // A finger on the on-screen button holds the game's virtual button from the next frame on.
  Input::QueueTouch(77, TouchPhase::Began, {1700, 880});
  // The first frame brings the touch to the on-screen button. The second lets Input take in the
  // virtual button that the press raised.
  frame();
  frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(UI::PointerOverUI());
  Input::QueueTouch(77, TouchPhase::Ended, {1700, 880});
  frame();
  frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  // The mouse clicks too.
  Input::QueueMouseButton(0, true, {960, 540});
  frame();
  Input::QueueMouseButton(0, false, {960, 540});
  frame();
  frame();
  // The count carries on from the scripted tap, so one mouse click takes it from 1 to 2.
  EXPECT_EQ(pause->clickCount(), 2);
}

// Draws one immediate-mode button and counts the frames it answered true.
class GuiProbe : public Component {
 public:
  // Covers x 100 to 300 and y 100 to 140, so the test's presses at (150, 120) land inside it.
  Rect rect{100, 100, 200, 40};
  int answered = 0;
  int passes = 0;
  // Switches the probe from the free button to one inside a window.
  bool window = false;
  // Runs once per immediate-mode pass. A button's answer is true in a single pass, so adding one
  // per true answer shows both missed and repeated clicks.
  void OnGUI() override {
    ++passes;
    GUI::Label({20, 20, 200, 50}, "Kills 3");
    if (window) {
      GUI::Window(
          1, {400, 400, 300, 200},
          [&](int) {
            if (GUI::Button({20, 40, 200, 40}, "Resume")) ++answered;
          },
          "Pause");
    } else if (GUI::Button(rect, "Main menu")) {
      ++answered;
    }
  }
};
VZ_REFLECT(GuiProbe) {}

// A click needs both press and release inside the rectangle, and it is answered once. The two
// mixed cases, released outside and pressed outside, must leave the count alone.
TEST_F(Controls, ImmediateModeButtonAnswersOnceOnReleaseInside) {
  auto* probe = GameObject::Create("GameUI")->AddComponent<GuiProbe>();
  Frame();
  EXPECT_EQ(probe->passes, 1) << "one pass a frame, run by the interface system";
  Press({150, 120});
  Frame();
  EXPECT_EQ(probe->answered, 0);
  Release({160, 125});
  EXPECT_EQ(probe->answered, 1);
  Frame();
  Frame();
  EXPECT_EQ(probe->answered, 1);
  Press({150, 120});
  Release({500, 500});  // let go outside
  Press({500, 500});
  Release({150, 120});  // pressed outside
  EXPECT_EQ(probe->answered, 1);
  // Press and release within one frame still count.
  ui->Pointer(PointerPhase::Down, 0, {150, 120});
  ui->Pointer(PointerPhase::Up, 0, {150, 120});
  // Both pointer events came in before this single pass, so the button must remember the press
  // edge and not just look at whether the finger is down now.
  Frame();
  EXPECT_EQ(probe->answered, 2);
  // Inside a window, rectangles are relative to it, and its area keeps touches off the 3D view.
  probe->window = true;
  Frame();
  // The inner button starts at (400 + 20, 400 + 40), so it covers x 420 to 620 and y 440 to 480 on
  // screen, and the tap falls inside.
  Tap({450, 460});
  EXPECT_EQ(probe->answered, 3);
  // This point is inside the window but below its button, so it is the window's own area that
  // counts as interface.
  ui->Pointer(PointerPhase::Move, 0, {650, 580});
  Frame();
  EXPECT_TRUE(UI::PointerOverUI());
}

TEST_F(Controls, StylesAndSkinsReadFromContent) {
  struct Ctx : ReadContext {
    // Nothing in this content refers to a game object, so there is nothing to resolve.
    void ResolveObject(const Json&, std::function<std::string(GameObject*)>) override {}
  } ctx;
  GUISkin skin;
  Json j = Json::parse(R"({"button": {"fontSize": 30, "alignment": "UpperRight", "textColor": "#FF0000",
                                      "background": "button", "padding": 8},
                           "label": {"wordWrap": true}})");
  // Read returns an error text, and an empty one means success. The checks below depend on it,
  // hence ASSERT.
  ASSERT_EQ(CodecFor<GUISkin>().Read(&skin, j, ctx), "");
  EXPECT_EQ(skin.button.fontSize, 30);
  EXPECT_EQ(skin.button.alignment, TextAnchor::UpperRight);
  // A colour written with six digits gets full alpha.
  EXPECT_EQ(skin.button.textColor, Color(1, 0, 0, 1));
  EXPECT_EQ(skin.button.background, "button");
  EXPECT_TRUE(skin.label.wordWrap);
  GUIStyle st;
  EXPECT_NE(CodecFor<GUIStyle>().Read(&st, Json::parse(R"({"alignment": "Centre"})"), ctx), "")
      << "an unknown alignment name is refused";
}

// No OnGUI call is running here, so Button must answer false and log the misuse instead of
// drawing.
TEST_F(Controls, GuiCallsOutsideThePassAreIgnored) {
  EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "x"));
  GUI::Label({0, 0, 10, 10}, "x");
  EXPECT_TRUE(logsink::Contains("GUI.Button called outside the immediate-mode pass"));
}

TEST_F(Controls, PlatformToastShowsForItsTwoSeconds) {
  platform::ShowToast("Rewarded Video Not Loaded! Please Try Again Later");
  Frame();
  EXPECT_TRUE(Toast::Shared().visible());
  EXPECT_EQ(Toast::Shared().text(), "Rewarded Video Not Loaded! Please Try Again Later");
  const Rect r = Toast::Shared().lastRect();
  EXPECT_NEAR(r.center().x, 960, 1);
  EXPECT_GT(r.y, 1080 * 0.7f);
  EXPECT_FALSE(ui->draw().data().vertices.empty());
  // 130 frames at 60 a second are about 2.17 s.
  for (int i = 0; i < 130; ++i) Frame();  // a little over 2 s of frames
  EXPECT_FALSE(Toast::Shared().visible());
  // The canvas has no children, so once the toast is gone the frame must record no geometry at
  // all.
  EXPECT_TRUE(ui->draw().data().vertices.empty());
}

}  // namespace
}  // namespace vz::ui::test
