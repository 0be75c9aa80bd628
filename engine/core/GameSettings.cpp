// The game's settings, held for each new World.
#include "engine/core/GameSettings.h"

namespace vz {

namespace {
GameSettings& Held() {
  static GameSettings s;
  return s;
}
}  // namespace

const GameSettings& GameSettings::Current() { return Held(); }

void GameSettings::Set(GameSettings settings) { Held() = std::move(settings); }

}  // namespace vz
