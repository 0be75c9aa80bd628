// Clips: sampling and wrap modes, event crossing, the text loader's features and errors, and the
// shipped clip and controller files.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/ClipLoader.h"
#include "engine/anim/Controller.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace vz::anim {
namespace {

using namespace vz::anim::testing;

const Skeleton& Rig() { return Skeleton::Stickman(); }

// Raw time goes through LocalTime first, then Sample, with the same mode passed to both. The pose
// starts from the bind pose because sampling writes only the joints the clip animates. The joint
// must turn about Y alone for the returned yaw to describe its whole rotation.
float YawAt(const Clip& c, double t, WrapMode m, const char* joint = "Spine") {
  Pose p = Rig().BindPose();
  c.Sample(c.LocalTime(t, m), m, p);
  return YawOf(p.rotations[size_t(Rig().Find(joint))]);
}

TEST(ClipSampling, InterpolatesBetweenKeysByMode) {
  auto lin = YawClip("lin", "Spine", 0, 90);
  EXPECT_NEAR(YawAt(*lin, 0.5, WrapMode::Once), 45, 0.01f);
  EXPECT_NEAR(YawAt(*lin, 0.25, WrapMode::Once), 22.5f, 0.01f);

  // A step key holds its value until the next key's time, and that time already belongs to the
  // next key: 0.49 still gives 0, while 0.5 gives 60.
  auto step = MakeClip("clip s\nlength 1\npose 0 step\n Spine 0 0 0\npose 0.5\n Spine 0 60 0\n");
  EXPECT_NEAR(YawAt(*step, 0.49, WrapMode::Once), 0, 0.01f);
  EXPECT_NEAR(YawAt(*step, 0.5, WrapMode::Once), 60, 0.01f);

  // Smooth keys pass through every key and stay between neighbours that rise steadily.
  auto smooth = MakeClip("clip m\npose 0\n Spine 0 0 0\npose 1\n Spine 0 30 0\npose 2\n Spine 0 60 0\n");
  EXPECT_NEAR(YawAt(*smooth, 1, WrapMode::Once), 30, 0.01f);
  // Starts below the first yaw of 0 so the first comparison passes. The loop then takes 21 samples
  // from 0 to 2 seconds, with a small tolerance for rounding.
  float prev = -1;
  for (int i = 0; i <= 20; ++i) {
    float y = YawAt(*smooth, i * 0.1, WrapMode::Once);
    EXPECT_GE(y, prev - 1e-3f);
    prev = y;
  }
  // The clip eases in from its first key, so half way to the second it is below the straight line.
  EXPECT_GT(YawAt(*smooth, 0.5, WrapMode::Once), 5);
  // A straight line from 0 to 30 would be at 15 here. The lower bound of 5 above also rules out a
  // curve that barely leaves the first key.
  EXPECT_LT(YawAt(*smooth, 0.5, WrapMode::Once), 15);
}

TEST(ClipSampling, LoopsBlendBackToTheFirstKeyOthersHoldTheLast) {
  // The last key is at 0.5 but the clip lasts 1 second, and the wrap modes differ in that empty
  // half. Loop blends from 90 back to the first key's 0, so 0.75 is half way at 45; Once stays at
  // 90.
  auto c = MakeClip("clip c\nlength 1\ninterp linear\npose 0\n Spine 0 0 0\npose 0.5\n Spine 0 90 0\n");
  EXPECT_NEAR(YawAt(*c, 0.75, WrapMode::Loop), 45, 0.01f);
  EXPECT_NEAR(YawAt(*c, 1.75, WrapMode::Loop), 45, 0.01f);
  EXPECT_NEAR(YawAt(*c, 0.75, WrapMode::Once), 90, 0.01f);
  // Time 5.0 is held at the clip's end, 1.0, which is past the last key and so gives its 90.
  EXPECT_NEAR(YawAt(*c, 5.0, WrapMode::ClampForever), 90, 0.01f);
  EXPECT_NEAR(YawAt(*c, 1.75, WrapMode::PingPong), 45, 0.01f);  // on its way back, at 0.25
  EXPECT_NEAR(YawAt(*c, 1.25, WrapMode::PingPong), 90, 0.01f);  // at 0.75, past the last key
}

TEST(ClipSampling, LocalTimeForEachWrapMode) {
  // Only the length of 2 matters here, not the yaw. PingPong then repeats every 4 seconds: 2.5
  // folds back to 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next round. Loop takes negative time from
  // the end, so -0.5 becomes 1.5, and an exact multiple such as 4.0 gives 0, not 2.
  auto c = YawClip("c", "Spine", 0, 1, 2);
  struct Case {
    WrapMode mode;
    double t;
    float local;
  } cases[] = {
      {WrapMode::Once, 1.0, 1.0f},         {WrapMode::Once, 3.0, 2.0f},     {WrapMode::Once, -1.0, 0.0f},
      {WrapMode::ClampForever, 9.0, 2.0f}, {WrapMode::Loop, 2.5, 0.5f},     {WrapMode::Loop, 4.0, 0.0f},
      {WrapMode::Loop, -0.5, 1.5f},        {WrapMode::PingPong, 2.5, 1.5f}, {WrapMode::PingPong, 4.5, 0.5f},
      {WrapMode::PingPong, 3.0, 1.0f},
  };
  for (const Case& k : cases) EXPECT_NEAR(c->LocalTime(k.t, k.mode), k.local, 1e-5f) << WrapModeName(k.mode) << " at " << k.t;
}

// Events at 0, 0.5 and the very end (1.0) of a one-second clip.
class ClipEvents : public ::testing::Test {
 protected:
  std::shared_ptr<const Clip> clip = MakeClip("clip e\nlength 1\npose 0\n Spine 0 0 0\nevent 0 A\nevent 0.5 B\nevent 1 C\n");
  // Joins the one-letter operations in the order CollectEvents appended them, so a comparison with
  // the expected string checks order and repeats as well as which events fired.
  std::string Fire(WrapMode m, double from, double to) {
    std::vector<const ClipEvent*> out;
    clip->CollectEvents(from, to, m, out);
    std::string s;
    for (auto* e : out) s += e->operation;
    return s;
  }
};

TEST_F(ClipEvents, EachCrossingFiresOnce) {
  struct Case {
    WrapMode mode;
    // These are running times, not wrapped ones: they may pass the clip's length, and `from` may
    // be greater than `to`. For example, Loop from 0.25 to 3.25 gives BC, then ABC twice, then the
    // A at 3.0. PingPong from 1.4 to 1.6 folds to 0.6 down to 0.4 and meets B on the way.
    double from, to;
    const char* fired;
  } cases[] = {
      {WrapMode::Once, 0.0, 0.5, "A"},   // start counts, the step's end does not
      {WrapMode::Once, 0.5, 1.0, "BC"},  // reaching the end fires the end event
      {WrapMode::Once, 0.4, 0.6, "B"},
      {WrapMode::Once, 0.6, 0.4, "B"},  // backwards
      {WrapMode::Once, 1.0, 1.5, ""},   // already at the end
      {WrapMode::ClampForever, 0.9, 1.5, "C"},
      {WrapMode::ClampForever, 1.5, 3.0, ""},
      {WrapMode::Loop, 0.9, 1.1, "CA"},           // across the wrap: the end, then the new start
      {WrapMode::Loop, 0.25, 3.25, "BCABCABCA"},  // three cycles in one step
      {WrapMode::Loop, 1.0, 1.4, "A"},
      {WrapMode::PingPong, 0.9, 1.1, "C"},  // turning at the end touches it once
      {WrapMode::PingPong, 1.4, 1.6, "B"},  // coming back through the middle
      {WrapMode::PingPong, 1.9, 2.1, "A"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Fire(k.mode, k.from, k.to), k.fired) << WrapModeName(k.mode) << " " << k.from << " -> " << k.to;
}

// Guards the joins between steps: an event on or near a boundary must go to exactly one of the two
// steps that meet there.
TEST_F(ClipEvents, SmallStepsFireEveryEventExactlyOnceAcrossManyLoops) {
  std::string all;
  double t = 0;
  // A hundred steps come to about 3.0 seconds, so some boundaries still land next to a wrap, give
  // or take the rounding gathered in `t`.
  for (int i = 0; i < 299; ++i) {  // 0.03 s steps do not divide the clip evenly
    all += Fire(WrapMode::Loop, t, t + 0.03);
    // The same sum was the end of the step just collected, so the next one starts exactly there,
    // with no gap or overlap to lose or repeat an event.
    t += 0.03;
  }
  // Up to 8.97 s: A at 0..8, B at 0.5..8.5, C at 1..8.
  EXPECT_EQ(std::count(all.begin(), all.end(), 'A'), 9);
  EXPECT_EQ(std::count(all.begin(), all.end(), 'B'), 9);
  EXPECT_EQ(std::count(all.begin(), all.end(), 'C'), 8);
}

TEST(ClipLoader, MirrorCopyAndEventArguments) {
  auto c = MakeClip(R"(# comment line
clip "two words"   # trailing comment
length 2
wrap pingpong
pose 0
  UpperArm.L 10 20 30
  Spine 5 15 0
  root 0.1 0.2 0.3
pose 1 mirror 0
  Spine 0 0 0
pose 2 copy 0
event 0 Text "hello # not a comment"
event 0.5 Whole 3
event 1 Real 1.5
event 1.5 Bare Walking
event 2 Nothing
)");
  // MakeClip records a parse failure without stopping the test, so this must stop it before the
  // clip is dereferenced.
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "two words");
  EXPECT_EQ(c->wrap, WrapMode::PingPong);
  EXPECT_FLOAT_EQ(c->length, 2);
  const Skeleton& s = Rig();
  Pose p = s.BindPose();
  // Time 1 falls exactly on the mirrored pose, so the checks below don't depend on how keys are
  // interpolated.
  c->Sample(1, WrapMode::Once, p);
  // Mirroring moves the left arm's rotation to the right arm, keeps x and negates y and z: 10 20
  // 30 becomes 10 -20 -30. The root offset below has only its x negated.
  EXPECT_LT(AngleBetween(p.rotations[size_t(s.Find("UpperArm.R"))], QuatFromEuler({10, -20, -30})), 0.01f);
  // A joint line under a mirrored pose replaces the mirrored value: Spine is at rest here, not at
  // the 5 -15 0 that mirroring would give.
  EXPECT_LT(AngleBetween(p.rotations[size_t(s.Find("Spine"))], Quat(1, 0, 0, 0)), 0.01f);
  EXPECT_NEAR(p.rootOffset.x, -0.1f, 1e-5f);
  EXPECT_NEAR(p.rootOffset.z, 0.3f, 1e-5f);
  c->Sample(2, WrapMode::Once, p);
  EXPECT_LT(AngleBetween(p.rotations[size_t(s.Find("UpperArm.L"))], QuatFromEuler({10, 20, 30})), 0.01f);
  // Joints no pose names are left alone; the mirrored arm is animated.
  EXPECT_TRUE(c->animated & JointBit(s.Find("UpperArm.R")));
  EXPECT_FALSE(c->animated & JointBit(s.Find("Foot.L")));
  EXPECT_TRUE(c->hasRoot());

  ASSERT_EQ(c->events.size(), 5u);
  // The form of the argument picks its kind: quoted text and a bare word are strings, 3 is an
  // integer, 1.5 is a float, and an event with no argument has kind None.
  EXPECT_EQ(c->events[0].arg.kind, EventArg::Kind::String);
  EXPECT_EQ(c->events[0].arg.text, "hello # not a comment");
  EXPECT_EQ(c->events[1].arg.kind, EventArg::Kind::Int);
  EXPECT_EQ(c->events[1].arg.integer, 3);
  EXPECT_EQ(c->events[2].arg.kind, EventArg::Kind::Float);
  EXPECT_FLOAT_EQ(c->events[2].arg.number, 1.5f);
  EXPECT_EQ(c->events[3].arg.kind, EventArg::Kind::String);
  EXPECT_EQ(c->events[3].arg.text, "Walking");
  EXPECT_EQ(c->events[4].arg.kind, EventArg::Kind::None);
}

TEST(ClipLoader, ErrorsNameTheLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "test.clip:1: expected 'clip <name>'"},
      {"pose 0\n", "test.clip:1: expected 'clip <name>' first"},
      {"clip a\nwrap sideways\n", "test.clip:2: expected a wrap mode"},
      {"clip a\ninterp wobbly\n", "test.clip:2: expected smooth, linear or step"},
      {"clip a\nlength -1\n", "test.clip:2: expected a length above 0"},
      {"clip a\nlength soon\n", "test.clip:2: expected the length in seconds (a number), got 'soon'"},
      {"clip a\npose 0\n  Elbow.L 1 2 3\n", "test.clip:3: unknown joint or keyword 'Elbow.L'"},
      {"clip a\npose 0\n  Hips 1 x 3\n", "test.clip:3: expected rotation y (a number), got 'x'"},
      {"clip a\npose 0\n  Hips 1 2\n", "test.clip:3: expected rotation z"},
      {"clip a\npose 0\n  Hips 1 2 3 4\n", "test.clip:3: unexpected '4'"},
      {"clip a\npose 0\n  root 0 inf 0\n", "test.clip:3: expected root offset y (a number), got 'inf'"},
      {"clip a\n\nHips 1 2 3\n", "test.clip:3: expected 'pose <time>' before the joint line"},
      {"clip a\npose 0.5\npose 0.2\n", "test.clip:3: pose times must increase"},
      {"clip a\nlength 1\npose 2\n", "test.clip:3: pose time 2 is past the clip's length 1"},
      {"clip a\npose 0\npose 1 mirror 0.5\n", "test.clip:3: no earlier pose at time 0.5 to mirror"},
      {"clip a\npose 0\npose 1 sideways\n", "test.clip:3: unexpected 'sideways' after the pose time"},
      {"clip a\nlength 1\npose 0\nevent 2 Foo\n", "test.clip:4: event time 2 is past"},
      {"clip a\npose 0\nevent 0.5\n", "test.clip:3: expected an operation name"},
      {"clip a\npose 0\nclip b\n", "test.clip:3: a file holds one clip"},
      {"clip a\n", "test.clip:1: expected at least one 'pose <time>'"},
      {"clip a\npose 0\n  Hips 0 0 0\n", "expected 'length <seconds>'"},
      {"clip \"a\npose 0\n", "test.clip:1: unterminated quoted text"},
  };
  for (const Case& k : cases) {
    Loaded<Clip> c = ParseClip(k.text, "test.clip");
    EXPECT_FALSE(c) << k.text;
    // Searches for the expected text inside the message, so a case may give just the telling part
    // of it.
    EXPECT_NE(c.error.find(k.error), std::string::npos) << "got: " << c.error << "\nwanted: " << k.error;
  }
}

TEST(ClipLoader, MissingFileIsAnErrorNotACrash) {
  Loaded<Clip> c = LoadClipFile("no/such/dir/x.clip");
  EXPECT_FALSE(c);
  EXPECT_NE(c.error.find("no/such/dir/x.clip: cannot be read"), std::string::npos);
}

TEST_F(QuietLog, LibrarySkipsBadFilesAndKeepsTheRest) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(VZ_BINARY_DIR) / "test_anim_library";
  // Files left by an interrupted earlier run would change the count of loaded clips, so the
  // directory is emptied first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto write = [&](const char* name, const char* body) {
    std::FILE* f = std::fopen((dir / name).string().c_str(), "w");
    std::fputs(body, f);
    std::fclose(f);
  };
  write("good.clip", "clip good\nlength 1\npose 0\n Hips 0 0 0\n");
  write("bad.clip", "clip bad\npose 0\n Knee 0 0 0\n");
  write("notes.txt", "not a clip");
  ClipLibrary lib;
  // One of three files counts: bad.clip names an unknown joint, and notes.txt does not have the
  // clip extension.
  EXPECT_EQ(lib.LoadDirectory(dir.string()), 1);
  EXPECT_TRUE(lib.Find("good"));
  EXPECT_FALSE(lib.Find("bad"));
  EXPECT_TRUE(logsink::Contains("bad.clip:3: unknown joint or keyword 'Knee'"));
  EXPECT_EQ(lib.LoadDirectory((dir / "missing").string()), 0);
  fs::remove_all(dir);
}

// The shipped content: every clip and controller loads, the controllers only name clips that exist,
// nothing sinks into the ground, and the walk and run cycles leave footprints.
class ShippedContent : public QuietLog {
 protected:
  void SetUp() override {
    // The base set-up has to come before loading, because it clears the captured log. In the other
    // order it would wipe the load errors that the first test below looks for.
    QuietLog::SetUp();
    loaded = lib.LoadDirectory(ContentDir());
  }
  ClipLibrary lib;
  int loaded = 0;
};

TEST_F(ShippedContent, EveryClipLoadsAndStaysAboveTheGround) {
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(ContentDir())) files += e.path().extension() == ".clip";
  EXPECT_EQ(loaded, files);
  // The message is built only when the check fails, so element 0 is read only when something was
  // captured.
  EXPECT_TRUE(logsink::Captured().empty()) << logsink::Captured()[0].text;
  const Skeleton& s = Rig();
  std::vector<Vec3> pos(size_t(s.jointCount()));
  for (const std::string& name : lib.Names()) {
    auto c = lib.Find(name);
    float lowest = 10;
    // Takes 61 evenly spaced samples, both ends included. For a looping clip the last one wraps to
    // time 0 and repeats the first.
    for (int i = 0; i <= 60; ++i) {
      Pose p = s.BindPose();
      c->Sample(c->LocalTime(c->length * i / 60.0, c->wrap), c->wrap, p);
      s.WorldPositions(p, pos.data());
      for (const Vec3& v : pos) lowest = std::min(lowest, v.y);
    }
    // Joints may dip slightly below y = 0, by less than 0.08, before a clip fails.
    EXPECT_GT(lowest, -0.08f) << name;
  }
}

TEST_F(ShippedContent, ControllersNameExistingClips) {
  for (const char* file : {"hero.controller", "thug.controller"}) {
    Loaded<Controller> c = LoadControllerFile(ContentDir() + "/" + file);
    ASSERT_TRUE(c) << c.error;
    // States with an empty clip name are passed over; any other name must be found in the library.
    for (const LayerDef& L : c.value->layers)
      for (const StateDef& st : L.states)
        if (!st.clip.empty()) {
          EXPECT_TRUE(lib.Find(st.clip)) << file << ": " << st.name << " -> " << st.clip;
        }
  }
}

TEST_F(ShippedContent, WalkAndRunLeaveAFootprintPerStep) {
  for (auto [clip, arg] : {std::pair{"walk", "Walking"}, std::pair{"run", "Running"}}) {
    auto c = lib.Find(clip);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->wrap, WrapMode::Loop);
    std::vector<const ClipEvent*> out;
    // Collects over exactly one cycle, so the two events expected below are one footprint for each
    // foot's step.
    c->CollectEvents(0, c->length, c->wrap, out);
    ASSERT_EQ(out.size(), 2u) << clip;
    for (auto* e : out) {
      EXPECT_EQ(e->operation, "drawFootprint");
      EXPECT_EQ(e->arg.text, arg);
    }
  }
  EXPECT_EQ(lib.Find("death")->wrap, WrapMode::ClampForever);
  for (const char* loop : {"idle", "success", "sleep", "rope_hang", "thug_idle", "thug_walk"})
    EXPECT_EQ(lib.Find(loop)->wrap, WrapMode::Loop) << loop;
}

}  // namespace
}  // namespace vz::anim
