// The HUD's pointer-capture wish, back to captured at each fresh start of the world.
#include "game/base/HudCursor.h"

#include "engine/reflect/Type.h"

namespace hudcursor {
namespace {
bool locked = true;
const bool registered = [] {
  vz::TypeRegistry::AddStaticReset([] { locked = true; });
  return true;
}();
}  // namespace

void Lock(bool on) { locked = on; }
bool Locked() { return locked; }

}  // namespace hudcursor
