// hero_shots: plays mission 0 in a window with the hero bot and saves pictures of the fight, to look at.
//
//   hero_shots [OUT_PREFIX] [--size WxH] [--at SECONDS ...]
// Pictures OUT_PREFIX-1.png ... are taken the given seconds after the briefing is confirmed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "game/bot/HeroBotC.h"
#include "game/missions/QuestManager.h"
#include "tests/engine/render/XvfbDisplay.h"

// Runs the main scene in a real window at a fixed 60 steps a second, lets the hero bot play, and
// saves a picture as each requested time is reached. Times count from the first frame in which the
// mission is seen playing. The exit code is 2 when no display, window or renderer can be had, 1
// when a picture is missing, and 0 otherwise.
int main(int argc, char** argv) {
  std::string prefix = "hero";
  int width = 1280, height = 720;
  std::vector<float> at;
  for (int i = 1; i < argc; ++i) {
    // Each option takes exactly one following argument, so several times need several --at. A size
    // of just 800 sets the width and leaves the height at 720.
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (!std::strcmp(argv[i], "--at") && i + 1 < argc) at.push_back(float(std::atof(argv[++i])));
    else prefix = argv[i];
  }
  if (at.empty()) at = {2.0f, 4.0f, 6.0f, 9.0f};
  std::string why;
  if (!vz::testing::EnsureDisplay(&why)) {
    std::fprintf(stderr, "hero_shots: %s\n", why.c_str());
    return 2;
  }
  vz::gfx::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  wo.title = "hero shots";
  auto window = vz::gfx::Window::Create(wo, &why);
  // A failed window also leaves the renderer null, so the one check below covers both, with the
  // reason in why.
  auto renderer = window ? vz::gfx::Renderer::Create(vz::gfx::Backend::OpenGL, &why) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "hero_shots: %s\n", why.c_str());
    return 2;
  }
  vz::Resources::SetSearchPaths(vz::content::DefaultSearchPaths());
  vz::PrefStore::OpenInMemory();
  vz::platform::SetScreenSize(window->PixelWidth(), window->PixelHeight());
  int code = 0;
  {
    // The inner block ends the world while the window and renderer still exist, and before the
    // preferences are closed.
    vz::World world;
    vz::app::InstallEngine(world, renderer.get());
    if (auto* ui = vz::ui::UISystem::Current()) ui->EnableGL();
    vz::app::ConnectAutomation(1.0f / 60.0f);
    world.LoadSceneNow("MainScene");
    auto* qm = vz::FindObjectOfType<QuestManager>();
    if (vz::GameObject* bot = world.FindAny("HeroBot")) bot->GetComponent<HeroBotC>()->Begin();
    float playingSince = -1;
    size_t next = 0;
    // At most 5400 frames, 90 s of game time including the wait for the mission to start; the loop
    // ends sooner once every time is served.
    for (int frame = 0; frame < 60 * 90 && next < at.size(); ++frame) {
      window->PollEvents();
      vz::Input::BeginFrame(1.0f / 60.0f);
      world.Tick(1.0f / 60.0f);
      window->SwapBuffers();
      if (playingSince < 0 && qm && qm->state == MissionState::Playing) playingSince = vz::Time::unscaledTime;
      // One picture a frame at most, in the order given: for 6 then 2, the second is taken on the
      // frame after the first.
      if (playingSince >= 0 && vz::Time::unscaledTime - playingSince >= at[next]) {
        std::string path = prefix + "-" + std::to_string(next + 1) + ".png";
        std::string err;
        if (!vz::gfx::RenderSystem::Current()->SaveScreenshot(path, &err)) {
          std::fprintf(stderr, "hero_shots: %s: %s\n", path.c_str(), err.c_str());
          code = 1;
        } else {
          std::printf("%s\n", path.c_str());
        }
        // Moves on even when saving failed, so a failure is reported once and later pictures keep
        // their numbers.
        ++next;
      }
    }
    if (next < at.size()) {
      std::fprintf(stderr, "hero_shots: the mission did not get under way\n");
      code = 1;
    }
    vz::app::DisconnectAutomation();
  }
  vz::PrefStore::Close();
  return code;
}
