// The vadazu program as scripts and CI use it: exit codes, messages, the store, the log and the frame time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/core/RunCaptured.h"

namespace {

namespace fs = std::filesystem;

using Result = vz_test::Captured;

// Runs the built vadazu binary as a child process, the way a shell script would, and checks its
// exit code and what it prints. Each test gets an empty directory of its own under the system's
// temp path; Script writes files there, and Vadazu builds the shell line and returns the captured
// code and text. Tests which need state to carry from one run to the next pass the same file path
// to both, since the runs share no memory.
struct RunnerCli : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id and the test's name are both in the path, so tests run in parallel by
    // separate processes don't delete each other's files.
    dir = fs::temp_directory_path() /
          ("vz-cli-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached TearDown, and process ids are reused, so leftovers under
    // the same name are cleared before the directory is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Script(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program is started. Writing the same name again replaces the old content.
    std::ofstream(p) << text;
    return p.string();
  }
  // Runs the program from the repository (content is found there) with both output streams captured
  // (through the emulator in a cross build).
  Result Vadazu(const std::string& args, const std::string& env = "") {
    // The line goes through a shell: env takes variable settings or its own options from the
    // second argument, and args is pasted in unquoted, so callers put quotes around their paths.
    // Standard error is folded into standard output, which lets one string search cover both.
    return vz_test::RunCaptured("cd '" VZ_SOURCE_DIR "' && env " + env + " " VZ_EMULATOR " '" VZ_BINARY_DIR "/app/vadazu' " +
                                args + " 2>&1");
  }
};

TEST_F(RunnerCli, ExitCodesTellPassFailAndMalformed) {
  struct Case {
    const char* what;
    const char* script;
    int code;
    // Substrings that must each appear somewhere in the output; their order is not checked.
    std::vector<const char*> says;
    std::vector<const char*> never;
    // Cases that need no special environment can leave this last field out of their braces.
    const char* env = "";
  };
  const Case cases[] = {
      {"every check passes",
       "scene fixtures/Basic\nexpect exists Hero true\nexpect active Enemies/Boss false\n",
       0,
       {"2 checks passed"},
       {"FAILED"}},
      {"a failed check stops the run with line, text, expected and found",
       "scene fixtures/Basic\n\n# coins\nexpect pref Coins == 600\nexpect exists Hero false\n",
       1,
       {"t.vzs:4: expect pref Coins == 600", "expected: pref Coins == 600", "found:    0 (absent)"},
       {"t.vzs:5"}},
      {"a failed command stops the run too",
       "scene fixtures/Basic\nclick Canvas/Briefing/OK\n",
       1,
       {"t.vzs:2: click Canvas/Briefing/OK", "is not active"},
       {}},
      {"a locked button is not clicked",
       "scene fixtures/Interface\nclick Canvas/Locked\n",
       1,
       {"t.vzs:2: click Canvas/Locked", "is not interactable"},
       {}},
      {"an unknown key", "key Nope tap\n", 1, {"t.vzs:1: key Nope tap", "unknown key \"Nope\""}, {}},
      {"a screenshot without a renderer that draws",
       "screenshot shot.png\n",
       1,
       {"t.vzs:1: screenshot shot.png", "headless"},
       {}},
      {"an unknown scene", "scene Atlantis\n", 1, {"t.vzs:1: scene Atlantis", "not in the scene list"}, {}},
      {"a listed scene without content fails as the script named it, with no stand-in",
       "scene MainMenu\n",
       1,
       {"t.vzs:1: scene MainMenu", "did not load"},
       {"instead"},
       "VZ_CONTENT_PATH=/nonexistent-content"},
      {"malformed lines are all reported and nothing runs",
       "scene fixtures/Basic\nexpect pref Coins ~ 5\nfrobnicate now\nrun soon\nexpect text OK == \"unclosed\n",
       2,
       {"t.vzs:2: expected a comparison", "t.vzs:3: unknown command \"frobnicate\"", "t.vzs:4: expected a number of seconds",
        "t.vzs:5: a quote is not closed", "4 malformed lines"},
       {"Scene loaded"}},
  };
  for (const auto& c : cases) {
    // The same file name is rewritten for each case, which is why the expected messages can all
    // begin with t.vzs.
    Result r = Vadazu("--headless --script '" + Script("t.vzs", c.script) + "'", c.env);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.out;
    for (const char* s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << c.what << ": wanted " << s << "\n" << r.out;
    for (const char* s : c.never)
      EXPECT_EQ(r.out.find(s), std::string::npos) << c.what << ": did not want " << s << "\n" << r.out;
  }
}

TEST_F(RunnerCli, BadCommandLinesGetTheUsageAndExit2) {
  for (const char* args :
       {"--bogus", "--seed -3 --headless --script x", "--dt 0 --script x", "--headless", "--scene", "--set novalue --script x"}) {
    Result r = Vadazu(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("usage: vadazu"), std::string::npos) << args;
  }
  // This command line is well formed, so a different message is expected here, with the same exit
  // code 2.
  Result r = Vadazu("--headless --script '" + (dir / "missing.vzs").string() + "'");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("cannot read the script"), std::string::npos) << r.out;
}

TEST_F(RunnerCli, AScriptGetsAFreshStoreUnlessOneIsGiven) {
  std::string prefs = (dir / "p.db").string();
  EXPECT_EQ(Vadazu("--headless --script '" + Script("a.vzs", "pref set Coins 7\n") + "' --prefs '" + prefs + "'").code, 0);
  // The value set by the run before is read back from the file by a second process. The option is
  // joined with an equals sign here and separated by a space above, so both spellings are covered.
  Result again = Vadazu("--headless --script '" + Script("b.vzs", "expect pref Coins == 7\n") + "' --prefs=" + prefs);
  EXPECT_EQ(again.code, 0) << again.out;
  Result fresh = Vadazu("--headless --script '" + Script("c.vzs", "expect pref Coins absent\npref set Coins 9\n") + "'");
  EXPECT_EQ(fresh.code, 0) << fresh.out;
  // The run before set Coins to 9 without naming a store; finding it absent again shows that the
  // value was not kept.
  Result fresh2 = Vadazu("--headless --script '" + Script("c.vzs", "expect pref Coins absent\n") + "'");
  EXPECT_EQ(fresh2.code, 0) << "a run without --prefs leaves nothing behind\n" << fresh2.out;
}

TEST_F(RunnerCli, FrameTimeLogFileStartSceneAndSettings) {
  std::string log = (dir / "run.log").string();
  Result r = Vadazu("--headless --dt 0.1 --seed 42 --scene fixtures/Basic --set ui.lang=fr --log '" + log + "' --script '" +
                    Script("t.vzs", "expect scene fixtures/Basic\nrun 1\nlog \"done here\"\n") + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("in 11 frames"), std::string::npos) << "one frame for the scene, ten for a second at 0.1 s\n" << r.out;
  // Read only after the program has exited, when the log is complete.
  std::ifstream f(log);
  std::string text((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(text.find("Scene loaded: fixtures/Basic"), std::string::npos) << text;
  EXPECT_NE(text.find("done here"), std::string::npos);
}

TEST_F(RunnerCli, WindowAndDemoModesSayWhatIsMissing) {
  // Never opens a window here: the display is taken away.
  // Without a display the program plays the demo, and says how to play a script instead.
  Result headless = Vadazu("", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(headless.code, 0) << headless.out;
  EXPECT_NE(headless.out.find("vadazu --headless --script FILE"), std::string::npos) << "points at the headless runner\n"
                                                                                     << headless.out;
  EXPECT_NE(headless.out.find("Mission 1 complete!"), std::string::npos) << headless.out;
  Result demo = Vadazu("--demo");
  EXPECT_EQ(demo.code, 0) << demo.out;
  EXPECT_NE(demo.out.find("Mission 1 started"), std::string::npos) << demo.out;
  // Asking for help prints the same usage text as a bad command line but counts as success.
  Result help = Vadazu("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: vadazu"), std::string::npos);
}

}  // namespace
