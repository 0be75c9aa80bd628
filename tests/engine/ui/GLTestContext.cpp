// Test GL context: own Xvfb (found on PATH, display picked by the server), hidden SDL window, FBO.
#include "tests/engine/ui/GLTestContext.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/gl/GL.h"

// Mesa and X11 keep process-lifetime allocations that the leak checker would report as ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libGL\nleak:libX11\nleak:libxcb\nleak:libLLVM\nleak:swrast_dri\n"
         "leak:libgallium\nleak:libSDL2\nleak:libdbus\nleak:libEGL\nleak:dri\n";
}

namespace vz::ui::test {

namespace {

// One Xvfb per test process, started only when there is no display, ended with the process.
struct XServer {
  pid_t pid = -1;
  std::string error;
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) {
      error = "pipe failed";
      return false;
    }
    pid = fork();
    if (pid < 0) {
      error = "fork failed";
      return false;
    }
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test
      close(fds[0]);
      int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Xvfb writes the display number once it accepts connections.
    for (int waited = 0; waited < 15000;) {
      int r = poll(&p, 1, 250);
      waited += 250;
      if (r > 0) {
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
        if (number.find('\n') != std::string::npos) break;
      }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        error = "Xvfb is not installed";
      } else {
        error = "Xvfb did not start";
      }
      Stop();
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~XServer() { Stop(); }
};

XServer& Server() {
  static XServer s;
  return s;
}

}  // namespace

int Pixels::CountDiffering(int x0, int y0, int x1, int y1, const uint8_t bg[3], int tol) const {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
      const uint8_t* p = at(x, y);
      if (std::abs(p[0] - bg[0]) > tol || std::abs(p[1] - bg[1]) > tol || std::abs(p[2] - bg[2]) > tol) ++n;
    }
  return n;
}

GLTestContext::GLTestContext(bool es) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);  // the same rasteriser everywhere
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && Server().pid < 0) {
    if (!Server().Start()) {
      reason_ = Server().error;
      return;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* win = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!win) {
    reason_ = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    reason_ = std::string(es ? "GL ES 3.0 context: " : "GL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  window_ = win;
  context_ = ctx;
  ok_ = true;
}

GLTestContext::~GLTestContext() {
  if (!ok_) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // SDL's video stays up until the process ends: quitting it unloads the GL driver, and the leak
  // checker could then no longer tell the driver's own allocations from ours.
}

void GLTestContext::BindTarget(int w, int h) {
  if (!ok_) return;
  if (w != w_ || h != h_ || !fbo_) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    w_ = w;
    h_ = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w, h);
}

std::vector<uint8_t> GLTestContext::ReadPixels() const {
  std::vector<uint8_t> px(size_t(w_) * h_ * 4), flipped(px.size());
  if (!ok_ || !fbo_) return flipped;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const size_t row = size_t(w_) * 4;
  for (int y = 0; y < h_; ++y) std::memcpy(&flipped[size_t(y) * row], &px[size_t(h_ - 1 - y) * row], row);
  return flipped;
}

}  // namespace vz::ui::test
