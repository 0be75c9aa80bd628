// The platform log: lines to stderr, an optional log file, and a capture buffer that tests read.
#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

enum class LogLevel { Info, Warning, Error };

// Builds a line from any streamable pieces: Str("Proceed to level : ", n).
template <class... A>
std::string Str(const A&... a) {
  std::ostringstream os;
  (os << ... << a);
  return os.str();
}

void LogLine(LogLevel level, std::string_view line);

template <class... A>
void Log(const A&... a) {
  LogLine(LogLevel::Info, Str(a...));
}
template <class... A>
void LogWarning(const A&... a) {
  LogLine(LogLevel::Warning, Str(a...));
}
template <class... A>
void LogError(const A&... a) {
  LogLine(LogLevel::Error, Str(a...));
}

// Logs a line only the first time this key is seen in the process (reset with the log capture).
template <class... A>
void LogOnce(std::string_view key, const A&... a) {
  extern bool LogOnceFirst(std::string_view key);
  if (LogOnceFirst(key)) LogLine(LogLevel::Warning, Str(a...));
}

struct LogRecord {
  LogLevel level;
  std::string text;
};

namespace logsink {
// Log file to append to ("" closes it).
void SetFile(const std::string& path);
// Whether lines reach stderr (tests and benchmarks turn it off).
void SetStderr(bool on);
// The minimum level that reaches stderr (the file and the capture get every line).
void SetStderrLevel(LogLevel level);
// Every line since the last ClearCapture, in order.
const std::vector<LogRecord>& Captured();
bool Contains(std::string_view text);
void ClearCapture();
}  // namespace logsink

}  // namespace vz
