// The platform log's sinks.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace vz {
namespace {
// Sends each log line to stderr, an open file and an in-memory capture, all held in one shared set
// of sinks. LogLine holds the mutex over all three, so lines from several threads do not mix. The
// set of seen keys decides whether LogOnce logs.
struct Sinks {
  std::mutex mu;
  FILE* file = nullptr;
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  std::vector<LogRecord> captured;
  std::unordered_set<std::string> once;
};
Sinks& S() {
  static Sinks s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}
}  // namespace

void LogLine(LogLevel level, std::string_view line) {
  Sinks& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  // Relies on LogLevel being declared from least to most severe.
  if (s.toStderr && level >= s.stderrLevel) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    // Flushed per line, so what was logged survives a crash of the process.
    std::fflush(s.file);
  }
  // The capture is bounded so a long soak does not grow without end.
  if (s.captured.size() >= 200000) s.captured.erase(s.captured.begin(), s.captured.begin() + 100000);
  // Trimming comes before the append: at 200000 records the oldest 100000 go, leaving 100001 after
  // this one.
  s.captured.push_back({level, std::string(line)});
}

bool LogOnceFirst(std::string_view key) {
  Sinks& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  return s.once.insert(std::string(key)).second;
}

namespace logsink {
void SetFile(const std::string& path) {
  Sinks& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  // Written directly, since LogLine would lock the mutex already held here.
  if (!path.empty() && !s.file) std::fprintf(stderr, "warning: cannot open log file %s\n", path.c_str());
}
void SetStderr(bool on) { S().toStderr = on; }
void SetStderrLevel(LogLevel level) { S().stderrLevel = level; }
const std::vector<LogRecord>& Captured() { return S().captured; }
bool Contains(std::string_view text) {
  for (const auto& r : S().captured)
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}
void ClearCapture() {
  Sinks& s = S();
  std::lock_guard<std::mutex> lock(s.mu);
  s.captured.clear();
  // Forgetting the keys lets LogOnce report them again.
  s.once.clear();
}
}  // namespace logsink
}  // namespace vz
