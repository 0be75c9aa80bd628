// SDL2 opened on first use: the window and the game controllers need it, a headless run never does, and
// it brings fifty libraries (X11, Wayland, PulseAudio and their codecs: 2.5 ms of every start).
// Every SDL function the game calls has a stand-in here; one without a stand-in links SDL2 again,
// which the headless start's library check (tests/scripts/startup) reports.
#include <SDL.h>

#include <string>

#include "engine/platform/libs/OnDemand.h"

namespace {

vz::platform::SharedLibrary& Sdl() {
  static vz::platform::SharedLibrary lib("libSDL2-2.0.so.0");
  return lib;
}

}  // namespace

// What may come before anything SDL made opens the library.
VZ_ONDEMAND(Sdl(), true, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
VZ_ONDEMAND(Sdl(), true, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)

// The rest needs something SDL made first: without the library open it answers as SDL does for "none".
VZ_ONDEMAND(Sdl(), false, Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
VZ_ONDEMAND(Sdl(), false, void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
VZ_ONDEMAND(Sdl(), false, void, SDL_Quit, (void), (), void())
VZ_ONDEMAND(Sdl(), false, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
VZ_ONDEMAND(Sdl(), false, int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
VZ_ONDEMAND(Sdl(), false, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
VZ_ONDEMAND(Sdl(), false, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
VZ_ONDEMAND(Sdl(), false, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
VZ_ONDEMAND(Sdl(), false, void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
VZ_ONDEMAND(Sdl(), false, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
VZ_ONDEMAND(Sdl(), false, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags), nullptr)
VZ_ONDEMAND(Sdl(), false, void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
VZ_ONDEMAND(Sdl(), false, Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
VZ_ONDEMAND(Sdl(), false, SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)
VZ_ONDEMAND(Sdl(), false, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
VZ_ONDEMAND(Sdl(), false, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
VZ_ONDEMAND(Sdl(), false, void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title), void())
VZ_ONDEMAND(Sdl(), false, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
VZ_ONDEMAND(Sdl(), false, int, SDL_PollEvent, (SDL_Event * event), (event), 0)
VZ_ONDEMAND(Sdl(), false, SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)
VZ_ONDEMAND(Sdl(), false, void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller), void())
VZ_ONDEMAND(Sdl(), false, const char*, SDL_GameControllerName, (SDL_GameController * gamecontroller), (gamecontroller), nullptr)
VZ_ONDEMAND(Sdl(), false, SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * gamecontroller), (gamecontroller),
            nullptr)
VZ_ONDEMAND(Sdl(), false, SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)

// SDL's error, or why SDL could not be opened: "no display for a window (libSDL2-2.0.so.0: cannot open...)".
extern "C" const char* SDL_GetError(void) {
  using Fn = const char* (*)(void);
  static std::atomic<Fn> slot{nullptr};
  Fn f = slot.load(std::memory_order_acquire);
  if (!f) {
    f = reinterpret_cast<Fn>(vz::platform::ondemand::Resolve(Sdl(), "SDL_GetError", false));
    if (f) slot.store(f, std::memory_order_release);
  }
  if (f) return f();
  static thread_local std::string why;
  why = Sdl().Error();
  return why.c_str();
}
