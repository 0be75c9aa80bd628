// Marker props that are only placement guides in content: nothing of them is drawn or lit in play.
#include "game/hud/HideMesh.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

VZ_REFLECT(HideMesh) {}

void HideMesh::Start() {
  if (auto* light = GetComponent<vz::Light>()) light->SetEnabled(false);
  if (auto* renderer = GetComponent<vz::MeshRenderer>()) {
    renderer->SetEnabled(false);
    vz::Destroy(renderer);
  }
  vz::Destroy(this);
}
