// Finding a stand-in's function in its library, opening the library on the first call that may.
#include "engine/platform/libs/OnDemand.h"

#include "engine/core/Log.h"

namespace vz::platform::ondemand {

void* Resolve(SharedLibrary& lib, const char* name, bool open) {
  // A program that links the library as well (a test calling SDL_Init itself) has it loaded already:
  // then every stand-in answers with it.
  if (!open && !lib.OpenIfLoaded()) return nullptr;
  std::string why;
  if (!lib.Open(&why)) {
    LogOnce(Str("ondemand.", lib.soname()), "The library ", lib.soname(), " could not be loaded (", why, ")");
    return nullptr;
  }
  void* p = lib.Find(name, &why);
  if (!p) LogOnce(Str("ondemand.", name), "The library ", lib.soname(), " has no ", name, " (", why, ")");
  return p;
}

}  // namespace vz::platform::ondemand
