// Every #include of engine/, game/ and app/ checked against one table of which folder may include which.
//
// The table is `kRules` below; the includes that break it today and are being cleared are in
// `kKnownExceptions`, the one place to list them. A new folder fails the test until it has a row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- the rules table ----------------------------------------------------------------------------
//
// A folder is "engine/<module>", "game/<folder>" or "app". Each row names what that folder may
// include besides itself. "engine/*" is every engine module. Inside game/ the order is, top down:
//   bot > frontend > services > missions > world, enemies, vehicles, powers > hud > hero > audio > base
// (the four middle folders are siblings and do not include each other).
struct Rule {
  const char* folder;
  std::vector<std::string> may;
};

const std::vector<std::string> kGameBelowMissions = {"game/world", "game/enemies", "game/vehicles", "game/powers",
                                                     "game/hud",   "game/hero",    "game/audio",    "game/base"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = [] {
    std::vector<std::string> engine = {"engine/*"};
    std::vector<std::string> missionsAndBelow = Join({"game/missions"}, kGameBelowMissions);
    std::vector<std::string> middle = {"game/hud", "game/hero", "game/audio", "game/base"};
    std::vector<Rule> r = {
        // The engine never names the game or the app; its core names nothing else of the engine.
        {"engine/core", {}},
        {"engine/*", engine},
        {"app", Join(Join(engine, missionsAndBelow), {"game/bot", "game/frontend", "game/services"})},
        {"game/bot", Join(Join(engine, missionsAndBelow), {"game/frontend", "game/services"})},
        {"game/frontend", Join(Join(engine, missionsAndBelow), {"game/services"})},
        {"game/services", Join(engine, missionsAndBelow)},
        {"game/missions", Join(engine, kGameBelowMissions)},
        {"game/world", Join(engine, middle)},
        {"game/enemies", Join(engine, middle)},
        {"game/vehicles", Join(engine, middle)},
        {"game/powers", Join(engine, middle)},
        {"game/hud", Join(engine, {"game/hero", "game/audio", "game/base"})},
        {"game/hero", Join(engine, {"game/audio", "game/base"})},
        {"game/audio", Join(engine, {"game/base"})},
        {"game/base", engine},
    };
    return r;
  }();
  return rules;
}

// ---- known exceptions: includes that break the table today, to be cleared ------------------------
//
// Listed in KnownExceptions.inc, the one place for them. A listed include that no longer exists
// fails the test, so the list only shrinks.
struct Exception {
  const char* file;
  const char* include;
};
// A vector, so the list may become empty.
const std::vector<Exception> kKnownExceptions = {
#include "tests/deps/KnownExceptions.inc"
};

// ---- the checker --------------------------------------------------------------------------------

// The folder a repository path belongs to ("engine/core/World.h" -> "engine/core"); empty when none.
std::string FolderOf(const std::string& path) {
  auto slash = path.find('/');
  if (slash == std::string::npos) return "";
  std::string root = path.substr(0, slash);
  if (root == "app") return "app";
  if (root != "engine" && root != "game") return "";
  auto second = path.find('/', slash + 1);
  if (second == std::string::npos) return "";
  return path.substr(0, second);
}

const Rule* RuleFor(const std::string& folder) {
  for (const Rule& r : Rules())
    if (folder == r.folder) return &r;
  if (folder.rfind("engine/", 0) == 0)
    for (const Rule& r : Rules())
      if (std::string(r.folder) == "engine/*") return &r;
  return nullptr;
}

// Empty when `from` (a file) may include `to` (an include path); otherwise why not.
std::string Check(const std::string& from, const std::string& to) {
  std::string a = FolderOf(from), b = FolderOf(to);
  if (a.empty() || b.empty() || a == b) return "";
  const Rule* rule = RuleFor(a);
  if (!rule) return a + " has no row in the dependency table (tests/deps/DependencyTest.cpp)";
  for (const std::string& m : rule->may) {
    if (m == b) return "";
    if (m == "engine/*" && b.rfind("engine/", 0) == 0) return "";
  }
  return a + " may not include " + b;
}

// The path of a line's `#include "..."`, or empty. (std::regex trips GCC 12's warnings under the
// sanitizers, so the line is read by hand.)
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return "";
  size_t end = line.find('"', i + 1);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

struct Include {
  std::string file, target;
  int line;
};

std::vector<Include> ScanTree() {
  std::vector<Include> out;
  for (const char* root : {"engine", "game", "app"}) {
    fs::path dir = fs::path(VZ_SOURCE_DIR) / root;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
      std::string rel = fs::relative(e.path(), VZ_SOURCE_DIR).generic_string();
      std::ifstream in(e.path());
      std::string text;
      int n = 0;
      while (std::getline(in, text)) {
        ++n;
        if (std::string target = QuotedInclude(text); !target.empty()) out.push_back({rel, target, n});
      }
    }
  }
  return out;
}

bool Excepted(const Include& i) {
  for (const Exception& e : kKnownExceptions)
    if (i.file == e.file && i.target == e.include) return true;
  return false;
}

// ---- tests ----------------------------------------------------------------------------------------

TEST(DependencyRules, TableDecidesEachKindOfEdge) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"game/missions/QuestManager.cpp", "game/hud/Tutorials.h", true},
      {"game/missions/QuestManager.cpp", "engine/ui/Text.h", true},
      {"game/hero/StatusC.cpp", "game/missions/QuestManager.h", false},   // a death goes up through MissionEvents
      {"game/hud/gameplay.cpp", "game/services/MaxSDKManager.h", false},  // ads go through the ports
      {"game/missions/QuestManager.cpp", "game/services/MaxSDKManager.h", false},
      {"game/services/MissionPorts.cpp", "game/base/Services.h", true},
      {"game/world/DamageAreaC.cpp", "game/hero/StatusC.h", true},
      {"game/hero/StatusC.cpp", "game/world/DayNight.h", false},
      {"game/world/DayNight.cpp", "game/enemies/AIsetC.h", false},  // siblings
      {"game/bot/HeroBotC.cpp", "game/missions/QuestManager.h", true},
      {"game/missions/Quests.cpp", "game/bot/HeroBotC.h", false},
      {"engine/ui/Text.cpp", "game/hud/gameplay.h", false},
      {"engine/kits/MinimapItem.cpp", "app/Runner.h", false},
      {"engine/core/World.cpp", "engine/render/Ray.h", false},
      {"engine/physics/Physics.h", "engine/core/World.h", true},
      {"app/Runner.cpp", "game/bot/HeroBotC.h", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to << ": " << Check(c.from, c.to);
}

TEST(DependencyRules, IncludeLinesAreReadWithTheirSpacing) {
  EXPECT_EQ(QuotedInclude("#include \"game/base/Link.h\""), "game/base/Link.h");
  EXPECT_EQ(QuotedInclude("  #  include  \"engine/core/World.h\"  // why"), "engine/core/World.h");
  EXPECT_EQ(QuotedInclude("#include <vector>"), "");
  EXPECT_EQ(QuotedInclude("// #include \"game/hero/StatusC.h\""), "");
  EXPECT_EQ(QuotedInclude("#include \"unterminated"), "");
}

TEST(DependencyRules, AFolderWithoutARowFails) {
  EXPECT_NE(Check("game/newthing/X.cpp", "game/base/Link.h"), "");
  EXPECT_EQ(Check("game/newthing/X.cpp", "game/newthing/Y.h"), "");  // inside itself is always fine
}

TEST(DependencyRules, EveryIncludeOfTheTreeKeepsTheTable) {
  std::vector<Include> all = ScanTree();
  ASSERT_GT(all.size(), 500u) << "the source tree was not found at " << VZ_SOURCE_DIR;
  std::string broken;
  for (const Include& i : all) {
    if (Excepted(i)) continue;
    if (std::string why = Check(i.file, i.target); !why.empty())
      broken += "  " + i.file + ":" + std::to_string(i.line) + " includes " + i.target + " (" + why + ")\n";
  }
  EXPECT_TRUE(broken.empty()) << "includes against the dependency table:\n" << broken;
}

TEST(DependencyRules, EveryKnownExceptionStillExists) {
  std::vector<Include> all = ScanTree();
  for (const Exception& e : kKnownExceptions) {
    bool found = false;
    for (const Include& i : all) found = found || (i.file == e.file && i.target == e.include);
    EXPECT_TRUE(found) << e.file << " no longer includes " << e.include << ": remove it from the known exceptions";
  }
}

}  // namespace
