// The floating damage number: projected above its object through the main camera, drawn in the interface pass.
#include "game/hero/DamagePopupC.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/kits/KitView.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUI.h"

void DamagePopupC::Update() {
  age_ += vz::Time::deltaTime;
  if (!ended_ && age_ >= lifetime) {
    ended_ = true;
    vz::Destroy(gameObject());
  }
}

void DamagePopupC::OnGUI() {
  vz::Camera* cam = vz::kits::MainCamera();
  if (!cam || text.empty() || lifetime <= 0) return;
  float k = std::clamp(age_ / lifetime, 0.0f, 1.0f);
  vz::Vec3 world = transform()->position() + vz::Vec3(0, 2.0f + rise * k, 0);
  vz::Vec3 s = cam->WorldToScreenPoint(world);
  if (s.z <= 0) return;  // behind the camera
  float scale = float(vz::platform::ScreenHeight()) / 1080.0f;
  if (!(scale > 0)) scale = 1;
  vz::ui::GUIStyle style;
  style.fontSize = int(float(fontSize) * scale * (1.0f + 0.25f * (1.0f - k)));
  style.bold = true;
  style.alignment = vz::ui::TextAnchor::MiddleCenter;
  vz::Color c = text == "Evaded" ? evadedColor : color;
  c.a *= 1.0f - k * k;
  style.textColor = c;
  float w = 300 * scale, h = 80 * scale;
  // Screen points count from the bottom; the interface pass from the top.
  float y = float(vz::platform::ScreenHeight()) - s.y;
  vz::ui::GUI::Label({s.x - w / 2, y - h / 2, w, h}, text, &style);
}

VZ_REFLECT(DamagePopupC) {
  VZ_FIELD(text);
  VZ_FIELD(color);
  VZ_FIELD(evadedColor);
  VZ_FIELD(lifetime);
  VZ_FIELD(rise);
  VZ_FIELD(fontSize);
  t.Op("SetText", &DamagePopupC::SetText);
}
