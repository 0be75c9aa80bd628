// Mutations and the loader's contract, shared by the seeded mutation test and the libFuzzer target.
#include "tests/engine/fuzz/ContentMutations.h"

#include <algorithm>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Modules.h"
#include "engine/core/World.h"

namespace vz::fuzz {
namespace {

const char* const kExtremes[] = {
    "1e13", "-1e13", "1e30",  "1e999", "-1e999", "1e39", "-0",   "2147483648", "-2147483649", "9223372036854775808",
    "0",    "-1",    "1e-45", "NaN",   "null",   "true", "\"\"", "[]",         "{}"};

size_t Pick(std::mt19937& rng, size_t n) { return n ? size_t(rng() % n) : 0; }

// Positions where a number starts (a digit or a minus sign after a separator).
std::vector<size_t> NumberStarts(const std::string& t) {
  std::vector<size_t> out;
  for (size_t i = 1; i < t.size(); ++i)
    if ((isdigit(static_cast<unsigned char>(t[i])) || t[i] == '-') &&
        (t[i - 1] == ' ' || t[i - 1] == ':' || t[i - 1] == '[' || t[i - 1] == ','))
      out.push_back(i);
  return out;
}

size_t NumberEnd(const std::string& t, size_t i) {
  while (i < t.size() &&
         (isdigit(static_cast<unsigned char>(t[i])) || t[i] == '-' || t[i] == '+' || t[i] == '.' || t[i] == 'e' || t[i] == 'E'))
    ++i;
  return i;
}

}  // namespace

std::string Mutate(std::string t, std::mt19937& rng) {
  if (t.empty()) return "{";
  switch (rng() % 7) {
    case 0:
    case 1: {  // an extreme number where a number was
      auto starts = NumberStarts(t);
      if (starts.empty()) break;
      size_t at = starts[Pick(rng, starts.size())];
      t.replace(at, NumberEnd(t, at) - at, kExtremes[Pick(rng, std::size(kExtremes))]);
      return t;
    }
    case 2:  // a flipped byte
      t[Pick(rng, t.size())] ^= char(1 + rng() % 255);
      return t;
    case 3: {  // a cut span
      size_t at = Pick(rng, t.size());
      t.erase(at, 1 + Pick(rng, 40));
      return t;
    }
    case 4: {  // a repeated span
      size_t at = Pick(rng, t.size());
      std::string span = t.substr(at, 1 + Pick(rng, 60));
      t.insert(at, span);
      return t;
    }
    case 5: {  // a string turned into a number, an empty text or a very long one
      size_t q = t.find('"', Pick(rng, t.size()));
      if (q == std::string::npos) break;
      size_t end = t.find('"', q + 1);
      if (end == std::string::npos) break;
      const char* with[] = {"5", "\"\"", "-1", "1e13"};
      std::string repl = rng() % 5 == 0 ? "\"" + std::string(100000, 'x') + "\"" : with[Pick(rng, std::size(with))];
      t.replace(q, end - q + 1, repl);
      return t;
    }
    default: {  // deep nesting as a value
      size_t colon = t.find(':', Pick(rng, t.size()));
      if (colon == std::string::npos) break;
      size_t depth = 100 + Pick(rng, 1000);
      t.insert(colon + 1, std::string(depth, '[') + std::string(depth, ']') + ",\"x\":");
      return t;
    }
  }
  t[Pick(rng, t.size())] = char(rng());
  return t;
}

std::string LoadAndCheck(const std::string& text, const std::string& label) {
  World world;
  content::Install(world);
  InstallModules(world);
  content::LoadResult r = content::LoadSceneText(world, text, label);
  if (!r.ok) {
    if (r.errors.empty()) return "refused without a reason";
    for (const std::string& e : r.errors)
      if (e.find(".json") == std::string::npos && e.rfind("...", 0) != 0) return "an error without a file: " + e;
    if (world.objectCount() != 0) return "a refused scene left objects behind";
    return "";
  }
  for (int i = 0; i < 3; ++i) world.Tick(1.0f / 60);
  return "";
}

}  // namespace vz::fuzz
