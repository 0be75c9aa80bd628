// Defines stand-ins for a library's functions that open the library on first use: the program is linked
// without it (the linker drops a library whose every symbol the program defines itself, --as-needed), so
// a run that never calls it never loads it and the libraries it brings.
#pragma once
#include <atomic>

#include "engine/platform/SharedLibrary.h"

namespace vz::platform::ondemand {

// `name` in `lib`. With `open` the library is opened if need be (said once in the log when it cannot
// be); without, only a library already loaded is asked: a function that needs an object the library
// made (a window, a device) has nothing to do before it is loaded.
void* Resolve(SharedLibrary& lib, const char* name, bool open);

}  // namespace vz::platform::ondemand

// One stand-in: `ret name params` calls the library's own `name` with `args`, or gives `fallback` (what
// the function answers on failure) when the library or the function is missing. The signature must be
// the header's: a different one does not compile against the library's declaration.
#define VZ_ONDEMAND(lib, open, ret, name, params, args, fallback)                    \
  extern "C" ret name params {                                                       \
    using Fn = ret(*) params;                                                        \
    static std::atomic<Fn> slot{nullptr};                                            \
    Fn f = slot.load(std::memory_order_acquire);                                     \
    if (!f) {                                                                        \
      f = reinterpret_cast<Fn>(::vz::platform::ondemand::Resolve(lib, #name, open)); \
      if (f) slot.store(f, std::memory_order_release);                               \
    }                                                                                \
    if (!f) return fallback;                                                         \
    return f args;                                                                   \
  }
