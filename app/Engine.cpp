// Wiring the engine's modules into a world, and the automation hooks into the interface, input and renderer.
#include "app/Engine.h"

#include "engine/content/Automation.h"
#include "engine/core/Modules.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#if VZ_HAVE_RENDER
#include "engine/render/RenderSystem.h"
#endif
#if VZ_HAVE_UI
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#endif
#if VZ_HAVE_INPUT
#include "engine/input/Input.h"
#endif
#if VZ_HAVE_CLIENTS
#include "engine/clients/ScriptCommands.h"
#endif
#include "app/Runner.h"

namespace vz::app {

void InstallEngine(World& world, gfx::Renderer* renderer) {
  // A script run reaches content::Install twice for one world, here and again in the Runner's
  // constructor, so a repeated install has to stay harmless.
  content::Install(world);
  // The 3D view first, the interface over it; then every module that registered itself.
#if VZ_HAVE_RENDER
  gfx::Install(world, renderer);
#else
  (void)renderer;
#endif
#if VZ_HAVE_UI
  ui::Install(world);
#endif
  InstallModules(world);
}

// Starts from an empty table, so a hook whose module is not in the build stays empty and the
// runner tests for that before calling. RunScript calls this before parsing, to have the added
// commands known, and again after InstallEngine. A hook set by hand, such as afterFrame, must be
// set after the last call or it is wiped.
void ConnectAutomation(float dt) {
  auto& h = automation::Hooks();
  h = {};
#if VZ_HAVE_UI
  // Like the other text-returning action hooks, gives "" for success and otherwise the reason,
  // which the runner shows as the command's failure.
  h.clickButton = [](GameObject& g) -> std::string {
    auto* b = g.GetComponent<ui::Button>();
    if (!b) return "\"" + g.transform()->Path() + "\" has no Button";
    if (!b->enabled()) return "the Button of \"" + g.transform()->Path() + "\" is disabled";
    if (!b->interactable) return "the Button of \"" + g.transform()->Path() + "\" is not interactable";
    ui::UISystem* s = ui::UISystem::Current();
    if (!s) return "no interface system in this world";
    if (!s->Click(&g)) return "\"" + g.transform()->Path() + "\" is not on screen, or something covers it";
    return "";
  };
  h.readText = [](const GameObject& g) -> std::optional<std::string> {
    if (auto* t = g.GetComponent<ui::Text>()) return t->text;
    return std::nullopt;
  };
#endif
#if VZ_HAVE_INPUT
  // Script coordinates are on the 1920x1080 reference; input takes window pixels.
  h.tap = [](float x, float y) -> std::string {
    // In a 1280x720 window, "tap 960 540" becomes 640, 360.
    Input::ScriptTap(x * float(platform::ScreenWidth()) / 1920.0f, y * float(platform::ScreenHeight()) / 1080.0f);
    return "";
  };
  h.button = [](const std::string& name, bool down) -> std::string {
    Input::ScriptButton(name, down);
    return "";
  };
  h.key = [](const std::string& name, bool down) -> std::string {
    if (!Input::ScriptKey(name, down)) return "unknown key \"" + name + "\"";
    return "";
  };
  h.axis = [](const std::string& name, float value) -> std::string {
    Input::ScriptAxis(name, value);
    return "";
  };
  h.beforeFrame = [dt] { Input::BeginFrame(dt); };
#else
  (void)dt;
#endif
#if VZ_HAVE_RENDER
  h.screenshot = [](const std::string& path) -> std::string {
    gfx::RenderSystem* r = gfx::RenderSystem::Current();
    if (!r) return "no renderer in this world";
    std::string err;
    if (!r->SaveScreenshot(path, &err)) return err.empty() ? "the screenshot was not saved" : err;
    return "";
  };
#endif
#if VZ_HAVE_CLIENTS
  // The flag outlives the call, so the second ConnectAutomation of a script run does not register
  // the service commands again.
  static bool commandsAdded = false;
  if (!commandsAdded) {
    commandsAdded = true;
    clients::RegisterServiceScriptCommands(
        [](const std::string& prefix, clients::ScriptCommandFn check, clients::ScriptCommandFn run) {
          runner::AddCommand(prefix, std::move(check), std::move(run));
        });
  }
#endif
}

// RunScript's afterFrame refers to its local window, so the hooks must be emptied before that
// window goes away.
void DisconnectAutomation() { automation::Hooks() = {}; }

}  // namespace vz::app
