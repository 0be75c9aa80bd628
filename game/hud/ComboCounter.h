// The HUD's combo count: the hero's blows landed in a row, shown as "N HITS" from the second one on.
#pragma once
#include "engine/core/World.h"
#include "engine/ui/Text.h"

class ComboCounter : public vz::Component {
 public:
  vz::Ref<vz::GameObject> panel;  // shown while a run of at least `least` blows lasts
  vz::Ref<vz::ui::Text> text;
  int least = 2;
  int shown = 0;  // the count on screen, 0 when hidden

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show(int n);
};
