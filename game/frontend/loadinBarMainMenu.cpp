// The main menu's loading bar.
#include "game/frontend/loadinBarMainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Slider.h"

namespace {
// Holds the menu back behind a loading canvas whose slider climbs by 1 every loading_delay frames,
// then swaps the two canvases at 100. OnEnable and Start both test the static isShow, but only
// Start sets it, so OnEnable can still cover the menu on the first entry and later entries skip
// the bar.
void SetActive(const vz::Ref<vz::GameObject>& r, bool on) {
  if (auto* go = r.get()) go->SetActive(on);
}
}  // namespace

void loadinBarMainMenu::OnEnable() {
  if (isShow) return;
  SetActive(loadingCanvas, true);
  SetActive(mainmenuCanvas, false);
}

void loadinBarMainMenu::Start() {
  if (isShow) {
    SetActive(mainmenuCanvas, true);
    SetActive(loadingCanvas, false);
    return;
  }
  SetActive(loadingCanvas, true);
  SetActive(mainmenuCanvas, false);
  isStartLoading = true;
  isShow = true;
  // Update takes frameCount modulo this value, so 0 would divide by zero.
  if (loading_delay < 1) {
    vz::LogWarning("Main-menu bar: loading_delay ", loading_delay, " is below 1 frame; 1 is used");
    loading_delay = 1;
  }
}

void loadinBarMainMenu::Update() {
  if (!isStartLoading || vz::Time::frameCount % loading_delay != 0) return;
  auto* s = loadingSlider.get();
  // A missing slider counts as full: the menu opens on the first step, and s is never null at
  // SetValue below.
  const float v = s ? s->value : 100.0f;
  if (v >= 100) {
    isStartLoading = false;
    SetActive(loadingCanvas, false);
    SetActive(mainmenuCanvas, true);
    vz::Log("complete");
    return;
  }
  s->SetValue(v + 1);
}

VZ_REFLECT(loadinBarMainMenu) {
  t.Static("isShow", &loadinBarMainMenu::isShow);
  VZ_FIELD(mainmenuCanvas);
  VZ_FIELD(loadingCanvas);
  VZ_FIELD(isStartLoading);
  VZ_FIELD(loadingSlider);
  VZ_FIELD(loading_delay);
}
