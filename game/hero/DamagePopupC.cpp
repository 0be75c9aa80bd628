// The floating damage number: projected over the character hit through the main camera, drawn in the
// interface pass, aged in real time.
#include "game/hero/DamagePopupC.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/kits/KitView.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/GUI.h"

// The head position is stored at once, so the number has a place to stay even if the character is
// gone before the first Update.
void DamagePopupC::Over(vz::GameObject* character) {
  over = vz::Ref<vz::GameObject>(character);
  if (character) {
    top_ = Top();
    hasTop_ = true;
  }
}

vz::Vec3 DamagePopupC::Top() const {
  vz::GameObject* c = over.get();
  // For a lost character the last known top is used, or the popup's own position plus height if
  // there never was one.
  if (!c || c->isDestroying()) return hasTop_ ? top_ : transform()->position() + vz::Vec3(0, height, 0);
  vz::Transform* t = c->transform();
  float up = height;
  // A capsule centred at 0.9 with height 1.8 and scale 1 puts the top at 0.9 + 0.9 = 1.8 above the
  // object.
  if (auto* cc = c->GetComponent<vz::CharacterController>()) up = (cc->center.y + cc->height * 0.5f) * t->lossyScale().y;
  return t->position() + vz::Vec3(0, up, 0);
}

// A lifetime of zero counts as finished, which also avoids dividing by it.
float DamagePopupC::progress() const { return lifetime > 0 ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f; }

bool DamagePopupC::visible() const {
  // As slow as the hit-stop lets time run counts as running.
  return !ended_ && !text.empty() && lifetime > 0 && vz::Time::timeScale >= 0.05f;
}

// With the defaults, the number is 0.3 + 0.6 * 0.5 = 0.6 over the head at half its life.
vz::Vec3 DamagePopupC::Anchor() const { return Top() + vz::Vec3(0, above + rise * progress(), 0); }

void DamagePopupC::Update() {
  if (over) {
    top_ = Top();
    hasTop_ = true;
  }
  age_ += vz::Time::unscaledDeltaTime;
  if (!ended_ && age_ >= lifetime) {
    ended_ = true;
    vz::Destroy(gameObject());
  }
}

void DamagePopupC::OnGUI() {
  vz::Camera* cam = vz::kits::MainCamera();
  if (!cam || !visible()) return;
  const float k = progress();
  vz::Vec3 s = cam->WorldToScreenPoint(Anchor());
  if (s.z <= 0) return;  // behind the camera
  float scale = float(vz::platform::ScreenHeight()) / 1080.0f;
  // Written as a negation so that it catches a screen height of zero.
  if (!(scale > 0)) scale = 1;
  vz::ui::GUIStyle style;
  // Starts a quarter larger and shrinks to its set size: 55 down to 44 at 1080 lines.
  style.fontSize = int(float(fontSize) * scale * (1.0f + 0.25f * (1.0f - k)));
  style.bold = true;
  style.alignment = vz::ui::TextAnchor::MiddleCenter;
  // The colour depends on this exact text, so the status's wording must match it.
  vz::Color c = text == "Evaded" ? evadedColor : color;
  // Fades slowly at first: at half its life the number still has 75% of its opacity.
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
  VZ_FIELD(above);
  VZ_FIELD(height);
  VZ_FIELD(fontSize);
  VZ_FIELD(over);
  t.Op("SetText", &DamagePopupC::SetText);
  t.Op("Over", &DamagePopupC::Over);
}
