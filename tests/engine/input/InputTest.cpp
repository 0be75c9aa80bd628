// Buttons, keys and axes through the frame queue: edges, taps, several holders, bindings, names.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace vz;

namespace {

// Feeds keys, pointer, on-screen, scripted and controller input to Input, begins frames by hand
// and checks what the getters report. Presses and axes show only once BeginFrame has run, so the
// usual step is feed, Frame, read. Input is static state shared by the tests, which is why the
// fixture resets it before and after each one. The edge tests run one expectation over the table
// from Ways; the others check how several sources of one button or axis combine, how names and
// bindings resolve, and what a reset or a lost focus lets go.
struct InputFixture : ::testing::Test {
  void SetUp() override {
    logsink::SetStderr(false);
    // Some tests count or rule out log records, so lines left by an earlier test must be gone.
    logsink::ClearCapture();
    Input::Reset();
  }
  void TearDown() override { Input::Reset(); }
  // The default step matters to the axis tests: at 0.1 seconds a keyboard axis moves by 0.3.
  static void Frame(float dt = 0.1f) { Input::BeginFrame(dt); }
};

struct Reading {
  bool held, down, up;
  bool operator==(const Reading&) const = default;
};
// Lets a failed EXPECT_EQ print the three flags by name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Reading& r) {
  return os << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}

// Each way a game reads a press, and how to make that press.
struct Way {
  const char* what;
  // True presses and false lets go; neither shows before the next Frame.
  std::function<void(bool)> set;
  std::function<Reading()> read;
};

// Where a binding or a name lookup lies between press and read, the two sides differ on purpose:
// Space is read as "Jump", and "left ctrl" as KeyCode::LeftControl.
std::vector<Way> Ways() {
  auto button = [](const char* n) {
    // Keeps the bare pointer, which holds because the callers below pass string literals.
    return [n] { return Reading{Input::GetButton(n), Input::GetButtonDown(n), Input::GetButtonUp(n)}; };
  };
  auto key = [](KeyCode k) { return [k] { return Reading{Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }; };
  return {
      {"on-screen button", [](bool d) { Input::SetVirtualButton("Fire1", d); }, button("Fire1")},
      {"bound key raises its button", [](bool d) { Input::QueueKey(KeyCode::Space, d); }, button("Jump")},
      {"the key itself", [](bool d) { Input::QueueKey(KeyCode::L, d); }, key(KeyCode::L)},
      {"scripted button", [](bool d) { Input::ScriptButton("Special", d); }, button("Special")},
      {"scripted key by name", [](bool d) { Input::ScriptKey("left ctrl", d); }, key(KeyCode::LeftControl)},
      {"mouse button",
       [](bool d) {
         Input::QueueMouseButton(0, d, {5, 5});
       },
       [] {
         return Reading{Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
       }},
  };
}

}  // namespace

TEST_F(InputFixture, APressShowsItsEdgesOnceAndHoldsBetween) {
  for (const Way& w : Ways()) {
    SCOPED_TRACE(w.what);
    // Without this a press could carry over between ways: the left mouse button raises "Fire1",
    // the name the on-screen button uses.
    Input::Reset();
    w.set(true);
    EXPECT_EQ(w.read(), (Reading{false, false, false})) << "nothing before the frame begins";
    Frame();
    EXPECT_EQ(w.read(), (Reading{true, true, false}));
    Frame();
    EXPECT_EQ(w.read(), (Reading{true, false, false}));
    w.set(false);
    Frame();
    EXPECT_EQ(w.read(), (Reading{false, false, true}));
    Frame();
    EXPECT_EQ(w.read(), (Reading{false, false, false}));
  }
}

TEST_F(InputFixture, ATapWithinOneFrameIsDownThisFrameAndUpTheNext) {
  for (const Way& w : Ways()) {
    SCOPED_TRACE(w.what);
    Input::Reset();
    w.set(true);
    w.set(false);
    Frame();
    // Press and release both came before the frame, yet the button reads as held: the release
    // waits a frame, so a game that polls once a frame still sees the tap.
    EXPECT_EQ(w.read(), (Reading{true, true, false}));
    Frame();
    EXPECT_EQ(w.read(), (Reading{false, false, true}));
    Frame();
    EXPECT_EQ(w.read(), (Reading{false, false, false}));
    // Tapped again right after: a second press, not lost behind the first release.
    w.set(true);
    w.set(false);
    Frame();
    EXPECT_EQ(w.read(), (Reading{true, true, false}));
  }
}

TEST_F(InputFixture, AButtonIsHeldWhileAnyOfItsSourcesHoldsIt) {
  Input::QueueKey(KeyCode::Space, true);
  Frame();
  Input::SetVirtualButton("Jump", true);
  Frame();
  // Edges follow the button as a whole, not each source that raises it.
  EXPECT_FALSE(Input::GetButtonDown("Jump")) << "already held: no second press";
  Input::QueueKey(KeyCode::Space, false);
  Frame();
  // Space has let go, but the on-screen button still holds "Jump", so there is no release until
  // that one goes too.
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
  Input::SetVirtualButton("Jump", false);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));

  // Two keys on one button (left mouse and J both raise "Fire1").
  Input::QueueKey(KeyCode::J, true);
  Input::QueueMouseButton(0, true, {1, 1});
  Frame();
  Input::QueueKey(KeyCode::J, false);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST_F(InputFixture, AControlThatChangesItsNameReleasesTheOldAndRaisesTheNew) {
  // The special-skill button holds "Special", then is told to raise "Fire1" instead.
  Input::SetVirtualButton("Special", true, 7);
  Frame();
  Frame();
  // The last argument tells controls apart. Control 7 drops one name and takes another before the
  // same frame, and both edges must show in it.
  Input::SetVirtualButton("Special", false, 7);
  Input::SetVirtualButton("Fire1", true, 7);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Special"));
  EXPECT_FALSE(Input::GetButton("Special"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));

  // Another control raising the same name keeps it held when this one lets go.
  Input::SetVirtualButton("Fire1", true, 8);
  // Control 8 took hold before 7 let go, so "Fire1" has a holder when the frame begins.
  Input::SetVirtualButton("Fire1", false, 7);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputFixture, KeyboardAxesRiseAndFallSmoothlyAndSnapOnReversal) {
  Input::QueueKey(KeyCode::D, true);
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    Frame(0.1f);
    seen.push_back(Input::GetAxis("Horizontal"));
    // The raw axis is at its full value from the first frame, while the smoothed one is still
    // climbing.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  }
  EXPECT_NEAR(seen[0], 0.3f, 1e-5);
  EXPECT_NEAR(seen[1], 0.6f, 1e-5);
  EXPECT_NEAR(seen[2], 0.9f, 1e-5);
  // The fourth step would reach 1.2 and is held at exactly 1, hence no tolerance.
  EXPECT_EQ(seen[3], 1.0f);
  Input::QueueKey(KeyCode::D, false);
  Input::QueueKey(KeyCode::LeftArrow, true);
  Frame(0.1f);
  // The reversal drops the value from 1 to 0 first and then takes one step of 0.3; without the
  // snap it would read 0.7.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5) << "through 0, not back down from 1";
  Input::QueueKey(KeyCode::LeftArrow, false);
  Frame(0.05f);
  // With no key held it returns to 0 at the same rate: 0.05 seconds takes 0.15 off.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5);
  // A step of 3 is far more than the 0.15 left; it must stop at 0 and not swing to the other side.
  Frame(1.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  Input::QueueKey(KeyCode::W, true);
  Input::QueueKey(KeyCode::S, true);
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "opposite keys cancel";
}

TEST_F(InputFixture, TheOnScreenAxisWinsWhenNotZeroAndTheScriptOverEverything) {
  Input::QueueKey(KeyCode::W, true);
  // Steps of 0.75 per frame: the axis is full from the second frame on.
  for (int i = 0; i < 4; ++i) Frame(0.25f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  Input::SetVirtualAxis("Vertical", -0.4f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.4f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.4f);
  Input::ScriptAxis("Vertical", 0.25f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.25f);
  Input::ScriptAxis("Vertical", 0);
  // Zero from the script or the on-screen axis means no say, not a centred stick, so W, held all
  // along, reads through again.
  Input::SetVirtualAxis("Vertical", 0);
  Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "back to the keys";
  Input::SetVirtualAxis("Vertical", 7);
  Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "clamped to -1..1";
  Input::SetVirtualAxis("Steer", std::nanf(""));
  Frame();
  // A NaN is not equal to itself, so this passes only if it was turned into 0.
  EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
}

TEST_F(InputFixture, PointerMovementDrivesTheMouseAxes) {
  Input::QueueMouseMove({120, 80}, {20, -10});
  Frame();
  // Pixels are scaled by 0.1, so 20 gives 2; y changes sign as well, because window y grows
  // downwards.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.0f) << "moving up is positive";
  EXPECT_EQ(Input::mousePosition(), Vec2(120, 80));
  Frame();
  // Movement belongs to one frame and does not linger like a held key.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  Input::QueueMouseWheel({0, 2});
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 2));
}

TEST_F(InputFixture, KeysByName) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Enum spellings, lower case and spaced names all resolve; an empty name, an unknown word and
  // "10" give None, not the nearest match such as "1".
  const Case cases[] = {
      {"LeftControl", KeyCode::LeftControl},
      {"left ctrl", KeyCode::LeftControl},
      {"1", KeyCode::Alpha1},
      {"Alpha3", KeyCode::Alpha3},
      {"f5", KeyCode::F5},
      {"F5", KeyCode::F5},
      {"escape", KeyCode::Escape},
      {"Escape", KeyCode::Escape},
      {"up", KeyCode::UpArrow},
      {"space", KeyCode::Space},
      {"p", KeyCode::P},
      {"M", KeyCode::M},
      {"enter", KeyCode::Return},
      {"mouse 0", KeyCode::Mouse0},
      {"", KeyCode::None},
      {"bogus", KeyCode::None},
      {"10", KeyCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  // Each code from 1 up to Count needs a name that leads back to it, so a key added without one
  // fails here.
  for (int i = 1; i < int(KeyCode::Count); ++i) EXPECT_EQ(KeyFromName(KeyName(KeyCode(i))), KeyCode(i)) << KeyName(KeyCode(i));

  Input::ScriptKey("l", true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("L"));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::GetKey("nosuchkey"));
  EXPECT_FALSE(Input::GetKey("nosuchkey"));
  // Two reads of the same unknown key leave a single log line, so a game polling it each frame
  // does not flood the log.
  EXPECT_EQ(std::count_if(logsink::Captured().begin(), logsink::Captured().end(),
                          [](const LogRecord& r) { return r.text.find("nosuchkey") != std::string::npos; }),
            1);
  EXPECT_FALSE(Input::ScriptKey("nosuchkey", true));
}

TEST_F(InputFixture, UnknownNamesReadAsNothingWithOneLogLine) {
  EXPECT_FALSE(Input::GetButton("Fire9"));
  EXPECT_FALSE(Input::GetButtonDown("Fire9"));
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  EXPECT_TRUE(logsink::Contains("Input button \"Fire9\" is not set up"));
  EXPECT_TRUE(logsink::Contains("Input axis \"Sideways\" is not set up"));
  // Cleared so that the check for an empty log below covers only the two standard names.
  logsink::ClearCapture();
  EXPECT_FALSE(Input::GetButton("Shoot")) << "a standard name never raised is simply up";
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(logsink::Captured().empty());
}

TEST_F(InputFixture, BindingsCanChangeAndResetRestoresThem) {
  Input::UnbindKey(KeyCode::J);
  Input::BindKey(KeyCode::Z, "Fire1");
  Input::QueueKey(KeyCode::J, true);
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetKey(KeyCode::J)) << "the key itself still reads";
  Input::QueueKey(KeyCode::Z, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));

  Input::QueueKey(KeyCode::K, true);  // queued, then a fresh world
  Input::Reset();
  Frame();
  // K was queued but never reached a frame: Reset empties the queue as well as the held state.
  EXPECT_FALSE(Input::GetKey(KeyCode::K));
  EXPECT_FALSE(Input::GetKey(KeyCode::J)) << "held state is gone";
  Input::QueueKey(KeyCode::J, true);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1")) << "default bindings are back";
}

TEST_F(InputFixture, LosingFocusLetsGoOfKeysButNotOfScriptedInput) {
  Input::QueueKey(KeyCode::W, true);
  Input::ScriptButton("Brake", true);
  Frame();
  // Only the named source lets go, and its keys get an ordinary release edge; "Brake" is held by
  // the script.
  Input::QueueRelease(InputSource::Keyboard);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetButton("Brake"));
}

TEST_F(InputFixture, TiltIsFlatByDefaultAndFollowsTheOverrideOrTheRightStick) {
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
  // Stick 1 is the right one, which tilts; stick 0 moves the Horizontal and Vertical axes further
  // down.
  Input::QueueControllerConnected(true);
  Input::QueueControllerStick(1, {0.1f, 0});  // inside the dead zone
  Frame();
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
  Input::QueueControllerStick(1, {1, 0});
  Frame();
  EXPECT_NEAR(Input::acceleration().x, 1.0f, 1e-5);
  Input::SetAccelerationOverride(Vec3(0.3f, -0.2f, -0.9f));
  // No Frame comes between: an override shows at once, unlike queued input.
  EXPECT_EQ(Input::acceleration(), Vec3(0.3f, -0.2f, -0.9f));
  Input::SetAccelerationOverride(Vec3(NAN, 0, 0));
  // The NaN also ends the earlier override: the reading is the stick's 1 again, not 0.3.
  EXPECT_NEAR(Input::acceleration().x, 1.0f, 1e-5) << "a bad override is dropped";
  Input::QueueControllerStick(0, {-1, -1});
  Frame();
  EXPECT_LT(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_GT(Input::GetAxis("Vertical"), 0.5f) << "stick up is positive";
}
