// Shooter score keeper.
#include "game/hud/GameManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/GameUI.h"

// Holds the shooter's score and kill count, which GameUI reads whenever it draws the playing
// screen, and ends the game by changing GameUI's Mode; it draws nothing itself.
VZ_REFLECT(GameManager) {
  VZ_FIELD(Score);
  VZ_FIELD(Killed);
  t.Op("AddScore", &GameManager::AddScore);
  t.Op("GameOver", &GameManager::GameOver);
}

void GameManager::Start() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int score) {
  Score += score;
  Killed += 1;
}

void GameManager::GameOver() {
  if (GameUI* ui = vz::FindObjectOfType<GameUI>()) ui->Mode = GameUI::kGameOver;
  else vz::LogOnce("GameManager.noGameUI", "No GameUI in the scene: the shooter's game over is not shown");
}
