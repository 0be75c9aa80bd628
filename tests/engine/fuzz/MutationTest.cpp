// Every shipped scene part and template, mutated with a fixed seed, is refused cleanly or loads and runs:
// no crash, no sanitizer report, no unlocated error. VZ_MUTATIONS sets the rounds per file (long runs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/engine/fuzz/ContentMutations.h"

namespace vz::fuzz {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(ContentMutations, EveryMutatedFileIsRefusedCleanlyOrLoads) {
  logsink::SetStderr(false);
  Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  const char* env = std::getenv("VZ_MUTATIONS");
  const int rounds = env ? std::max(1, std::atoi(env)) : 150;
  std::vector<std::pair<std::string, std::string>> files;  // label, scene text
  fs::path root = fs::path(VZ_SOURCE_DIR) / "content";
  for (const char* sub : {"templates", "scenes"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / sub)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), root).generic_string();
      if (rel.find("fixtures/bad/") != std::string::npos || fs::file_size(e.path()) > 64 * 1024) continue;
      std::string text = Read(e.path());
      // A template is one object: wrapped, it loads as a scene of one.
      if (std::string(sub) == "templates") text = "{\"objects\": [" + text + "]}";
      files.emplace_back(rel, text);
    }
  }
  ASSERT_GT(files.size(), 20u);
  std::mt19937 rng(12345);
  int loaded = 0, refused = 0;
  for (const auto& [label, text] : files) {
    for (int i = 0; i < rounds; ++i) {
      std::string mutated = Mutate(text, rng);
      if (rng() % 3 == 0) mutated = Mutate(mutated, rng);
      std::string fault = LoadAndCheck(mutated, label);
      ASSERT_EQ(fault, "") << label << " round " << i;
      (logsink::Captured().empty() ? loaded : refused)++;
      logsink::ClearCapture();
    }
  }
  std::printf("%d mutated files: %d loaded quietly, %d refused or logged\n", loaded + refused, loaded, refused);
}

}  // namespace
}  // namespace vz::fuzz
