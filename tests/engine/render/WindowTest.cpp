// The game window: failing cleanly without a display, its events and lifecycle reports, and that the
// renderer's shaders also build as GLSL ES 3.00.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "XvfbDisplay.h"
#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Window.h"

using namespace vz;
using namespace vz::gfx;

namespace {

// Runs first in the process, before any display is started.
TEST(RenderWindow, NoDisplayFailsWithAReason) {
  logsink::SetStderr(false);
  // Both values are copied into strings because a pointer from getenv may not survive the
  // environment changes below. An unset variable becomes an empty string, which the restore at the
  // end skips.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string why;
  // With x11 forced and DISPLAY gone, SDL has no server to connect to, so creation has to fail.
  auto w = Window::Create(WindowOptions{}, &why);
  EXPECT_FALSE(w);
  EXPECT_NE(why.find("display"), std::string::npos) << why;
  ::unsetenv("SDL_VIDEODRIVER");
  // Later tests need this back: without Xvfb installed, EnsureDisplay falls back to the existing
  // DISPLAY.
  if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
  if (!savedWayland.empty()) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

// Gives null when there is no display or the window cannot be created, and callers turn that into
// a skip. Vsync is switched off whatever the caller's options say.
std::unique_ptr<Window> Open(std::string& why, WindowOptions o = {}) {
  logsink::SetStderr(false);
  if (!vz::testing::EnsureDisplay(&why)) return nullptr;
  o.vsync = false;
  return Window::Create(o, &why);
}

SDL_Event WindowEventOf(Uint8 kind, Uint32 id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  e.window.windowID = id;
  return e;
}

TEST(RenderWindow, OpensLandscapeWithAGlContextAndReportsEvents) {
  std::string why;
  auto w = Open(why);
  if (!w) GTEST_SKIP() << why;
  EXPECT_EQ(w->PixelWidth(), 1280);
  EXPECT_EQ(w->PixelHeight(), 720);
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  // These polls run before the callback is set, so startup events cannot end up in the recorded
  // list.
  for (int i = 0; i < 5; ++i) w->PollEvents();  // whatever the X server sent at mapping time
  std::vector<WindowEvent> seen;
  w->SetLifecycleCallback([&](WindowEvent e) { seen.push_back(e); });
  // The id comes from the window whose GL context is current, so this relies on Create leaving its
  // context current on this thread.
  Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());

  // Brings the window to a known focused state first. Clearing the list afterwards drops the
  // report, if there was one, so the next focus loss is a real change either way.
  SDL_Event e = WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED, id);
  SDL_PushEvent(&e);
  w->PollEvents();
  seen.clear();
  e = WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST, id);
  SDL_PushEvent(&e);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F5;
  SDL_PushEvent(&key);
  int keys = 0;
  w->PollEvents([&](const SDL_Event& ev) { keys += ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F5; });
  EXPECT_EQ(keys, 1);  // input reaches the app
  EXPECT_FALSE(w->Focused());
  e = WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST, id);  // a repeat is not a new report
  SDL_PushEvent(&e);
  e = WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED, id);
  SDL_PushEvent(&e);
  // The two background events, "will enter" and "did enter", must add up to a single
  // EnteredBackground in the list.
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&bg);
  bg.type = SDL_APP_DIDENTERBACKGROUND;
  SDL_PushEvent(&bg);
  w->PollEvents();
  EXPECT_TRUE(w->InBackground());
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&bg);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  w->PollEvents();
  // Covers all polls since the list was cleared, in the order the events were pushed; the second
  // focus loss leaves no entry.
  std::vector<WindowEvent> expected = {WindowEvent::FocusLost, WindowEvent::FocusGained, WindowEvent::EnteredBackground,
                                       WindowEvent::EnteredForeground, WindowEvent::CloseRequested};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(w->Focused());
  EXPECT_FALSE(w->InBackground());
  EXPECT_TRUE(w->CloseRequested());
  w->ClearCloseRequest();
  EXPECT_FALSE(w->CloseRequested());
}

TEST(RenderWindow, FullscreenTogglesBackAndForth) {
  std::string why;
  WindowOptions o;
  o.width = 640;
  o.height = 360;
  auto w = Open(why, o);
  if (!w) GTEST_SKIP() << why;
  EXPECT_FALSE(w->IsFullscreen());
  w->ToggleFullscreen();
  EXPECT_TRUE(w->IsFullscreen());
  w->ToggleFullscreen();
  EXPECT_FALSE(w->IsFullscreen());
  w->PollEvents();
  EXPECT_GT(w->PixelWidth(), 0);
}

TEST(RenderWindow, ShadersBuildAsGlslEs300) {
  std::string why;
  if (!vz::testing::EnsureDisplay(&why)) GTEST_SKIP() << why;
  // SDL counts these inits, so the skip below and the normal end each give theirs back.
  // XvfbDisplay's destructor stops the server early only when video is down.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* win = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(win) << SDL_GetError();
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no GLES 3.0 context here: " << SDL_GetError();
  }
  std::string log;
  EXPECT_TRUE(CompileAllShaders(true, &log)) << log;
  // The context really is ES, so the check above means something.
  EXPECT_NE(std::string((const char*)glGetString(GL_VERSION)).find("OpenGL ES"), std::string::npos);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
