// The cached cameras: checked on each call, looked up again only when they stopped being what they were.
#include "engine/kits/KitView.h"

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace vz::kits {

// Each function keeps its last camera together with the world it was found in, and searches again
// when the world changes or the camera no longer passes its checks.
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

Camera* MinimapCamera() {
  static Ref<Camera> cached;
  static World* cachedIn = nullptr;
  static int64_t missedAt = -1;
  Camera* c = cached.get();
  World* w = World::Current();
  // Unlike the main camera, a disabled or inactive minimap camera is still returned.
  if (c && cachedIn == w && c->gameObject()->CompareTag("MinimapCamera")) return c;
  // A miss holds for the rest of the frame, so repeated calls cost one search; the next frame
  // tries again.
  if (!c && cachedIn == w && missedAt == int64_t(Time::frameCount)) return nullptr;
  GameObject* go = GameObject::FindWithTag("MinimapCamera");
  c = go ? go->GetComponent<Camera>() : nullptr;
  cached = c;
  cachedIn = w;
  missedAt = c ? -1 : int64_t(Time::frameCount);
  return c;
}

}  // namespace vz::kits
