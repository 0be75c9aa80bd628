// The short freeze of a landed hero blow, and the run of blows landed close together (the combo count).
#pragma once
#include "engine/core/World.h"

// Lives on a small object of its own, made at the first landed blow. The time scale it slows is put
// back as it was found, unless something else (the pause, the failure panel, the furious attack) set
// its own meanwhile; then that one stands.
class HitStopC : public vz::Component {
 public:
  float duration = 0.06f;  // unscaled seconds of slowed time per landed blow
  float scale = 0.08f;     // fraction of the time scale found while it lasts
  float remaining = 0;     // unscaled seconds still to go; 0 when no hit-stop runs
  float before = 1;        // the time scale found at its start
  float applied = 1;       // the time scale it set

  // A blow of the hero landed now: the combo count grows, or starts again at 1 after a gap longer than
  // comboWindow; with freeze the hit-stop starts too (not while time already stands almost still).
  static void Landed(bool freeze);
  // Landed blows in the current run, 0 once comboWindow has passed since the last.
  static int Combo();
  static inline float comboWindow = 1.6f;  // game seconds between blows that keep a combo going
  static inline int combo = 0;
  static inline float lastLanded = -1000;  // game time of the last landed blow
  static inline vz::Ref<HitStopC> instance;

  void Update() override;
  void OnDisable() override;

 private:
  void Begin();
  void Finish();
};
