// The cached main camera: checked on each call, looked up again only when it stopped being the main one.
#include "engine/kits/KitView.h"

#include "engine/core/World.h"

namespace vz::kits {

Camera* MainCamera() {
  static Ref<Camera> cached;
  static World* cachedIn = nullptr;
  Camera* c = cached.get();
  if (c && cachedIn == World::Current() && c->enabled() && c->gameObject()->activeInHierarchy() &&
      c->gameObject()->CompareTag("MainCamera"))
    return c;
  c = Camera::main();
  cached = c;
  cachedIn = World::Current();
  return c;
}

}  // namespace vz::kits
