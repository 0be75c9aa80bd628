// Starts and stops a private Xvfb for GL tests.
#include "XvfbDisplay.h"

#include "engine/gl/GL.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace vz::testing {

namespace {
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string FindInPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate = all.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}
}  // namespace

// Sanitizer builds: the system's GL and D-Bus libraries keep a few allocations until exit, which are
// not ours to free. Mesa's driver is pinned so those leaks carry its name instead of "unknown module".
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libLLVM\n";
}

bool XvfbDisplay::Start(std::string* why) {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // The driver lives in dri/ beside the GL library this program is linked with.
  Dl_info info;
  if (::dladdr(reinterpret_cast<void*>(&glGetString), &info) && info.dli_fname) {
    std::string dir = info.dli_fname;
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    ::dlopen((dir + "dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
  }
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  std::string xvfb = FindInPath("Xvfb");
  if (xvfb.empty()) {
    if (why) *why = "no DISPLAY and Xvfb is not installed";
    return false;
  }
  // Parallel test processes each start their own server: spread the first guesses and skip taken numbers.
  int first = 100 + int(::getpid() % 800);
  for (int attempt = 0; attempt < 40; ++attempt) {
    int n = first + attempt;
    if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
    std::string name = ":" + std::to_string(n);
    pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
      int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      ::execl(xvfb.c_str(), "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", (char*)nullptr);
      ::_exit(127);
    }
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool up = false, died = false;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        died = true;  // the number was taken after all: try the next
        break;
      }
      if (Exists(socket)) {
        up = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (up) {
      pid_ = pid;
      ::setenv("DISPLAY", name.c_str(), 1);
      return true;
    }
    if (!died) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  if (why) *why = "Xvfb did not start on any display number";
  return false;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
}

bool EnsureDisplay(std::string* why) {
  static XvfbDisplay display;
  static std::string reason;
  static bool ok = display.Start(&reason);
  if (!ok && why) *why = reason;
  return ok;
}

}  // namespace vz::testing
