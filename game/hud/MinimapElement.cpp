// An object drawn on the minimap that keeps a readable size whatever the map's zoom.
#include "game/hud/MinimapElement.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void MinimapElement::Start() { Look(); }

void MinimapElement::Look() {
  if (vz::GameObject* go = vz::GameObject::FindWithTag("MinimapCamera")) minimapCamera = go->GetComponent<vz::Camera>();
  if (minimapCamera) return;
  // The mission intro hides the map for its shots: looked for again once a second, and only a map
  // still missing after a while is a content fault.
  lookedFor_ += 1;
  if (lookedFor_ > 10) vz::LogOnce("MinimapElement.noCamera", "MinimapElement: no camera tagged MinimapCamera");
}

void MinimapElement::Update() {
  if (!minimapCamera) {
    if (vz::Time::time >= nextLook_) {
      nextLook_ = vz::Time::time + 1.0f;
      Look();
    }
    if (!minimapCamera) return;
  }
  float s = minimapCamera->orthographicSize;
  transform()->SetLocalScale(vz::Vec3(s / 5, s / 10, s / 5));
}

VZ_REFLECT(MinimapElement) { VZ_FIELD(minimapCamera); }
