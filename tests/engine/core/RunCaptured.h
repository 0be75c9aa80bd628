// Runs a shell command with its output streams captured, for tests that start the game as a program.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vz_test {

struct Captured {
  int code = -1;  // the exit status; -1 when it did not start or did not exit
  std::string out;
};

inline Captured RunCaptured(const std::string& cmd) {
  Captured r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace vz_test
