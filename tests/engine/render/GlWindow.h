// One GL window and renderer for a test process, or why there is none (no display, no GL context).
#pragma once
#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace vz::testing {

struct GlWindow {
  std::unique_ptr<gfx::Window> window;
  std::unique_ptr<gfx::Renderer> renderer;
  std::string skip;  // set when there is none: the tests skip with it

  // Made at the first call, at that size; every later call gets the same one.
  static GlWindow& Get(int width, int height) {
    static GlWindow gl = [&] {
      GlWindow g;
      logsink::SetStderr(false);
      std::string why;
      if (!EnsureDisplay(&why)) {
        g.skip = why;
        return g;
      }
      gfx::WindowOptions o;
      o.width = width;
      o.height = height;
      o.vsync = false;
      o.resizable = false;
      g.window = gfx::Window::Create(o, &why);
      if (!g.window) {
        g.skip = "no GL window: " + why;
        return g;
      }
      g.renderer = gfx::Renderer::Create(gfx::Backend::OpenGL, &why);
      if (!g.renderer) g.skip = why;
      return g;
    }();
    return gl;
  }
};

}  // namespace vz::testing
