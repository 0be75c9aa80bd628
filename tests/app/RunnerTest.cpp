// The automation language in-process: parsing, paths and fields, calls, checks, waits and the module hooks.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Runner.h"
#include "engine/content/Automation.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"

namespace vz::test {
namespace {

// Drives the script language through its parser and Runner against a small world, and checks the
// outcome both in script and from C++. The records and the component give scripts fields and
// operations to reach, and the fixture loads them from a JSON scene before each of its tests.
// Those tests go through Play, which parses, runs and hands back the failure text, so an empty
// string means a pass. Tokenizing, parse errors and command-line options are tested without a
// world. Hooks, log capture and preferences are shared by the process, so the fixture resets them
// each time.
struct Goal {
  std::string name;
  int count = 0;
};

struct Quest {
  std::string title;
  std::vector<Goal> Kill;
};

// Offers one field for each shape a path must handle: plain values, text, a vector, an object
// handle, a list of handles, nested records and a static. The operations likewise differ in the
// kind of argument they take.
class QuestBoard : public Component {
 public:
  int coins = 0;
  float speed = 1.5f;
  bool done = false;
  std::string title = "none";
  Vec3 spot{0, 0, 0};
  Ref<GameObject> infoBox;
  std::vector<Ref<GameObject>> players;
  std::vector<Quest> AllQuests;
  // Belongs to the class, so a value set by a script outlives the test's world; SetUp does not
  // reset it.
  static inline int count = 0;
  std::string greeted;
  Ref<GameObject> picked;
  // Counts frames in which the world really updated this component.
  int updates = 0;

  void Update() override { ++updates; }
  void AddCoins(int n) { coins += n; }
  void Finish() { done = true; }
  void Greet(std::string who) { greeted = who; }
  void Pick(GameObject* g) { picked = g; }
  void Scale(float f) { speed *= f; }
  void Move(Vec3 v) { spot = v; }
  // Returns to the caller at the wait and sets done a second later, so a test can tell starting a
  // sequence from finishing it.
  Coroutine FinishLater() {
    co_await Wait{1.0f};
    done = true;
  }
};

VZ_REFLECT(Goal) {
  VZ_FIELD(name);
  VZ_FIELD(count);
}
VZ_REFLECT(Quest) {
  VZ_FIELD(title);
  VZ_FIELD(Kill);
}
// The members greeted, picked and updates are not registered, so scripts cannot name them and the
// tests read them from C++.
VZ_REFLECT(QuestBoard) {
  VZ_FIELD(coins);
  VZ_FIELD(speed);
  VZ_FIELD(done);
  VZ_FIELD(title);
  VZ_FIELD(spot);
  VZ_FIELD(infoBox);
  VZ_FIELD(players);
  VZ_FIELD(AllQuests);
  t.Static("count", &QuestBoard::count);
  t.Op("AddCoins", &QuestBoard::AddCoins);
  t.Op("Finish", &QuestBoard::Finish);
  t.Op("Greet", &QuestBoard::Greet);
  t.Op("Pick", &QuestBoard::Pick);
  t.Op("Scale", &QuestBoard::Scale);
  t.Op("Move", &QuestBoard::Move);
  t.Op("FinishLater", &QuestBoard::FinishLater);
}

// Two objects carry a QuestBoard, so a script needs "Side:" to reach the second; the bare type
// name is expected to find Manager's. Info starts inactive with an active child, the two Twins
// share a name, and the second quest leaves out Kill to give an empty list.
const char* kScene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "QuestBoard", "fields": {
     "infoBox": "Canvas/Info", "players": ["Hero"],
     "AllQuests": [{"title": "First", "Kill": [{"name": "Thug", "count": 3}]}, {"title": "Second"}]}}]},
  {"name": "Hero", "tag": "Player"},
  {"name": "Canvas", "children": [
    {"name": "Info", "active": false, "children": [{"name": "Label"}]},
    {"name": "OK"}, {"name": "Twin"}, {"name": "Twin"}]},
  {"name": "Side", "components": [{"type": "QuestBoard", "fields": {"coins": 9}}]}
]})";

// Builds a fresh world, store and log capture for each test. Within one test the same world serves
// each Play call, so later scripts see what earlier ones changed.
struct RunnerTest : ::testing::Test {
  void SetUp() override {
    logsink::SetStderr(false);
    // Log checks search the captured lines, so lines from an earlier test must not be there to
    // match.
    logsink::ClearCapture();
    // Keeps the tests away from any preference file on disk.
    PrefStore::OpenInMemory();
    automation::Hooks() = {};
    // A fatal failure here leaves SetUp before the lookup below could dereference a missing
    // Manager, and the test body is then skipped.
    ASSERT_TRUE(content::LoadSceneText(world, kScene, "Runner.json").ok);
    board = world.FindAny("Manager")->GetComponent<QuestBoard>();
  }
  // Hooks set by a test may capture its local variables by reference, so they must not survive
  // into the next test.
  void TearDown() override { automation::Hooks() = {}; }

  // Runs script text; the failure message, or "" when it passed.
  std::string Play(const std::string& text) {
    runner::Script s;
    std::vector<std::string> errors;
    // Parse errors come back as a failure message too, so a malformed script can't pass for a
    // successful one.
    if (!runner::ParseScript(text, "t.vzs", s, errors)) {
      std::string m = "malformed:";
      for (auto& e : errors) m += "\n" + e;
      return m;
    }
    int code = run.Run(s);
    // The exit code and the message must agree: zero exactly when there is no failure text.
    EXPECT_EQ(code == 0, run.failure().empty());
    return run.failure();
  }

  World world;
  // Declared after world, so the world is built before the runner that refers to it and destroyed
  // after it.
  runner::Runner run{world};
  // Points into the world's Manager object, which owns the component.
  QuestBoard* board = nullptr;
};

TEST(RunnerWords, QuotesEscapesAndComments) {
  std::vector<runner::Token> w;
  std::string err;
  ASSERT_TRUE(runner::Tokenize(R"(expect text  "A \"quoted\" \\ word" # a comment "ignored")", w, err));
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2].text, R"(A "quoted" \ word)");
  EXPECT_TRUE(w[2].quoted);
  // Reuses w with three words still in it; finding the new text at index 1 shows that the list
  // starts afresh.
  ASSERT_TRUE(runner::Tokenize(R"(log "# not a comment")", w, err));
  EXPECT_EQ(w[1].text, "# not a comment");
  // A quote left open is an error, and so is text stuck to a closing quote.
  EXPECT_FALSE(runner::Tokenize(R"(log "open)", w, err));
  EXPECT_FALSE(runner::Tokenize(R"(log "a"b)", w, err));
}

// Feeds all the bad lines as one script, which shows that parsing goes on after an error and that
// unknown types, operations and fields are caught before anything runs.
TEST(RunnerParse, EveryMalformedLineIsReportedWithItsNumber) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"scene", "expected scene NAME"},
      {"frames -1", "expected a whole number"},
      {"run soon", "expected a number of seconds"},
      {"button Fire1 hold", "expected down, up or tap"},
      {"axis Horizontal left", "expected a number"},
      {"tap 10", "expected tap X Y"},
      {"call QuestBoard", "expected Component.NAME"},
      {"call Nope.Hit", "unknown component type \"Nope\""},
      {"call QuestBoard.Hit", "QuestBoard has no operation \"Hit\""},
      {"set QuestBoard.coinz 3", "QuestBoard has no field \"coinz\""},
      {"set QuestBoard.AllQuests[x] 3", "a list index is written [N]"},
      {"expect field QuestBoard.coins = 3", "expected a comparison"},
      {"expect pref Coins == lots", "expected an integer"},
      {"expect active OK maybe", "expected true or false"},
      {"expect colour OK red", "unknown check \"colour\""},
      {"expect library libz.so.1 open", "expected loaded or unloaded"},
      {"expect library loaded", "expected library SONAME loaded|unloaded"},
      {"expect", "expected a condition"},
      {"wait until active OK true timeout never", "expected timeout SECONDS"},
      {"pref set Coins 99999999999", "expected a 32-bit integer"},
      {"pref wipe", "expected pref set|settext|delete|clear"},
      {"tap 1 2 3", "expected tap X Y"},
      {"key A", "expected key NAME down|up|tap"},
      {"click", "expected click PATH"},
      {"print", "expected print TARGET.FIELD"},
      {"timescale -1", "expected a number of seconds"},
      {"call QuestBoard.AddCoins 1 2", "expected call TARGET.OPERATION [ARG]"},
      {"pref set Coins", "expected pref set KEY INTEGER"},
      {"pref clear all", "expected pref clear"},
      {"wait", "expected wait SECONDS or wait until CONDITION"},
      {"rununtil timeout 2", "expected a condition to wait for"},
      {"\"scene\" X", "a line starts with a command"},
      {"jump", "unknown command \"jump\""},
  };
  std::string text = "# header\n\n";
  for (const auto& c : cases) text += std::string(c.line) + "\n";
  runner::Script s;
  std::vector<std::string> errors;
  EXPECT_FALSE(runner::ParseScript(text, "t.vzs", s, errors));
  // Must stop the test on a mismatch, because the loop below indexes both lists in step.
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string want = "t.vzs:" + std::to_string(i + 3) + ": " + cases[i].error;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(errors[i].rfind(want, 0), 0u) << "wanted " << want << "\n got " << errors[i];
    EXPECT_NE(errors[i].find(cases[i].line), std::string::npos) << "the line is quoted";
  }
}

// Reads and writes through paths, then looks at the component itself, so a wrong write can't be
// hidden by an equally wrong read.
TEST_F(RunnerTest, FieldsByPathIntoListsRecordsStaticsAndTransforms) {
  EXPECT_EQ(Play(R"(
expect field QuestBoard.speed == 1.5
expect field QuestBoard.speed > 1
expect field QuestBoard.AllQuests[0].Kill[0].count == 3
expect field QuestBoard.AllQuests[1].title == "Second"
expect count QuestBoard.AllQuests == 2
expect count QuestBoard.AllQuests[1].Kill == 0
expect field Side:QuestBoard.coins == 9
expect field QuestBoard.infoBox == Canvas/Info
expect field QuestBoard.players[0] == Hero
expect field QuestBoard.spot == [0,0,0]
set QuestBoard.AllQuests[0].Kill[0].count 0
set QuestBoard.title "50"
set QuestBoard.spot "[1, 2, 3]"
set QuestBoard.infoBox OK
set QuestBoard.count 4
expect field QuestBoard.count == 4
set Hero:Transform.position.x 7
expect field Hero:Transform.position == [7,0,0]
)"),
            "");
  EXPECT_EQ(board->AllQuests[0].Kill[0].count, 0);
  EXPECT_EQ(board->title, "50") << "a quoted word is text";
  EXPECT_EQ(board->spot, Vec3(1, 2, 3));
  // The script gave only the bare name OK, which is unique in the scene and so resolves to the
  // child of Canvas.
  EXPECT_EQ(board->infoBox.get(), world.FindAny("Canvas/OK"));
  EXPECT_EQ(QuestBoard::count, 4);
  // Ten checks come before the first set and two after it; set commands are not counted.
  EXPECT_EQ(run.checksPassed(), 12);
}

TEST_F(RunnerTest, PathsNameObjectsByRootPathUniqueNameOrHandleField) {
  // Label is not switched off itself but sits under the inactive Info, so the check looks at the
  // whole parent chain.
  EXPECT_EQ(Play(R"(
expect active QuestBoard.infoBox false
expect exists QuestBoard.players[0] true
expect tag QuestBoard.players[0] == "Player"
expect active Canvas/Info/Label false
)"),
            "");
  std::string f = Play("expect active Twin true");
  // A bare name shared by two objects is refused rather than resolved to either one.
  EXPECT_NE(f.find("2 objects are named \"Twin\""), std::string::npos) << f;
  f = Play("expect active QuestBoard.players[3] true");
  EXPECT_NE(f.find("has 1 entries, no [3]"), std::string::npos) << f;
}

// Passes an integer, text, an object path, a number and a vector, each converted to the
// operation's parameter type, and also calls operations that take nothing.
TEST_F(RunnerTest, CallsTakeTheArgumentTheOperationWants) {
  EXPECT_EQ(Play(R"(
call QuestBoard.AddCoins 250
call Manager:QuestBoard.Greet "Hero One"
call QuestBoard.Pick Canvas/OK
call QuestBoard.Scale 2
call QuestBoard.Move 1,2,3
call Side:QuestBoard.Finish
call QuestBoard.FinishLater
)"),
            "");
  EXPECT_EQ(board->coins, 250);
  EXPECT_EQ(board->greeted, "Hero One");
  EXPECT_EQ(board->picked.get(), world.FindAny("Canvas/OK"));
  // The scene leaves speed at its default, so Scale 2 gives 1.5 * 2 = 3.
  EXPECT_FLOAT_EQ(board->speed, 3);
  EXPECT_EQ(board->spot, Vec3(1, 2, 3));
  EXPECT_TRUE(world.FindAny("Side")->GetComponent<QuestBoard>()->done);
  EXPECT_FALSE(board->done) << "the sequence waits one second";
  EXPECT_EQ(Play("wait until field QuestBoard.done == true timeout 2"), "");
  // The first script ran no frames, so these are the wait's own: one second at 60 frames a second,
  // with two frames of leeway for when the sequence resumes.
  EXPECT_NEAR(run.framesRun(), 60, 2);
  std::string f = Play("call QuestBoard.AddCoins lots");
  EXPECT_NE(f.find("takes an integer, got \"lots\""), std::string::npos) << f;
  f = Play("call QuestBoard.Finish now");
  EXPECT_NE(f.find("takes no argument"), std::string::npos) << f;
}

TEST_F(RunnerTest, AFailureNamesTheLineAndWhatWasExpectedAndFound) {
  std::string f = Play("frames 2\n\nexpect field QuestBoard.coins >= 10   # not yet\nexpect field QuestBoard.coins == 0");
  EXPECT_EQ(f, "t.vzs:3: expect field QuestBoard.coins >= 10   # not yet\n  expected: QuestBoard.coins >= 10\n  found:    0");
  f = Play("wait until active Canvas/Info true timeout 0.5");
  // A wait that runs out reports the time waited, the condition and the value it found.
  EXPECT_NE(f.find("t.vzs:1: wait until active Canvas/Info true timeout 0.5\n  waited 0.5 s for: active Canvas/Info true\n  "
                   "found:    false"),
            std::string::npos)
      << f;
  f = Play("set QuestBoard.coins \"many\"");
  EXPECT_NE(f.find("cannot set QuestBoard.coins: expected an integer, got \"many\""), std::string::npos) << f;
}

TEST_F(RunnerTest, StoreChecksAndTimeAndLog) {
  EXPECT_EQ(Play(R"(
pref set Quest 3
expect pref Quest == 3
expect pref Quest present
pref settext Name "Hero"
expect preftext Name == "Hero"
timescale 0
expect timescale == 0
run 0.5
timescale 1
log "Proceed to level : 4"
expect log "Proceed to level"
)"),
            "");
  EXPECT_EQ(PrefStore::GetInt("Quest"), 3);
  // The time scale was 0 during the run, yet 0.5 s still means 30 frames: run counts unscaled
  // time.
  EXPECT_EQ(run.framesRun(), 30);
  // Components keep updating while game time stands still; the bound sits a little under the 30
  // frames.
  EXPECT_GT(board->updates, 25);
  std::string f = Play("expect pref Name == 1");
  EXPECT_NE(f.find("text \"Hero\" (use expect preftext)"), std::string::npos) << f;
  // The store says what a key holds: a text key takes no integer, an integer key no text.
  f = Play("pref set Name 3");
  EXPECT_NE(f.find("pref Name holds text; delete it first"), std::string::npos) << f;
  f = Play("pref settext Quest \"three\"");
  EXPECT_NE(f.find("pref Quest holds an integer; delete it first"), std::string::npos) << f;
  f = Play("expect preftext Quest == \"3\"");
  EXPECT_NE(f.find("the integer 3 (use expect pref)"), std::string::npos) << f;
  // Deleting a key frees it to hold the other kind of value.
  EXPECT_EQ(Play("pref settext One \"1\"\nexpect preftext One == \"1\"\npref delete One\npref set One 1\nexpect pref One == 1"),
            "");
  // Finds the line logged by the first script, since the capture is cleared only in SetUp.
  f = Play("expect nolog \"Proceed\"");
  EXPECT_NE(f.find("found:    the line \"Proceed to level : 4\""), std::string::npos) << f;
  // Libraries by soname: the C library is loaded, a made-up one is not, a path is no soname.
  EXPECT_EQ(Play("expect library libc.so.6 loaded\nexpect library libvz-none.so.1 unloaded"), "");
  f = Play("expect library libc.so.6 unloaded");
  EXPECT_NE(f.find("found:    loaded as "), std::string::npos) << f;
  f = Play("expect library libvz-none.so.1 loaded");
  EXPECT_NE(f.find("not loaded ("), std::string::npos) << f;
  EXPECT_NE(Play("expect library c.so.6 loaded"), "") << "a name's tail is not the soname";
}

// SetUp leaves the hooks empty, so each command that needs a module has to fail with a message
// naming it.
TEST_F(RunnerTest, InterfaceInputAndScreenshotCommandsSayWhenTheirModuleIsMissing) {
  const std::pair<const char*, const char*> cases[] = {
      {"click Canvas/OK", "no interface module"}, {"expect text Canvas/OK == \"Go\"", "no interface module"},
      {"tap 100 200", "no input module"},         {"button Fire1 tap", "no input module"},
      {"key Escape down", "no input module"},     {"axis Horizontal 1", "no input module"},
      {"screenshot shot.png", "no renderer"},
  };
  for (auto [line, says] : cases) {
    std::string f = Play(line);
    EXPECT_NE(f.find(says), std::string::npos) << line << "\n" << f;
  }
}

// Installs recording hooks and compares the exact order of calls, which pins down both what
// reaches a module and when frames run in between.
TEST_F(RunnerTest, CommandsReachTheModulesThroughTheirHooks) {
  std::vector<std::string> calls;
  auto& h = automation::Hooks();
  // A hook reports success with an empty string; other text is the reason the command failed.
  h.clickButton = [&](GameObject& g) -> std::string {
    calls.push_back("click " + g.name);
    return g.name == "OK" ? "" : "not a button";
  };
  // Only Label has text, yet the script asks for Canvas/Info, so the check must also search an
  // object's children, inactive ones included.
  h.readText = [](const GameObject& g) -> std::optional<std::string> {
    if (g.name == "Label") return std::string("Mission 1");
    return std::nullopt;
  };
  h.button = [&](const std::string& n, bool down) -> std::string {
    // Recording the frame number shows that press and release fall in different frames.
    calls.push_back(n + (down ? " down@" : " up@") + std::to_string(Time::frameCount));
    return "";
  };
  h.tap = [&](float x, float y) -> std::string {
    calls.push_back("tap " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return "";
  };
  h.beforeFrame = [&] { calls.push_back("frame"); };
  EXPECT_EQ(Play(R"(
click Canvas/OK
button Fire1 tap
tap 960 540
call QuestBoard.Finish
expect text Canvas/Info contains "Mission"
)"),
            "");
  // The button tap presses in frame 0, runs one frame and releases in frame 1. The click, the
  // screen tap and the direct call run none, so "frame" appears once.
  std::vector<std::string> want = {"click OK", "Fire1 down@0", "frame", "Fire1 up@1", "tap 960,540"};
  EXPECT_EQ(calls, want);
  std::string f = Play("click Hero");
  EXPECT_NE(f.find("not a button"), std::string::npos) << f;
  f = Play("click Canvas/Info/Label");
  // No "click Label" should reach the hook, as the runner turns down the inactive object itself.
  EXPECT_NE(f.find("is not active"), std::string::npos) << "an inactive button is refused before the interface sees it";
  f = Play("expect text Hero == \"x\"");
  EXPECT_NE(f.find("no text on \"Hero\""), std::string::npos) << f;
}

// Tells two failures apart: a name absent from the scene list, and a listed scene whose file is
// not found.
TEST_F(RunnerTest, SceneCommandLoadsByNameAndReportsABadScene) {
  std::string f = Play("scene Atlantis");
  EXPECT_NE(f.find("not in the scene list"), std::string::npos) << f;
  f = Play("scene MainMenu");
  EXPECT_NE(f.find("did not load"), std::string::npos) << f;
  EXPECT_NE(f.find("no scene file \"MainMenu.json\""), std::string::npos) << f;
}

TEST(AppCommandLine, OptionsAndTheirErrors) {
  app::Options o;
  std::string err;
  // Mixes "--name value" with "--name=value" and repeats --set, whose values add up in order. In
  // "--set=c=d" only the first equals sign separates, leaving "c=d".
  const char* good[] = {"vadazu", "--scene", "MainScene", "--headless", "--script=a.vzs", "--prefs",
                        "p.db",   "--seed",  "7",         "--dt",       "0.02",           "--log",
                        "l.txt",  "--set",   "a=b",       "--set=c=d",  "--telemetry",    "t.json"};
  ASSERT_TRUE(app::ParseCommandLine(int(std::size(good)), good, o, err)) << err;
  EXPECT_EQ(o.scene, "MainScene");
  EXPECT_EQ(o.script, "a.vzs");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.sets, (std::vector<std::string>{"a=b", "c=d"}));
  EXPECT_EQ(o.telemetry, "t.json");
  const char* sized[] = {"vadazu", "--window", "2400x1080"};
  ASSERT_TRUE(app::ParseCommandLine(3, sized, o, err)) << err;
  EXPECT_EQ(o.windowWidth, 2400);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_FALSE(o.gles);
  const char* es[] = {"vadazu", "--gles", "--scene", "MainScene"};
  ASSERT_TRUE(app::ParseCommandLine(4, es, o, err)) << err;
  EXPECT_TRUE(o.gles);
  EXPECT_EQ(o.scene, "MainScene");
  // The sizes cover a missing height, a zero width, an excessive width and trailing text. An empty
  // or null third entry marks a two-word command line.
  const char* bad[][3] = {{"vadazu", "--frobnicate", ""},       {"vadazu", "--seed", "x"},       {"vadazu", "--dt", "-1"},
                          {"vadazu", "--log", nullptr},         {"vadazu", "--window", "1600"},  {"vadazu", "--window", "0x1200"},
                          {"vadazu", "--window", "99999x1080"}, {"vadazu", "--window", "16x9x2"}};
  for (auto& b : bad) {
    // Gives 3 when the third entry has text and otherwise 2, so "--log" is parsed with its value
    // missing.
    int n = b[2] ? (b[2][0] ? 3 : 2) : 2;
    EXPECT_FALSE(app::ParseCommandLine(n, b, o, err)) << b[1];
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
}  // namespace vz::test

namespace vz::test {
namespace {

// Values a script once used to crash the game with (a stack overflow) or to put an object where the
// physics breaks: refused with the line, the field keeps its value.
TEST(RunnerParse, TimesPastWhatARunHoldsAndBadPrintTargetsAreRefusedBeforeTheRun) {
  // Each line is parsed as a script of its own and must give exactly one error, so an excessive
  // time is refused before a frame runs.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"frames 99999999999", "expected at most 10000000 frames"},
      {"run 1e300", "expected at most 100000 seconds"},
      {"wait until log \"x\" timeout 1e300", "expected timeout SECONDS (0 to 100000)"},
      {"print NoDot", "expected Component.NAME"},
      {"print Nobody.speed", "unknown component type \"Nobody\""},
  };
  for (const auto& c : cases) {
    runner::Script s;
    std::vector<std::string> errors;
    EXPECT_FALSE(runner::ParseScript(c.line, "t.vzs", s, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.line << "\n  got: " << errors[0];
  }
}

TEST_F(RunnerTest, HostileSetValuesAreRefusedAndTheFieldKeepsItsValue) {
  // Builds 200,000 nested lists, deep enough to exhaust the stack of a parser that recurses
  // without a depth limit.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const struct {
    std::string line;
    const char* found;
  } cases[] = {
      {"set QuestBoard.spot " + deep, "expected"},
      {"set Hero:Transform.position [0,1e30,0]", "expected finite numbers from -1000000 to 1000000"},
      {"set Hero:Transform.position.y 1e300", "expected finite numbers"},
      {"set Hero:Transform.localScale [1e13,1,1]", "expected finite numbers from -10000 to 10000"},
  };
  for (const auto& c : cases) {
    std::string failure = Play(c.line + "\n");
    // Shows only the first 60 characters of the line, since the nested case is over 400,000 long.
    EXPECT_NE(failure.find(c.found), std::string::npos) << c.line.substr(0, 60) << "\n  got: " << failure;
  }
  // All cases ran against the same world, so the starting values here show that none of them wrote
  // even a single component.
  EXPECT_EQ(board->spot, Vec3(0, 0, 0));
  EXPECT_EQ(world.FindAny("Hero")->transform()->position(), Vec3(0, 0, 0));
  EXPECT_EQ(world.FindAny("Hero")->transform()->localScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace vz::test
