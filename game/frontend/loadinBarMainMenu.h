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

  void Start() override;
  void Update() override;
};
