// The main menu's loading bar of the first entry of a run: a slider stepped every few frames.
#pragma once
#include "engine/core/World.h"

namespace vz::ui {
class Slider;
}

class loadinBarMainMenu : public vz::Component {
 public:
  static inline bool isShow = false;
  vz::Ref<vz::GameObject> mainmenuCanvas;
  vz::Ref<vz::GameObject> loadingCanvas;
  bool isStartLoading = false;
  vz::Ref<vz::ui::Slider> loadingSlider;
  int loading_delay = 1;

  // On the bar's first entry the loading canvas takes the screen as soon as the object is enabled: Start
  // comes a frame later, and the menu must not be drawn in between.
  void OnEnable() override;
  void Start() override;
  void Update() override;
};
