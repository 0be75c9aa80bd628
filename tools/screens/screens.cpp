// Plays an automation script in a real window so its `screenshot` lines capture what a player sees.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tools/screens/mission_screens SCRIPT [WIDTH HEIGHT]
//
// The headless runner has no GL; this drives the same runner against the window's renderer, at the
// runner's fixed frame time, with a fresh preference store in memory.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Engine.h"
#include "app/Runner.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mission_screens SCRIPT [WIDTH HEIGHT]\n");
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "mission_screens: cannot read %s\n", argv[1]);
    return 2;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
  if (std::string s = vz::Resources::FindFile("settings.json"); !s.empty()) vz::platform::Settings::LoadContent(s);
  vz::gfx::WindowOptions wo;
  if (argc >= 4) {
    wo.width = std::atoi(argv[2]);
    wo.height = std::atoi(argv[3]);
  }
  wo.vsync = false;
  std::string why;
  auto window = vz::gfx::Window::Create(wo, &why);
  if (!window) {
    std::fprintf(stderr, "mission_screens: no window (%s)\n", why.c_str());
    return 1;
  }
  auto renderer = vz::gfx::Renderer::Create(vz::gfx::Backend::OpenGL, &why);
  if (!renderer) {
    std::fprintf(stderr, "mission_screens: no renderer (%s)\n", why.c_str());
    return 1;
  }
  vz::PrefStore::OpenInMemory();
  vz::platform::SetScreenSize(window->PixelWidth(), window->PixelHeight());
  int code = 0;
  {
    vz::World world;
    vz::app::InstallEngine(world, renderer.get());
    if (auto* ui = vz::ui::UISystem::Current()) ui->EnableGL();
    vz::app::ConnectAutomation(1.0f / 60.0f);
    // Parsed once the services' commands ("ad fill never") are known.
    vz::runner::Script script;
    std::vector<std::string> errors;
    if (!vz::runner::ParseScript(ss.str(), argv[1], script, errors)) {
      for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      code = 2;
    } else {
      vz::runner::Runner run(world);  // after the engine: it takes over the scene builder
      code = run.Run(script);
      if (code) std::fprintf(stderr, "FAILED %s\n", run.failure().c_str());
    }
    vz::app::DisconnectAutomation();
  }
  vz::PrefStore::Close();
  return code;
}
