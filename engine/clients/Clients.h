// The service clients in one include, the world system that pumps them, and their fresh-start reset.
#pragma once
#include <functional>

#include "engine/clients/AdClient.h"
#include "engine/clients/Analytics.h"
#include "engine/clients/LocalAdNetwork.h"
#include "engine/clients/Reachability.h"
#include "engine/clients/Telemetry.h"

namespace vz {
class World;
namespace ui {
class Draw2D;
}
}  // namespace vz

namespace vz::clients {

// Adds the system that, at the start of each frame, delivers the ad client's notifications, advances
// the ad backend's clock by the unscaled frame time and completes analytics calls; and, in Render,
// draws the local network's banners and pages over everything else. Also installs the telemetry timer.
void Install(World& world);

// Where the ad overlay draws: the interface layer's 2D drawer for this frame (nullptr: not drawn).
// Set by whoever owns the frame's Draw2D; the overlay records after the canvases, so it is on top.
void SetOverlayTarget(std::function<ui::Draw2D*()> target);
// Draws the ad overlay now (what the system's Render does).
void DrawOverlay(ui::Draw2D& d);

// A tap at window pixel (x, y) on a w x h screen: true when an ad page or view took it.
bool TapOverlay(float x, float y, int w, int h);
// Whether an ad page covers the screen (input to the game should stop).
bool OverlayCoversScreen();

// A fresh start for tests: every client reset, the reachability override cleared.
void ResetForTests();

}  // namespace vz::clients
