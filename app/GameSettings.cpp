// Vadazu Hero's scenes, layers and the names its kits look for.
#include "app/GameSettings.h"

namespace vz::app {

GameSettings VadazuSettings() {
  GameSettings s;
  s.scenes = {"MainMenu", "InAppPurchase", "MainScene", "CrazyLevelScene", "Loading"};
  s.layers = {{8, "Building"}, {9, "Player"},   {10, "Enemy"},   {11, "Ground"},
              {12, "Vehicle"}, {13, "Minimap"}, {14, "Trigger"}, {15, "Ally"}};
  s.enemyTag = "Enemy";
  s.mapLayer = "Minimap";
  s.cameraBlockingLayers = {"Building", "Ground", "Vehicle"};
  return s;
}

void ApplyGameSettings() { GameSettings::Set(VadazuSettings()); }

// Programs linked with every module (the game's own tests too) start as the program does.
[[maybe_unused]] static const bool kApplied = (ApplyGameSettings(), true);

}  // namespace vz::app
