// Layer pairs by name, each unknown name logged once.
#include "engine/physics/LayerCollisionRules.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"

namespace vz {

void LayerCollisionRules::Awake() { Apply(true); }
void LayerCollisionRules::OnDestroy() { Apply(false); }

void LayerCollisionRules::Apply(bool ignoreThem) {
  for (const LayerPair& p : ignore) {
    int a = Layers::NameToLayer(p.a), b = Layers::NameToLayer(p.b);
    // A negative index means no layer has that name. Only this pair is skipped and later ones
    // still apply; when both names are unknown, the message gives just the first.
    if (a < 0 || b < 0) {
      // The key holds both names, so the second pass from OnDestroy doesn't repeat the message.
      LogOnce(Str("layer-rules.", p.a, ".", p.b), "LayerCollisionRules: no layer named ", a < 0 ? p.a : p.b,
              "; that pair is left colliding");
      continue;
    }
    Physics::IgnoreLayerCollision(a, b, ignoreThem);
  }
}

VZ_REFLECT(LayerPair) {
  VZ_FIELD(a);
  VZ_FIELD(b);
}

VZ_REFLECT(LayerCollisionRules) { VZ_FIELD(ignore); }

}  // namespace vz
