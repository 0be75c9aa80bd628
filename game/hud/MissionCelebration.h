// The won mission's celebration over the success shot: "MISSION COMPLETE!", the stars earned popping in
// one by one, the coins won counting up, confetti, and a burst of light around the hero.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MissionCelebration : public vz::Component {
 public:
  // ---- content ----
  vz::Ref<vz::ui::Text> title;    // the big line, as content wrote it
  vz::Ref<vz::ui::Text> mission;  // which mission was won, above it
  vz::Ref<vz::ui::Text> coins;    // "+N COINS", counting up
  std::vector<vz::Ref<vz::ui::Image>> stars;
  vz::Ref<vz::GameObject> glow;      // behind the title: turns and pulses
  vz::Ref<vz::GameObject> confetti;  // a full-screen holder; each child image is one falling piece
  std::string earnedSprite = "star", emptySprite = "star_empty";
  vz::Color earnedColor{1.0f, 0.84f, 0.3f, 1.0f}, emptyColor{1, 1, 1, 0.45f};
  vz::Color burstColor{1.0f, 0.85f, 0.45f, 1.0f};

  // ---- state (read by tests and scripts) ----
  bool playing = false;
  float elapsed = 0;  // scaled seconds since Play
  float length = 8;   // the whole celebration, up to the result panel
  int starsEarned = 0, starsShown = 0;
  int coinsWon = 0, coinsShown = 0;

  // Shows the celebration for `seconds` (the timeline below is laid out for 8 s and scales with it),
  // with the light burst around `hero` (none without one).
  void Play(int starsOfResult, int coinsOfResult, float seconds, vz::GameObject* hero);
  // A tap: the stars and the coins reach their result at once; the shot itself plays on.
  void Skip();
  // Gone, with every piece and burst it put up (the result panel takes over).
  void Hide();

  // "MISSION 3 · HARBOUR WAREHOUSE", or "FREE ROAM" for the free-roam mission.
  static std::string MissionLine(int quest, const std::string& name, bool freeRoam);

  void Update() override;
  void OnDisable() override;

  // The moments of the timeline, in seconds of an 8-second celebration.
  static constexpr float kTitleAt = 0.3f, kFirstStarAt = 1.0f, kStarGap = 0.5f, kCoinsFrom = 2.4f, kCoinsTo = 4.0f,
                         kOutFrom = 6.8f, kOutTo = 7.2f, kReference = 8.0f;

 private:
  struct Piece {
    vz::Ref<vz::GameObject> go;
    float x = 0, y = 0, speed = 0, sway = 0, swayRate = 0, phase = 0, spin = 0, flip = 0;
  };
  std::vector<Piece> pieces_;
  std::vector<vz::Ref<vz::GameObject>> bursts_;
  vz::Ref<vz::GameObject> hero_;
  bool burstDone_ = false;
  bool skipped_ = false;

  float At(float reference) const { return reference * length / kReference; }
  void Layout(float t);
  void ShowStar(int i, float age);
  void Burst(vz::Vec3 at, float size, int sparks);
  void StartConfetti();
  void MoveConfetti(float dt);
};
