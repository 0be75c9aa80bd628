// Failed assertions: a log line with where and why, and in a debug build the stop.
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vz::detail {

namespace {
// The path from the source tree's top ("engine/core/World.cpp"), not where this machine keeps it: the
// top is where this file's own path ends in engine/core/Assert.cpp.
std::string_view SourcePath(std::string_view file) {
  constexpr std::string_view self = __FILE__, tail = "engine/core/Assert.cpp";
  if (self.size() < tail.size() || self.substr(self.size() - tail.size()) != tail) return file;
  std::string_view top = self.substr(0, self.size() - tail.size());
  return file.substr(0, top.size()) == top ? file.substr(top.size()) : file;
}
}  // namespace

bool AssertFailed(const char* condition, const char* file, int line, const std::string& reason, bool stop) {
  std::string text = Str("Broken invariant at ", SourcePath(file), ":", line, ": ", reason, " (", condition, ")");
  LogError(text);
  if (stop) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  return false;
}

}  // namespace vz::detail
