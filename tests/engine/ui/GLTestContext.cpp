// Test GL context: the process's own Xvfb, a hidden SDL window, an offscreen target.
#include "tests/engine/ui/GLTestContext.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/gl/GL.h"
#include "tests/engine/render/XvfbDisplay.h"

namespace vz::ui::test {

// Counts pixels in the half-open range x0 to x1, y0 to y1, where a colour channel differs from bg
// by more than tol. Alpha is ignored. The range is cut to the image, so negative or oversized
// bounds are allowed and an empty range gives 0.
int Pixels::CountDiffering(int x0, int y0, int x1, int y1, const uint8_t bg[3], int tol) const {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
      const uint8_t* p = at(x, y);
      if (std::abs(p[0] - bg[0]) > tol || std::abs(p[1] - bg[1]) > tol || std::abs(p[2] - bg[2]) > tol) ++n;
    }
  return n;
}

// Each step that fails stores a reason, undoes the steps before it and returns with ok_ unset, so
// callers can skip the test and say why.
GLTestContext::GLTestContext(bool es) {
  // A private server per test process (and the same software rasteriser everywhere).
  if (!vz::testing::EnsureDisplay(&reason_)) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  // The window stays hidden and small because drawing goes to the offscreen target, whose size
  // doesn't depend on it.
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
  // Stored only after everything has succeeded, so the destructor can rely on ok_ alone.
  window_ = win;
  context_ = ctx;
  ok_ = true;
}

GLTestContext::~GLTestContext() {
  if (!ok_) return;
  // GL objects go first, while their context still exists, then the context, then the window.
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // SDL's video stays up until the process ends: quitting it unloads the GL driver, and the leak
  // checker could then no longer tell the driver's own allocations from ours.
}

void GLTestContext::BindTarget(int w, int h) {
  if (!ok_) return;
  // The target is kept while the size stays the same, so its old contents remain and callers clear
  // it themselves.
  if (w != w_ || h != h_ || !fbo_) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The null pointer reserves storage without filling it.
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

// Returns RGBA rows from the top down. Without a context or a target the result is all zeros.
std::vector<uint8_t> GLTestContext::ReadPixels() const {
  std::vector<uint8_t> px(size_t(w_) * h_ * 4), flipped(px.size());
  if (!ok_ || !fbo_) return flipped;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows are packed with no padding, which matches the row length used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const size_t row = size_t(w_) * 4;
  // GL returns the bottom row first, so rows are copied in reverse: with a height of 240, output
  // row 0 comes from row 239.
  for (int y = 0; y < h_; ++y) std::memcpy(&flipped[size_t(y) * row], &px[size_t(h_ - 1 - y) * row], row);
  return flipped;
}

}  // namespace vz::ui::test
