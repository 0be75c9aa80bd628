// The SDL2 window and GL context, and the translation of SDL window events into lifecycle events.
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/gl/GL.h"

namespace vz::gfx {

// Opens an SDL window with a GL context and turns SDL's event stream into a few lifecycle events.
// Create fills the Impl step by step and its destructor undoes whatever was reached, so a failure
// at any step can simply return. PollEvents then keeps the focus, background, close and size
// fields current, and getters such as Focused read those fields without asking SDL. They are
// therefore as fresh as the last PollEvents, which has to run regularly.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::function<void(WindowEvent)> lifecycle;
  bool focused = true, background = false, closeRequested = false;
  int width = 0, height = 0;
  // Set once SDL_InitSubSystem has succeeded, so the destructor gives back only a video subsystem
  // this object took.
  bool ownsVideo = false;

  void Emit(WindowEvent e) {
    if (lifecycle) lifecycle(e);
  }
  void UpdateSize() { SDL_GL_GetDrawableSize(window, &width, &height); }
  // The order matters: the context belongs to the window and both need the video subsystem, so
  // they go in reverse order of creation.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL shuts it down whole, D-Bus connection included.
    if (ownsVideo && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the whole type to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  // Keep the desktop compositor running and do not let SDL grab the mouse on its own.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(Str("no display for a window (", SDL_GetError(), ")"));
  impl->ownsVideo = true;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  // The message is built before impl is destroyed on return, so the cleanup's own SDL calls cannot
  // replace the error being reported.
  if (!impl->window) return fail(Str("cannot open a window (", SDL_GetError(), ")"));
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context)
    return fail(Str(o.gles ? "no OpenGL ES 3.0 context (" : "no OpenGL 3.3 core context (", SDL_GetError(), ")"));
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // An interval of -1 asks for adaptive vsync, where a late frame is shown at once instead of
  // waiting for the next refresh. Not every driver has it, so a refusal falls back to plain vsync.
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  impl->UpdateSize();
  // A shown window counts as focused from the start, so its first focus gain emits nothing; a
  // hidden one starts unfocused and does report it.
  impl->focused = !o.hidden;
  std::unique_ptr<Window> win(new Window(std::move(impl)));
  return win;
}

int Window::PollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
  Impl& m = *impl_;
  SDL_Event e;
  int n = 0;
  while (SDL_PollEvent(&e)) {
    ++n;
    if (onEvent) onEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        m.closeRequested = true;
        m.Emit(WindowEvent::CloseRequested);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        // The "will" and "did" events come as a pair; the flag lets the first one through and
        // swallows the second, so listeners hear of each change once.
        if (!m.background) {
          m.background = true;
          m.Emit(WindowEvent::EnteredBackground);
        }
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        if (m.background) {
          m.background = false;
          m.Emit(WindowEvent::EnteredForeground);
        }
        break;
      case SDL_WINDOWEVENT:
        // Events of other windows stop here, though onEvent has already been handed them.
        if (e.window.windowID != SDL_GetWindowID(m.window)) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m.focused) {
              m.focused = false;
              m.Emit(WindowEvent::FocusLost);
            }
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m.focused) {
              m.focused = true;
              m.Emit(WindowEvent::FocusGained);
            }
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: {
            // SDL can send both size events for one change. Comparing pixel sizes means the second
            // finds nothing new: going from 1280x720 to 1920x1080 emits Resized once.
            int ow = m.width, oh = m.height;
            m.UpdateSize();
            if (ow != m.width || oh != m.height) m.Emit(WindowEvent::Resized);
            break;
          }
          case SDL_WINDOWEVENT_CLOSE:
            // The flag stays set across polls until ClearCloseRequest, so an app may check it at
            // any point in its loop.
            m.closeRequested = true;
            m.Emit(WindowEvent::CloseRequested);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return n;
}

void Window::SetLifecycleCallback(std::function<void(WindowEvent)> callback) { impl_->lifecycle = std::move(callback); }
void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }
void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void Window::ToggleFullscreen() {
  bool full = IsFullscreen();
  if (SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    LogWarning("Window: fullscreen switch failed: ", SDL_GetError());
  // Reads the size again at once, so PixelWidth and PixelHeight need not wait for the next poll.
  impl_->UpdateSize();
}

bool Window::IsFullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
// The swap interval applies to the GL context current on the calling thread, so this window's
// context must be current there.
void Window::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }
int Window::PixelWidth() const { return impl_->width; }
int Window::PixelHeight() const { return impl_->height; }
bool Window::Focused() const { return impl_->focused; }
bool Window::InBackground() const { return impl_->background; }
bool Window::CloseRequested() const { return impl_->closeRequested; }
void Window::ClearCloseRequest() { impl_->closeRequested = false; }

}  // namespace vz::gfx
