// Canvas scaling and its registration with the interface system.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace vz::ui {

// Turns a window size into a canvas scale and keeps an enabled canvas registered with the current
// interface system. OnEnable adds the canvas and OnDisable removes it; with no system, the first
// only logs and the second does nothing. The scale falls back to 1 when scaling is off or a window
// or reference size is not positive.
float Canvas::ScaleFor(int w, int h) const {
  if (!scaleWithScreenSize || w <= 0 || h <= 0 || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
  // Blend in log space, so matching halfway between width and height treats both evenly.
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  if (fitReference) return std::exp2(std::min(lw, lh));
  return std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
}

void Canvas::OnEnable() {
  if (UISystem* ui = UISystem::Current()) ui->AddCanvas(this);
  else
    LogOnce("ui.nosystem", "Canvas on ", gameObject()->transform()->Path(),
            ": no interface system in this world; nothing is drawn");
}

void Canvas::OnDisable() {
  if (UISystem* ui = UISystem::Current()) ui->RemoveCanvas(this);
}

VZ_REFLECT_NAMED(Canvas, "Canvas") {
  VZ_FIELD(sortingOrder);
  VZ_FIELD(referenceResolution);
  VZ_FIELD(matchWidthOrHeight);
  VZ_FIELD(scaleWithScreenSize);
  VZ_FIELD(fitReference);
  VZ_FIELD(safeArea);
}

VZ_REFLECT_NAMED(RectTransform, "RectTransform") {
  VZ_FIELD(anchorMin);
  VZ_FIELD(anchorMax);
  VZ_FIELD(pivot);
  VZ_FIELD(anchoredPosition);
  VZ_FIELD(sizeDelta);
}

// The rectangle's stored pass must equal the system's current pass, so a layout from an earlier
// pass does not count; a stored 0 is refused too.
bool RectTransform::laidOut() const {
  UISystem* ui = UISystem::Current();
  return ui && pass_ != 0 && pass_ == ui->pass();
}

}  // namespace vz::ui
