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
// the ad backend's clock by the unscaled frame time and completes analytics calls; in Update, hands
// released touches and mouse clicks to the ad pages and banners (window pixels, on the platform's
// screen size); and in Render draws them in a pass
// of its own over everything else. Install it after the interface system, so its pass comes last.
// Also installs the telemetry timer (started when the setting "telemetry.file" is set, as the app's
// --telemetry FILE does) and forwards the platform's pause notifications to the world's components
// (World::NotifyApplicationPause): nothing else should forward them too. InstallModules runs it.
void Install(World& world);

// Lets the overlay's own pass draw with GL (the app calls it once the window's context exists, as it
// does for the interface). Without it the pass only records, as in headless runs and tests.
void EnableOverlayGL();
// Draws the overlay into this Draw2D instead of the system's own pass (nullptr: the own pass).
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
