// Starts a private Xvfb per process for GL tests: its own display number, its own authority cookie.
#include "XvfbDisplay.h"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/gl/GL.h"

namespace vz::testing {

namespace {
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

void Put16(std::string& out, size_t v) {
  out.push_back(char((v >> 8) & 0xff));
  out.push_back(char(v & 0xff));
}
void PutField(std::string& out, const std::string& s) {
  Put16(out, s.size());
  out += s;
}

// One authority entry (the file format Xlib reads): any host, the given display number (empty: any).
bool WriteAuthority(const std::string& path, const std::string& number, const std::string& cookie) {
  std::string entry;
  Put16(entry, 0xffff);  // FamilyWild: the local socket is matched whatever the host name
  PutField(entry, "");
  PutField(entry, number);
  PutField(entry, "MIT-MAGIC-COOKIE-1");
  PutField(entry, cookie);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, entry.data(), entry.size()) == ssize_t(entry.size());
  return ::close(fd) == 0 && ok;
}

void RemoveDir(const std::string& dir) {
  if (dir.empty()) return;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") ::unlink((dir + "/" + n).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(dir.c_str());
}
}  // namespace

// Sanitizer builds: the system's GL, X and D-Bus libraries keep a few allocations until exit, which are
// not ours to free. Mesa's driver is pinned so those leaks carry its name instead of "unknown module".
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libdbus\nleak:swrast_dri\nleak:libGLX_mesa\nleak:libGL\nleak:libLLVM\n"
         "leak:libX11\nleak:libxcb\nleak:libgallium\nleak:libSDL2\nleak:libEGL\nleak:dri\n";
}

bool XvfbDisplay::Launch(const std::string& xvfb, std::string* why) {
  std::string cookie(16, '\0');
  if (::getrandom(cookie.data(), cookie.size(), 0) != ssize_t(cookie.size())) {
    if (why) *why = "no random bytes for the display's cookie";
    return false;
  }
  std::string serverAuth = dir_ + "/server", clientAuth = dir_ + "/client";
  if (!WriteAuthority(serverAuth, "", cookie)) {
    if (why) *why = "cannot write the display's authority file";
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    if (why) *why = "pipe failed";
    return false;
  }
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    if (why) *why = "fork failed";
    return false;
  }
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // ends with the test process, however that ends
    if (::getppid() != parent) ::_exit(1);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    int out = ::dup(fds[1]);  // without close-on-exec: the server writes its number there
    std::string fd = std::to_string(out);
    ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-auth", serverAuth.c_str(), "-noreset", "-nolisten", "tcp",
            "-screen", "0", "1280x720x24", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
    int r = ::poll(&p, 1, 100);
    if (r < 0) break;
    if (r == 0) continue;
    char buf[32];
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;  // the server died before it was ready
    number.append(buf, size_t(n));
  }
  ::close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || !WriteAuthority(clientAuth, number, cookie)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (why) *why = digits ? "cannot write the display's authority file" : "Xvfb did not start";
    return false;
  }
  pid_ = pid;
  name_ = ":" + number;
  ::setenv("DISPLAY", name_.c_str(), 1);
  ::setenv("XAUTHORITY", clientAuth.c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");  // a desktop's compositor is not ours either
  return true;
}

bool XvfbDisplay::Start(std::string* why) {
  if (pid_ > 0) return true;
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // The driver lives in dri/ beside the GL library this program is linked with.
  Dl_info info;
  if (::dladdr(reinterpret_cast<void*>(&glGetString), &info) && info.dli_fname) {
    std::string dir = info.dli_fname;
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    ::dlopen((dir + "dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
  }
  std::string xvfb = FindInPath("Xvfb");
  if (xvfb.empty()) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
      name_ = display;
      return true;
    }
    if (why) *why = "no DISPLAY and Xvfb is not installed";
    return false;
  }
  std::error_code ec;
  std::string base = (std::filesystem::temp_directory_path(ec) / "vz-xvfb-XXXXXX").string();
  if (!::mkdtemp(base.data())) {
    if (why) *why = "cannot make a folder for the display's authority";
    return false;
  }
  dir_ = base;
  // A server that dies while starting (a machine under load, a number lost to a race inside the
  // server) is tried again a few times before the tests give up.
  std::string reason;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Launch(xvfb, &reason)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * (attempt + 1)));
  }
  RemoveDir(dir_);
  dir_.clear();
  if (why) *why = reason;
  return false;
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ > 0 && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (i == 199) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
  }
  // The server read its cookie at start and never again (-noreset); connections are already made.
  RemoveDir(dir_);
}

bool EnsureDisplay(std::string* why) {
  static XvfbDisplay display;
  static std::string reason;
  static bool ok = display.Start(&reason);
  if (!ok && why) *why = reason;
  return ok;
}

}  // namespace vz::testing
