// A private X server for tests, benchmarks and tools that need a GL window: one per process, never shared.
#pragma once
#include <string>
#include <sys/types.h>

namespace vz::testing {

class XvfbDisplay {
 public:
  // Starts `Xvfb -displayfd` (the server picks a free display number itself, so parallel processes
  // never meet on one) with a fresh MIT-MAGIC-COOKIE-1 of its own, and points DISPLAY and XAUTHORITY
  // at it; a failed start is retried. Also selects Mesa's software renderer. Only when Xvfb is not
  // installed does it fall back to an existing DISPLAY. False with a reason when neither works.
  bool Start(std::string* why);
  // Ends the server once nothing of this process can still talk to it: at once when SDL's video is
  // down, otherwise the server ends with the process (it is told so when its parent dies), so an open
  // GL context never sees its display vanish.
  ~XvfbDisplay();
  bool Started() const { return pid_ > 0; }
  // The display this process uses (":N"), empty before Start.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string dir_;  // holds the server's and the clients' authority files
  bool Launch(const std::string& xvfb, std::string* why);
};

// One display for the whole process, started on first use and ended with the process.
bool EnsureDisplay(std::string* why);

}  // namespace vz::testing
