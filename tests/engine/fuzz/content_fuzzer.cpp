// libFuzzer target for the content loader (clang builds with VZ_FUZZ=ON; see tests/README.md).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/engine/fuzz/ContentMutations.h"

// Hands the raw input to LoadAndCheck as scene text and aborts when a fault comes back, since a
// crash is how libFuzzer records a failing input. Logging and search paths are set up once, by the
// first call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    vz::logsink::SetStderr(false);
    vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
    return true;
  }();
  (void)ready;
  // The label carries ".json" because LoadAndCheck looks for that text in an error.
  std::string fault = vz::fuzz::LoadAndCheck(std::string(reinterpret_cast<const char*>(data), size), "Fuzz.json");
  vz::logsink::ClearCapture();
  if (!fault.empty()) {
    std::fprintf(stderr, "loader contract broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
