// Every scene file of the game loads without a problem (fixtures meant to be bad live in fixtures/bad/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Scene files under content/scenes/, relative to it; parts that another file includes are checked
// through the file that includes them.
std::vector<std::string> TopLevelScenes(const fs::path& dir) {
  std::set<std::string> all, included;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::string rel = fs::relative(e.path(), dir).generic_string();
    if (rel.rfind("fixtures/bad/", 0) == 0) continue;
    all.insert(rel);
    std::ifstream f(e.path());
    std::stringstream ss;
    ss << f.rdbuf();
    Json doc;
    std::string err;
    if (!content::ParseJson(ss.str(), rel, doc, err) || !doc.is_object() || !doc.contains("include") ||
        !doc["include"].is_array())
      continue;
    for (const auto& inc : doc["include"])
      if (inc.is_string())
        included.insert((fs::path(rel).parent_path() / inc.get<std::string>()).lexically_normal().generic_string());
  }
  std::vector<std::string> out;
  for (const auto& s : all)
    if (!included.count(s)) out.push_back(s);
  return out;
}

TEST(AllScenes, EverySceneFileLoadsCleanly) {
  logsink::SetStderr(false);
  Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  fs::path dir = fs::path(VZ_SOURCE_DIR) / "content" / "scenes";
  ASSERT_TRUE(fs::is_directory(dir));
  auto scenes = TopLevelScenes(dir);
  EXPECT_FALSE(scenes.empty());
  for (const auto& rel : scenes) {
    World world;
    content::Install(world);
    std::string name = rel.substr(0, rel.size() - 5);
    content::LoadResult r = content::LoadScene(world, name);
    EXPECT_TRUE(r.ok) << rel << ":\n" << r.Message();
  }
}

}  // namespace
}  // namespace vz::test
