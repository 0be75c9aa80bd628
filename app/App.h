// The vadazu program: its command line, the headless script run and the window run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vz::app {

struct Options {
  std::string scene;  // the first scene ("" = the first of the scene list)
  bool headless = false;
  std::string script;  // an automation script (runs headless)
  std::string prefs;   // the preference store ("" = the player's, or a fresh one for a script)
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  std::string log;                // a log file to append to
  std::vector<std::string> sets;  // key=value settings
  bool demo = false;
  int demoMission = -1;   // --mission N: the demo plays mission N (-1: the first visit's demo)
  bool demoAll = false;   // --all: the demo plays every mission the bot can, in order
  std::string telemetry;  // where frame-timing telemetry goes (the setting "telemetry.file")
  int windowWidth = 0, windowHeight = 0;  // --window WxH (0: the setting "window.size", else 1280x720)
  bool timeStart = false;  // --time-start: print the start's steps and clock stamps after the first frame
  bool help = false;
};

const char* Usage();
// False with the reason when the command line is not understood.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
// The whole program; returns its exit code (0 fine, 1 a failed check or run, 2 a bad command line or script).
int Main(int argc, const char* const* argv);

}  // namespace vz::app
