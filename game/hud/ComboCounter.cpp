// The combo count: follows the hero's landed blows and hides once the run's window has passed.
#include "game/hud/ComboCounter.h"

#include <string>

#include "engine/reflect/Reflect.h"
#include "game/hero/HitStopC.h"

void ComboCounter::Start() {
  shown = -1;
  Show(0);
}

void ComboCounter::Show(int n) {
  if (n < least) n = 0;
  if (n == shown) return;
  shown = n;
  if (text && n > 0) text->text = std::to_string(n) + " HITS";
  if (vz::GameObject* p = panel.get(); p && p->activeSelf() != (n > 0)) p->SetActive(n > 0);
}

void ComboCounter::Update() { Show(HitStopC::Combo()); }

// The HUD hidden (a cutscene, the celebration): the count goes with it and comes back fresh.
void ComboCounter::OnDisable() {
  shown = -1;
  if (vz::GameObject* p = panel.get(); p && p != gameObject()) p->SetActive(false);
}

VZ_REFLECT(ComboCounter) {
  VZ_FIELD(panel);
  VZ_FIELD(text);
  VZ_FIELD(least);
  VZ_FIELD(shown);
}
