// The logo presentation.
#include "game/frontend/LogoPresetation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

// Fills a loading bar, then swaps the logo object for the main canvas. Awake lets this run only
// while the static firstLaunch is true and otherwise shows the canvas at once. Update advances the
// fill and, once it is full, schedules StartMainCanvas by name.
void LogoPresetation::Awake() {
  if (!firstLaunch) {
    if (auto* c = mainCanvas.get()) c->SetActive(true);
    gameObject()->SetActive(false);
    return;
  }
  firstLaunch = false;
  if (auto* c = mainCanvas.get()) c->SetActive(false);
  execution = true;
}

void LogoPresetation::SetFill(float f) {
  fill_ = std::clamp(f, 0.0f, 1.0f);
  if (auto* o = loadingBarFiller.get())
    if (auto* img = o->GetComponent<vz::ui::Image>()) img->fillAmount = fill_;
}

void LogoPresetation::Start() { SetFill(0); }

void LogoPresetation::Update() {
  if (!execution) return;
  // At the default Speed of 0.2 the bar needs 1 / 0.2 = 5 s to fill.
  SetFill(fill_ + Speed * vz::Time::deltaTime);
  if (fill_ >= 1.0f && !full_) {
    // Update keeps running until StartMainCanvas clears execution, so without this flag the call
    // would be scheduled again every frame.
    full_ = true;
    if (auto* o = loadobj.get()) o->SetActive(false);
    Invoke("StartMainCanvas", loadSceneAfter);
  }
}

void LogoPresetation::StartMainCanvas() {
  if (shown_) return;
  shown_ = true;
  execution = false;
  if (auto* c = mainCanvas.get()) c->SetActive(true);
  gameObject()->SetActive(false);
}

VZ_REFLECT(LogoPresetation) {
  VZ_FIELD(execution);
  t.Static("firstLaunch", &LogoPresetation::firstLaunch);
  VZ_FIELD(mainCanvas);
  VZ_FIELD(loadSceneAfter);
  VZ_FIELD(loadobj);
  VZ_FIELD(loadingBarFiller);
  VZ_FIELD(Speed);
  t.Op("StartMainCanvas", &LogoPresetation::StartMainCanvas);
}
