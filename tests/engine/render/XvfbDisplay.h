// A private X server for tests and benchmarks that need a GL window when the machine has no display.
#pragma once
#include <string>
#include <sys/types.h>

namespace vz::testing {

class XvfbDisplay {
 public:
  // Keeps an existing DISPLAY, else starts `Xvfb :N -screen 0 1280x720x24 -nolisten tcp` on a free N and
  // points DISPLAY at it. Also selects Mesa's software renderer. False with a reason when neither works
  // (for example Xvfb is not installed).
  bool Start(std::string* why);
  // Stops the server if this object started it.
  ~XvfbDisplay();
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// One display for the whole process, started on first use and stopped at exit.
bool EnsureDisplay(std::string* why);

}  // namespace vz::testing
