// What the game tells the engine about itself at start-up: its scene list, its layer names and the few
// names engine kits look for. The engine names none of them itself.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace vz {

struct GameSettings {
  // The build's scenes in build-index order; loads match them without regard to case.
  std::vector<std::string> scenes;
  // The game's named layers (index, name), besides the engine's own (Default, TransparentFX,
  // Ignore Raycast, Water, UI).
  std::vector<std::pair<int, std::string>> layers;
  // The tag the game's enemies carry (a waiting minimap marker takes an enemy of its name).
  std::string enemyTag;
  // The layer only the map camera shows (minimap icons).
  std::string mapLayer;
  // The layers a following camera pulls in front of.
  std::vector<std::string> cameraBlockingLayers;

  // What each new World starts from; empty until the game sets it.
  static const GameSettings& Current();
  // Set by the game at start-up, before its first World: a World that exists keeps its scene list and
  // layer names until the next one starts.
  static void Set(GameSettings settings);
};

}  // namespace vz
