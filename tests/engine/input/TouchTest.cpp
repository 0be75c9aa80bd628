// Touches: phases per frame, finger ids, taps, the drag inside a rectangle, the mouse as a finger.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace vz;

namespace {

// Feeds finger, tap and mouse events into Input and follows the touch list frame by frame. Device
// ids such as 501 are turned into small finger ids, given out from 0 and reused once free. A touch
// that ends or is cancelled stays listed for that frame and is gone in the next. The first finger
// also acts as the mouse pointer, and the mouse can act as a finger, so the tests check both
// directions.
struct Touches : ::testing::Test {
  void SetUp() override {
    logsink::SetStderr(false);
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }
  static void Frame() { Input::BeginFrame(1.0f / 60); }
  // Looks a touch up by finger id, since its index can shift when others leave. A miss records a
  // failure but lets the test go on with a default touch.
  static Touch ById(int fingerId) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == fingerId) return t;
    ADD_FAILURE() << "no touch " << fingerId;
    return {};
  }
};

}  // namespace

TEST_F(Touches, PhasesFollowTheFingerFrameByFrame) {
  Input::QueueTouch(501, TouchPhase::Began, {100, 200});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));

  Input::QueueTouch(502, TouchPhase::Began, {900, 300});
  Input::QueueTouch(501, TouchPhase::Moved, {110, 190});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(ById(0).phase, TouchPhase::Moved);
  EXPECT_EQ(ById(0).deltaPosition, Vec2(10, -10));
  EXPECT_EQ(ById(0).startPosition, Vec2(100, 200));
  EXPECT_EQ(ById(1).phase, TouchPhase::Began);

  Frame();
  EXPECT_EQ(ById(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(ById(0).deltaPosition, Vec2(0, 0));

  // The final event may still move the finger: 112 - 110 gives a delta of 2 in the same frame that
  // reports Ended.
  Input::QueueTouch(501, TouchPhase::Ended, {112, 190});
  Frame();
  EXPECT_EQ(ById(0).phase, TouchPhase::Ended);
  EXPECT_EQ(ById(0).deltaPosition, Vec2(2, 0));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "a finger keeps its id while others come and go";

  // Finger 502 still holds id 1, so the newcomer gets 0, freed when 501 left.
  Input::QueueTouch(503, TouchPhase::Began, {5, 5});
  Frame();
  EXPECT_EQ(ById(0).position, Vec2(5, 5)) << "a new finger takes the lowest free id";
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range: a default touch";
}

TEST_F(Touches, ATapIsSeenBeganThenEndedAndClicksThePrimaryPointer) {
  // Began and Ended are queued together but shown in separate frames, so code that polls sees both
  // phases.
  Input::ScriptTap(640, 360);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(640, 360));
  EXPECT_FALSE(Input::GetButton("Fire1")) << "a finger on the screen is not the attack button";
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, OnlyTheFirstFingerDrivesThePointer) {
  Input::QueueTouch(1, TouchPhase::Began, {10, 10});
  Input::QueueTouch(2, TouchPhase::Began, {500, 500});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
  // Queued ahead of finger 1's move on purpose: the pointer follows the first finger, not the
  // order of events.
  Input::QueueTouch(2, TouchPhase::Moved, {520, 500});
  Input::QueueTouch(1, TouchPhase::Moved, {30, 10});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 10));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f) << "the primary finger's drag turns the camera";
  // A cancelled touch must let go of the pointer too, or mouse button 0 would stay held.
  Input::QueueTouch(1, TouchPhase::Canceled, {30, 10});
  Frame();
  EXPECT_EQ(ById(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the second finger does not take over the press";
}

TEST_F(Touches, DragInsideARectangleCountsOnlyTouchesThatBeganThere) {
  const ScreenRect left{0, 0, 640, 620};
  EXPECT_EQ(Input::DragInRect(left), Vec2(0, 0));
  Input::QueueTouch(7, TouchPhase::Began, {900, 300});  // begins outside, wanders in
  Input::QueueTouch(8, TouchPhase::Began, {100, 500});
  Frame();
  Input::QueueTouch(7, TouchPhase::Moved, {200, 300});
  Input::QueueTouch(8, TouchPhase::Moved, {150, 450});
  Frame();
  ASSERT_TRUE(Input::TouchInRect(left));
  EXPECT_EQ(Input::TouchInRect(left)->startPosition, Vec2(100, 500));
  // Drag is the current position less the start: (150, 450) - (100, 500) = (50, -50). Finger 7 is
  // inside by now but began outside, so it is passed over.
  EXPECT_EQ(Input::DragInRect(left), Vec2(50, -50));
  Input::QueueTouch(8, TouchPhase::Moved, {900, 100});  // dragged out: still its touch
  Frame();
  EXPECT_EQ(Input::DragInRect(left), Vec2(800, -400));
  EXPECT_FALSE(left.Contains({640, 10})) << "the right and bottom edges are outside";
}

TEST_F(Touches, TheMouseStandsInForAFingerUnlessTurnedOff) {
  Input::QueueMouseButton(0, true, {50, 60});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetTouch(0).fromMouse);
  EXPECT_TRUE(Input::GetButtonDown("Fire1")) << "a real click is the desktop attack";
  Input::QueueMouseMove({70, 60}, {20, 0});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::DragInRect({0, 0, 100, 100}), Vec2(20, 0));
  Input::QueueMouseButton(0, false, {70, 60});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Lets the ended touch drop off the list, so the count of 0 below speaks for the new click
  // alone.
  Frame();

  Input::SetMouseAsTouch(false);
  Input::QueueMouseButton(0, true, {50, 60});
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0));
}
