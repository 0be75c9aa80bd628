// Reading JSON text from outside (content, settings, scripts, saved files) with a nesting limit and
// every failure, overflowing numbers too, reported with its line and column instead of thrown.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vz {

// Deeper than any content the game writes, shallow enough that destroying or walking the tree cannot
// run out of stack.
inline constexpr int kMaxJsonDepth = 512;

struct JsonReadOptions {
  bool allowComments = false;
  int maxDepth = kMaxJsonDepth;
};

// Parses text into out. On failure returns false and sets error to "line L, column C: what" (without
// the text around it, which may hold secrets); out is left null.
bool ReadJsonText(std::string_view text, nlohmann::json& out, std::string& error, JsonReadOptions options = {});

}  // namespace vz
