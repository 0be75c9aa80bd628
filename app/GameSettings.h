// Vadazu Hero's own settings for the engine: its scenes, its layers, the names its kits look for.
#pragma once
#include "engine/core/GameSettings.h"

namespace vz::app {

// The game's settings (the scene list in build-index order, the layer names, the enemy tag...).
GameSettings VadazuSettings();
// Hands them to the engine for every World that starts afterwards. The program does it first thing;
// every program linked with the app module has it done as the module loads, and a test of engine
// modules alone calls it before its first World.
void ApplyGameSettings();

}  // namespace vz::app
