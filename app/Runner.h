// The automation runner: a script of commands and checks played against a world at a fixed frame time.
//
// The language is described in tests/scripts/README.md. A script is parsed whole before it runs, so a
// malformed line is reported before anything happens.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"

namespace vz::runner {

// One word of a script line; `quoted` when it was written in double quotes.
struct Token {
  std::string text;
  bool quoted = false;
};

struct Command {
  int line = 0;
  std::string text;  // the line as written, for messages
  std::vector<Token> words;
};

struct Script {
  std::string file;  // as given, for messages
  std::vector<Command> commands;
};

// Parses a script. Every malformed line is one error "FILE:LINE: what is wrong: TEXT"; false when any.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::vector<std::string>& errors);

// Splits one line into words: whitespace separates, double quotes group (with \" and \\), and '#'
// outside quotes starts a comment. False (with the reason) on an unterminated quote.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

// A command another module adds ("ad fill never", "expect event NAME"): lines whose first words are
// `prefix` go to it. Both functions get the line's words (quotes removed) and return "" or what is wrong;
// `check` runs before the script starts, `run` when the line is reached. A prefix starting with "expect"
// counts as a check.
using ExtraCommandFn = std::function<std::string(const std::vector<std::string>& words)>;
void AddCommand(const std::string& prefix, ExtraCommandFn check, ExtraCommandFn run);

struct Session;

struct RunnerOptions {
  float dt = 1.0f / 60.0f;  // the fixed frame time
};

class Runner {
 public:
  // Installs itself as the world's scene builder (the content loader, keeping each load's result).
  Runner(World& world, RunnerOptions options = {});
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // 0 when every command ran and every check passed; 1 at the first failure, described by failure().
  int Run(const Script& script);
  // The first failure: the script line (number and text), what was expected and what was found.
  const std::string& failure() const { return failure_; }
  int checksPassed() const { return checks_; }
  int framesRun() const { return frames_; }

  // Single steps, for the app and tests: advance frames, or run one command ("" when it passed).
  void Advance(int frames);
  // A command that passed its checks (ParseScript checks every line).
  std::string Execute(const Command& command);

 private:
  World& world_;
  RunnerOptions options_;
  std::string failure_;
  int checks_ = 0;
  int frames_ = 0;
  size_t logSeen_ = 0;
  std::vector<std::string> log_;
  content::LoadResult lastLoad_;
  void CollectLog();
  friend struct Session;
};

}  // namespace vz::runner
