// Score keeper of the alternate shooter controls: kills and score, and the switch to game over.
#pragma once
#include "engine/core/World.h"

class GameManager : public vz::Component {
 public:
  int Score = 0;
  int Killed = 0;

  void Start() override;
  // Adds to the score and counts one kill (the shooter kit calls it).
  void AddScore(int score);
  // Puts the scene's shooter overlay (GameUI) into its game-over mode.
  void GameOver();
};
