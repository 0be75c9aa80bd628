// Once-per-run objects.
#include "game/frontend/OncePerRun.h"

#include <set>

#include "engine/reflect/Reflect.h"

namespace {
// Lets the first object of each key live and switches off and destroys later ones, using a set
// that outlasts scene loads until the static reset clears it.
std::set<std::string>& SeenKeys() {
  static std::set<std::string> keys;
  return keys;
}
}  // namespace

bool OncePerRun::Seen(const std::string& k) { return SeenKeys().count(k) > 0; }

void OncePerRun::Awake() {
  const std::string k = key.empty() ? std::string(gameObject()->name) : key;
  // insert reports true only for a key not yet in the set.
  if (SeenKeys().insert(k).second) return;
  gameObject()->SetActive(false);
  vz::Destroy(gameObject());
}

VZ_REFLECT(OncePerRun) {
  VZ_FIELD(key);
  vz::TypeRegistry::AddStaticReset([] { SeenKeys().clear(); });
}
