// What the tests ask of the captured log.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace vz::test {

// Whether a line captured since the last ClearCapture holds `text`.
inline bool LogsMention(std::string_view text) {
  for (const auto& r : logsink::Captured())
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace vz::test
