// The logo presentation of the first main-menu entry of a run: a bar fills, and the menu is shown
// a few seconds after it is full.
#pragma once
#include "engine/core/World.h"

class LogoPresetation : public vz::Component {
 public:
  bool execution = false;
  static inline bool firstLaunch = true;
  vz::Ref<vz::GameObject> mainCanvas;
  float loadSceneAfter = 4;
  vz::Ref<vz::GameObject> loadobj;
  vz::Ref<vz::GameObject> loadingBarFiller;
  float Speed = 0.2f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void StartMainCanvas();

 private:
  float fill_ = 0;
  bool full_ = false;
  bool shown_ = false;
  void SetFill(float f);
};
