// Copies at the placement points.
#include "game/frontend/StarterSettings.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

// Puts copies of the first template at the children of the placement parent, one per child, taking
// each child's position and rotation.
void StarterSettings::Start() {
  vz::GameObject* tmpl = Mushrooms.empty() ? nullptr : Mushrooms[0].get();
  vz::Transform* points = FoodPoints.get();
  if (!tmpl || !points) {
    vz::LogWarning("StarterSettings: no template or no placement points; nothing placed");
    return;
  }
  for (int i = 0; i < 7; ++i) {
    // Checked at each step, so with four points four copies are placed before the fifth step warns
    // and stops.
    if (i >= points->childCount()) {
      vz::LogWarning("StarterSettings: only ", i, " placement points; ", i, " copies placed");
      return;
    }
    vz::Transform* p = points->GetChild(i);
    vz::Instantiate(tmpl, p->position(), p->rotation(), nullptr);
  }
}

VZ_REFLECT(StarterSettings) {
  VZ_FIELD(Mushrooms);
  VZ_FIELD(FoodPoints);
}
