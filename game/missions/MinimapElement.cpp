// An object drawn on the minimap that keeps a readable size whatever the map's zoom.
#include "game/missions/MinimapElement.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

void MinimapElement::Start() {
  if (vz::GameObject* go = vz::GameObject::FindWithTag("MinimapCamera")) minimapCamera = go->GetComponent<vz::Camera>();
  if (!minimapCamera) vz::LogOnce("MinimapElement.noCamera", "MinimapElement: no camera tagged MinimapCamera");
}

void MinimapElement::Update() {
  if (!minimapCamera) return;
  float s = minimapCamera->orthographicSize;
  transform()->SetLocalScale(vz::Vec3(s / 5, s / 10, s / 5));
}

VZ_REFLECT(MinimapElement) { t.Field("minimapCamera", &MinimapElement::minimapCamera); }
