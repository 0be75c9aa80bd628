// The game window: an SDL2 window with an OpenGL 3.3 core or GLES 3.0 context, its events and its size in pixels.
#pragma once
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace vz::gfx {

struct WindowOptions {
  std::string title = "Vadazu Hero";
  int width = 1280;  // landscape 16:9
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool fullscreen = false;
  bool hidden = false;
#if defined(__ANDROID__)
  bool gles = true;  // phones have GLES only
#else
  bool gles = false;  // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core (--gles)
#endif
};

// What the app turns into pause and resume notifications.
enum class WindowEvent { FocusLost, FocusGained, EnteredBackground, EnteredForeground, Resized, CloseRequested };

class Window {
 public:
  // Null with a one-line reason when there is no display or no GL 3.3 / GLES 3.0 (the app then points
  // at --headless).
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending SDL event to onEvent (input goes there), then reports window changes to the
  // lifecycle callback. Returns the number of events seen.
  int PollEvents(const std::function<void(const SDL_Event&)>& onEvent = {});
  void SetLifecycleCallback(std::function<void(WindowEvent)> callback);

  void SwapBuffers();
  void MakeCurrent();
  void ToggleFullscreen();
  bool IsFullscreen() const;
  void SetTitle(const std::string& title);
  void SetVsync(bool on);

  // The drawable size in pixels (larger than the window size on high-density screens).
  int PixelWidth() const;
  int PixelHeight() const;
  bool Focused() const;
  bool InBackground() const;
  bool CloseRequested() const;
  void ClearCloseRequest();

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz::gfx
