// The clients' world system: notifications, clocks and the ad overlay.
#include "engine/clients/Clients.h"

#include "engine/core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Draw2D.h"

namespace vz::clients {
namespace {

std::function<ui::Draw2D*()> gTarget;
bool gWantGL = false;
int gPauseBridge = 0;

class ClientsSystem final : public WorldSystem {
 public:
  void FrameBegin() override {
    // Deliver first, then tick: whatever the backend does this frame is heard next frame.
    ads::Client::Pump();
    ads::Client::Tick(Time::unscaledDeltaTime);
    analytics::Client::Pump();
  }
  // Taps released on an ad page or a visible banner. A page covers the screen, so while it is up
  // the interface should not route touches either (ask OverlayCoversScreen()).
  void Update() override {
    ads::LocalAdNetwork* n = ads::LocalNetwork();
    if (!n || (!n->page() && n->views().empty())) return;
    auto [w, h] = ScreenSize();
    bool mouseAsTouch = false;
    for (const Touch& t : Input::touches()) {
      mouseAsTouch |= t.fromMouse;
      if (t.phase == TouchPhase::Ended) n->Tap(t.position.x, t.position.y, w, h);
    }
    if (!mouseAsTouch && Input::GetMouseButtonUp(0)) {
      Vec2 p = Input::mousePosition();
      n->Tap(p.x, p.y, w, h);
    }
  }
  void Render() override {
    ui::Draw2D* d = gTarget ? gTarget() : nullptr;
    if (d) {
      DrawOverlay(*d);
      return;
    }
    ads::LocalAdNetwork* n = ads::LocalNetwork();
    bool any = n && n->page().has_value();
    if (n)
      for (const auto& v : n->views()) any |= v.visible && v.loaded;
    if (!any) return;
    // Our own pass after the interface's, so pages and banners lie over every canvas.
    if (gWantGL && !overlay_.hasGL() && !glFailed_) glFailed_ = !overlay_.InitGL();
    auto [w, h] = ScreenSize();
    overlay_.Begin(w, h);
    DrawOverlay(overlay_);
    overlay_.End();
  }

  static std::pair<int, int> ScreenSize() { return {platform::ScreenWidth(), platform::ScreenHeight()}; }

 private:
  ui::Draw2D overlay_;
  bool glFailed_ = false;
};

}  // namespace

void Install(World& world) {
  if (!world.GetSystem<ClientsSystem>()) world.AddSystem<ClientsSystem>();
  telemetry::Install(world);
  // Components hear the app going to the background and back (the ad manager's app-open rule, the
  // local network's pages) through their OnApplicationPause.
  platform::RemovePauseListener(gPauseBridge);
  gPauseBridge = platform::AddPauseListener([](bool paused) {
    if (World* w = World::Current()) w->NotifyApplicationPause(paused);
  });
  // The app's --telemetry FILE.
  std::string file = platform::Settings::Get("telemetry.file", "");
  if (!file.empty() && !telemetry::IsStarted()) {
    telemetry::StartStatus st = telemetry::Start(file);
    if (st != telemetry::StartStatus::Success) LogWarning("Telemetry did not start: ", telemetry::StartStatusName(st));
  }
}

// Sorted after "ui", so the overlay's pass comes after the interface's.
const ModuleRegistrar kClients("ui.overlay", &Install);

void EnableOverlayGL() { gWantGL = true; }

void SetOverlayTarget(std::function<ui::Draw2D*()> target) { gTarget = std::move(target); }

void DrawOverlay(ui::Draw2D& d) {
  if (ads::LocalAdNetwork* n = ads::LocalNetwork()) n->Draw(d);
}

bool TapOverlay(float x, float y, int w, int h) {
  ads::LocalAdNetwork* n = ads::LocalNetwork();
  return n && n->Tap(x, y, w, h);
}

bool OverlayCoversScreen() {
  ads::LocalAdNetwork* n = ads::LocalNetwork();
  return n && n->page().has_value();
}

void ResetForTests() {
  ads::Client::Reset();
  analytics::Client::Reset();
  telemetry::Reset();
  net::SetReachableOverride(std::nullopt);
}

}  // namespace vz::clients
