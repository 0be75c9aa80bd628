// The clients' world system: notifications, clocks and the ad overlay.
#include "engine/clients/Clients.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Draw2D.h"

namespace vz::clients {
namespace {

std::function<ui::Draw2D*()> gTarget;

class ClientsSystem final : public WorldSystem {
 public:
  void FrameBegin() override {
    // Deliver first, then tick: whatever the backend does this frame is heard next frame.
    ads::Client::Pump();
    ads::Client::Tick(Time::unscaledDeltaTime);
    analytics::Client::Pump();
  }
  void Render() override {
    if (!gTarget) return;
    if (ui::Draw2D* d = gTarget()) DrawOverlay(*d);
  }
};

}  // namespace

void Install(World& world) {
  if (!world.GetSystem<ClientsSystem>()) world.AddSystem<ClientsSystem>();
  telemetry::Install(world);
}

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
