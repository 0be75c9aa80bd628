// The vadazu program: command line, start-up shared by every mode, the headless script run, the window run.
#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Engine.h"
#include "app/GameSettings.h"
#include "app/Runner.h"
#include "app/StartClock.h"
#include "engine/content/Automation.h"
#if VZ_HAVE_AUDIO
#include "engine/audio/AudioDevice.h"
#endif
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/prefs/PrefStore.h"
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/gl/ProgramCache.h"
#include "engine/render/Window.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/UI.h"
#if VZ_HAVE_CLIENTS
#include "engine/clients/Clients.h"
#endif
#if VZ_HAVE_FRONTEND
#include "game/frontend/FullScreenOption.h"
#endif
#endif

namespace vz::app {
namespace {

// Reads the value of the option at argv[i] in either form, "--seed=7" or "--seed 7". The second
// form moves i onto the value, so the caller's loop steps past both words. Call it only once
// Matches has accepted the argument for the same name.
bool TakeValue(int argc, const char* const* argv, int& i, const std::string& name, std::string& value, std::string& error) {
  std::string a = argv[i];
  // Only the first '=' ends the name, so "--set=a=b" gives the value "a=b". "--log=" gives an
  // empty value and still succeeds; options that need content check for that themselves.
  if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= argc) {
    error = name + " needs a value";
    return false;
  }
  value = argv[++i];
  return true;
}

// True for the bare name or the name followed by '='. Comparing the '=' too keeps a longer option
// from matching a shorter one: "--settings" is not "--set".
bool Matches(const std::string& arg, const std::string& name) {
  return arg == name || (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0);
}

// A temporary folder removed when the run ends: a script never touches the player's saved progress.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp replaces the six X's inside this string, so it has to be a writable local. When it
    // fails, path stays empty and RunScript keeps its preferences in memory instead.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vadazu-run-XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) path = p;
  }
  ~TempDir() {
    // The error code form of remove_all reports a failed delete without throwing, which a
    // destructor must not do.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

void StartUp(const Options& o, bool userSettings) {
  logsink::ClearCapture();
  if (!o.log.empty()) logsink::SetFile(o.log);
  Resources::SetSearchPaths(content::DefaultSearchPaths());
  if (std::string s = Resources::FindFile("settings.json"); !s.empty()) platform::Settings::LoadContent(s);
  // Scripts run the same on every machine: the player's own settings file is left out.
  if (userSettings) platform::Settings::LoadUser();
  for (const auto& kv : o.sets) platform::Settings::ApplyOverride(kv);
  if (!o.telemetry.empty()) platform::Settings::Set("telemetry.file", o.telemetry);
  startclock::Mark("settings");
}

// The ad pages and banners draw over the interface in their own pass, with the window's context.
void EnableAdOverlayGL() {
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT && VZ_HAVE_CLIENTS
  clients::EnableOverlayGL();
#endif
}

// "WxH" with both sides whole numbers in [320, 7680]; false otherwise.
bool ParseWindowSize(const std::string& v, int& w, int& h) {
  size_t x = v.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= v.size()) return false;
  auto side = [](const std::string& s, int& out) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return out >= 320 && out <= 7680;
  };
  return side(v.substr(0, x), w) && side(v.substr(x + 1), h);
}

#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
// The driver's binaries of the programs, beside the build's atlases: a start links only programs it has
// not linked before. Set before the renderer builds its programs.
void UseProgramCache() { gl::programcache::SetFile(ui::atlascache::Locate("programs.vzcache")); }

// Writes what was linked since (after the first frame, and at the end for programs built later).
void SaveProgramCache(bool report) {
  std::string why;
  if (!gl::programcache::Save(&why)) LogOnce("gl.programcache.write", "Renderer: the program binaries file: ", why);
  const auto& st = gl::programcache::GetStats();
  if (report)
    Log("Renderer: program binaries file ", st.file.empty() ? "not read" : st.file, "; ", st.hits, " programs from it, ",
        st.misses, " linked", st.refused ? Str(", ", st.refused, " refused by the driver") : std::string());
}

// What a windowed start does on a second thread while the window opens (52 ms of mostly waiting on the
// display and the GL driver): the interface's atlas files read, the sound device opened (OpenAL's
// library, the sound server's connection). Joined before the engine starts.
class WindowPrefetch {
 public:
  WindowPrefetch()
      : thread_([] {
          ui::atlascache::PrepareShared();
#if VZ_HAVE_AUDIO
          audio::AudioDevice::Shared();
#endif
        }) {
  }
  ~WindowPrefetch() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The window's size: --window, else the remembered setting "window.size", else the default.
gfx::WindowOptions WindowFor(const Options& o) {
  gfx::WindowOptions w;
  int width = o.windowWidth, height = o.windowHeight;
  if (width <= 0) {
    std::string stored = platform::Settings::Get("window.size");
    if (!stored.empty() && !ParseWindowSize(stored, width, height)) {
      LogWarning("Settings: window.size \"", stored.substr(0, 20), "\" is not WxH; the window opens at ", w.width, "x", w.height);
      width = 0;
    }
  }
  if (width > 0) {
    w.width = width;
    w.height = height;
  }
  if (o.gles) w.gles = true;
  return w;
}
#endif

bool HasDisplay() {
  // A variable that exists but is empty counts as not set.
  auto set = [](const char* v) { return v && *v; };
  return set(std::getenv("DISPLAY")) || set(std::getenv("WAYLAND_DISPLAY")) || set(std::getenv("SDL_VIDEODRIVER"));
}

int RunScript(const Options& o) {
  StartUp(o, false);
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
  // Without --headless a script plays in the window, at the same fixed frame time, so its
  // screenshots show what a player sees.
  std::unique_ptr<gfx::Window> window;
  std::unique_ptr<gfx::Renderer> renderer;
  std::optional<WindowPrefetch> prefetch;
  if (!o.headless && HasDisplay()) {
    prefetch.emplace();
    std::string why;
    window = gfx::Window::Create(WindowFor(o), &why);
    startclock::Mark("window");
    UseProgramCache();
    if (window) renderer = gfx::Renderer::Create(gfx::Backend::OpenGL, &why);
    startclock::Mark("renderer");
    if (!renderer) {
      window.reset();
      std::fprintf(stderr, "vadazu: no window (%s); running the script headless\n", why.c_str());
    }
  }
  const bool windowed = renderer != nullptr;
#else
  const bool windowed = false;
#endif
  platform::SetHeadless(!windowed);
#if VZ_HAVE_AUDIO
  // Nobody hears a headless run: the sounds still load and play by the clock, without an output device
  // (opening one took milliseconds of the start, and a headless run on a desk played out loud).
  if (!windowed) {
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
    // A window that did not open: the device the second thread opened is closed again.
    if (prefetch) prefetch->Join();
#endif
    audio::AudioDevice::ConfigureShared({.silent = true});
  }
#endif
  // Headless, the interface is laid out for the size the script asked for.
  if (!windowed && o.windowWidth > 0) platform::SetScreenSize(o.windowWidth, o.windowHeight);
  std::ifstream f(o.script, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "vadazu: cannot read the script %s\n", o.script.c_str());
    return 2;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  runner::Script script;
  std::vector<std::string> errors;
  // Modules add their own commands (ads, events); they must be known before the script is checked.
  ConnectAutomation(o.dt);
  if (!runner::ParseScript(ss.str(), o.script, script, errors)) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "vadazu: %zu malformed line%s in %s; nothing was run\n", errors.size(), errors.size() == 1 ? "" : "s",
                 o.script.c_str());
    return 2;
  }
  TempDir temp;
  if (!o.prefs.empty()) {
    PrefStore::Open(o.prefs);
  } else if (!temp.path.empty()) {
    PrefStore::OpenScratch((temp.path / "prefs.db").string());
  } else {
    PrefStore::OpenInMemory();
  }
  startclock::Mark("script and store");
  int code = 0;
  int checks = 0, frames = 0;
  std::string failure;
  {
    World world(WorldOptions{o.seed});
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
    if (prefetch) prefetch->Join();
    InstallEngine(world, renderer.get());
    startclock::Mark("engine");
    if (windowed) {
      platform::SetScreenSize(window->PixelWidth(), window->PixelHeight());
      if (auto* ui = ui::UISystem::Current(); ui && !ui->EnableGL())
        LogError("The interface could not start drawing with OpenGL");
      startclock::Mark("interface GL");
      EnableAdOverlayGL();
    }
    ConnectAutomation(o.dt);
    if (windowed) {
      automation::Hooks().afterFrame = [&window, saved = false]() mutable {
        window->PollEvents([](const SDL_Event& ev) { FeedSdlEvent(ev); });
        window->SwapBuffers();
        if (!saved) {
          startclock::FrameDone();
          SaveProgramCache(true);
          saved = true;
        }
      };
    }
#else
    InstallEngine(world, nullptr);
    ConnectAutomation(o.dt);
    startclock::Mark("engine");
#endif
    // Scenes the game itself opens fall back as they do for a player, so a script sees what one sees.
    world.SetSceneFallback(true);
    runner::Runner run(world, runner::RunnerOptions{o.dt});
    platform::SetAppTimeSource([] { return double(Time::unscaledTime); });
    if (!o.scene.empty()) {
      runner::Command c;
      c.text = "--scene " + o.scene;
      c.words = {{"scene", false}, {o.scene, false}};
      std::string err = run.Execute(c);
      if (!err.empty()) {
        failure = o.script + ": --scene " + o.scene + "\n  " + err;
        code = 1;
      }
    }
    if (code == 0) {
      code = run.Run(script);
      failure = run.failure();
    }
    checks = run.checksPassed();
    frames = run.framesRun();
    platform::SetAppTimeSource({});
    DisconnectAutomation();
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
    if (windowed) SaveProgramCache(false);
#endif
  }
  PrefStore::Close();
  if (code != 0) {
    LogError("Script failed: ", failure);
    std::fprintf(stderr, "FAILED %s\n", failure.c_str());
  } else {
    std::printf("%s: %d check%s passed in %d frames (%.2f s)\n", o.script.c_str(), checks, checks == 1 ? "" : "s", frames,
                double(frames) * o.dt);
  }
  logsink::SetFile("");
  return code;
}

// The demo: the hero bot plays a new player's tutorial and first mission headless and tells what happens
// (the script content/demo/hero.vzs, run as any script is: a fresh store unless --prefs names one).
int RunDemo(const Options& o) {
  Resources::SetSearchPaths(content::DefaultSearchPaths());
  Options d = o;
  // --mission N plays demo/missionN.vzs, --all demo/all.vzs: scripts like the first visit's.
  std::string name = o.demoAll            ? "demo/all.vzs"
                     : o.demoMission >= 0 ? "demo/mission" + std::to_string(o.demoMission) + ".vzs"
                                          : "demo/hero.vzs";
  d.script = Resources::FindFile(name);
  if (d.script.empty()) {
    std::fprintf(stderr, "vadazu: the demo script %s is not in the content folders%s\n", name.c_str(),
                 o.demoMission >= 0 ? " (the bot cannot play that mission)" : "");
    return 1;
  }
  d.headless = true;
  return RunScript(d);
}

int RunWindow(const Options& o) {
  if (o.demo) return RunDemo(o);
#if VZ_HAVE_RENDER && VZ_HAVE_UI && VZ_HAVE_INPUT
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "vadazu: no display to open a window on: playing the demo instead. Play a script headless: "
                 "vadazu --headless --script FILE\n");
    return RunDemo(o);
  }
  StartUp(o, true);
  // A size asked for on the command line is the player's choice: the next start opens at it too.
  if (o.windowWidth > 0)
    platform::Settings::Remember("window.size", std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight));
  std::string why;
  WindowPrefetch prefetch;
  auto window = gfx::Window::Create(WindowFor(o), &why);
  startclock::Mark("window");
  UseProgramCache();
  if (!window) {
    std::fprintf(stderr, "vadazu: no window (%s). Without a display, play a script headless: vadazu --headless --script FILE\n",
                 why.c_str());
    return 1;
  }
  auto renderer = gfx::Renderer::Create(gfx::Backend::OpenGL, &why);
  startclock::Mark("renderer");
  if (!renderer) {
    std::fprintf(stderr,
                 "vadazu: no OpenGL 3.3 / GLES 3.0 renderer (%s). Play a script headless: vadazu --headless --script FILE\n",
                 why.c_str());
    return 1;
  }
  std::string prefs = o.prefs.empty() ? PrefStore::DefaultPath() : o.prefs;
  if (prefs.empty()) PrefStore::OpenInMemory();
  else PrefStore::Open(prefs);
  startclock::Mark("store");
  platform::SetScreenSize(window->PixelWidth(), window->PixelHeight());
  window->SetLifecycleCallback([&window](gfx::WindowEvent e) {
    switch (e) {
      case gfx::WindowEvent::FocusLost:
      case gfx::WindowEvent::EnteredBackground:
        platform::NotifyPause(true);
        break;
      case gfx::WindowEvent::FocusGained:
      case gfx::WindowEvent::EnteredForeground:
        platform::NotifyPause(false);
        break;
      case gfx::WindowEvent::Resized:
        platform::SetScreenSize(window->PixelWidth(), window->PixelHeight());
        break;
      case gfx::WindowEvent::CloseRequested:
        platform::Quit();
        break;
    }
  });
  prefetch.Join();
  {
    World world(WorldOptions{o.seed});
    InstallEngine(world, renderer.get());
    startclock::Mark("engine");
    if (auto* ui = ui::UISystem::Current(); ui && !ui->EnableGL()) LogError("The interface could not start drawing with OpenGL");
    startclock::Mark("interface GL");
    EnableAdOverlayGL();
    ConnectAutomation(1.0f / 60.0f);
    world.SetSceneFallback(true);
#if VZ_HAVE_FRONTEND
    // F5 belongs to the scenes' full-screen option; the window is what it switches.
    FullScreenOption::Screen().isFullScreen = [&window] { return window->IsFullscreen(); };
    FullScreenOption::Screen().setResolution = [&window](int, int, bool full) {
      if (full != window->IsFullscreen()) window->ToggleFullscreen();
    };
#endif
    std::string first = o.scene.empty() ? world.sceneList().front() : world.CanonicalSceneName(o.scene);
    // A fixture scene outside the list (the Showcase) still opens by its file name.
    if (first.empty()) first = o.scene;
    if (!world.LoadSceneNow(first) && world.activeSceneName() == first) {
      LogError("Scene '", o.scene, "' could not be opened; opening ", world.sceneList().front());
      world.LoadSceneNow(world.sceneList().front());
    }
    startclock::Mark("scene");
    auto last = std::chrono::steady_clock::now();
    bool firstFrameDone = false;
    while (!platform::QuitRequested()) {
      window->PollEvents([](const SDL_Event& ev) { FeedSdlEvent(ev); });
      if (platform::QuitRequested()) break;
      auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A stall (a breakpoint, a dragged window) is one long frame, not a burst of catching up.
      dt = std::min(std::max(dt, 0.0f), 0.25f);
      Input::BeginFrame(dt);
      world.Tick(dt);
#if VZ_HAVE_FRONTEND
      const bool f5ToScene = FullScreenOption::InScene();
#else
      const bool f5ToScene = false;
#endif
      if (!f5ToScene && Input::GetKeyDown(KeyCode::F5)) window->ToggleFullscreen();
      window->SwapBuffers();
      if (!firstFrameDone) {
        startclock::FrameDone();
        SaveProgramCache(true);
        firstFrameDone = true;
      }
    }
    SaveProgramCache(false);
    DisconnectAutomation();
#if VZ_HAVE_FRONTEND
    FullScreenOption::ResetScreen();
#endif
  }
  CloseSdlControllers();
  PrefStore::Close();
  logsink::SetFile("");
  return 0;
#else
  (void)o;
  std::printf("This build has no window yet. Play a script without one: vadazu --headless --script FILE\n");
  return 0;
#endif
}

}  // namespace

const char* Usage() {
  return "usage: vadazu [--scene NAME] [--headless] [--script FILE] [--prefs PATH] [--seed N] [--dt SECONDS]\n"
         "              [--log FILE] [--set key=value] [--demo [--mission N | --all]] [--telemetry FILE] [--window WxH]\n"
         "              [--gles] [--time-start]";
}

bool ParseCommandLine(int argc, const char* const* argv, Options& o, std::string& error) {
  o = Options{};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--time-start") o.timeStart = true;
    else if (a == "--demo") o.demo = true;
    else if (a == "--all") o.demo = o.demoAll = true;
    else if (a == "--gles") o.gles = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (Matches(a, "--scene")) {
      if (!TakeValue(argc, argv, i, "--scene", o.scene, error)) return false;
    } else if (Matches(a, "--script")) {
      if (!TakeValue(argc, argv, i, "--script", o.script, error)) return false;
    } else if (Matches(a, "--prefs")) {
      if (!TakeValue(argc, argv, i, "--prefs", o.prefs, error)) return false;
    } else if (Matches(a, "--log")) {
      if (!TakeValue(argc, argv, i, "--log", o.log, error)) return false;
    } else if (Matches(a, "--telemetry")) {
      if (!TakeValue(argc, argv, i, "--telemetry", o.telemetry, error)) return false;
    } else if (Matches(a, "--set")) {
      if (!TakeValue(argc, argv, i, "--set", v, error)) return false;
      if (v.find('=') == std::string::npos || v[0] == '=') {
        error = "--set takes key=value, got \"" + v + "\"";
        return false;
      }
      o.sets.push_back(v);
    } else if (Matches(a, "--window")) {
      if (!TakeValue(argc, argv, i, "--window", v, error)) return false;
      if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window takes WIDTHxHEIGHT in pixels, each from 320 to 7680, got \"" + v.substr(0, 20) + "\"";
        o.windowWidth = o.windowHeight = 0;
        return false;
      }
    } else if (Matches(a, "--seed")) {
      if (!TakeValue(argc, argv, i, "--seed", v, error)) return false;
      char* end = nullptr;
      unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || *end) {
        error = "--seed takes a whole number, got \"" + v + "\"";
        return false;
      }
      o.seed = s;
    } else if (Matches(a, "--mission")) {
      if (!TakeValue(argc, argv, i, "--mission", v, error)) return false;
      char* end = nullptr;
      long m = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || m < 0 || m > 99) {
        error = "--mission takes a mission number from 0, got \"" + v + "\"";
        return false;
      }
      o.demo = true;
      o.demoMission = int(m);
    } else if (Matches(a, "--dt")) {
      if (!TakeValue(argc, argv, i, "--dt", v, error)) return false;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !(d > 0) || d > 1) {
        error = "--dt takes seconds per frame above 0 and at most 1, got \"" + v + "\"";
        return false;
      }
      o.dt = float(d);
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  if (o.headless && o.script.empty() && !o.help) {
    error = "--headless runs a script: give --script FILE";
    return false;
  }
  return true;
}

int Main(int argc, const char* const* argv) {
  startclock::Begin();
  ApplyGameSettings();
  Options o;
  std::string error;
  if (!ParseCommandLine(argc, argv, o, error)) {
    std::fprintf(stderr, "vadazu: %s\n%s\n", error.c_str(), Usage());
    return 2;
  }
  if (o.help) {
    std::printf("%s\n", Usage());
    return 0;
  }
  startclock::SetPrint(o.timeStart);
  // A script runs at its fixed frame time: headless, or in the window when one can open.
  if (!o.script.empty()) return RunScript(o);
  return RunWindow(o);
}

}  // namespace vz::app
