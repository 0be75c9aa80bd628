// Wiring the engine's modules into a world, and the automation hooks into the modules of this build.
#pragma once
#include "engine/core/World.h"

namespace vz::gfx {
class Renderer;
}

namespace vz::app {

// Adds the content loader and every engine system to the world: the 3D renderer's (drawing through
// `renderer`, or counting only when it is null, as headless runs do), the interface over it, then every
// module registered with ModuleRegistrar.
void InstallEngine(World& world, gfx::Renderer* renderer);
// Points the automation hooks at the interface, input and renderer, and adds the services' script
// commands; `dt` is the frame time input is stepped with.
void ConnectAutomation(float dt);
void DisconnectAutomation();

}  // namespace vz::app
