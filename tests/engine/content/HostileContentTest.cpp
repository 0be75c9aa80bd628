// Content that once crashed the game or corrupted memory: a number in a list of references, numbers past a
// double, nesting past any sane depth. Each is refused with file and place.
#include <string>

#include "tests/engine/content/ContentFixture.h"

namespace vz::test {
namespace {

using content::LoadResult;
using content::LoadSceneText;

struct HostileContentTest : ContentTest {
  World world;
  LoadResult Load(const std::string& text) { return LoadSceneText(world, text, "Main.json"); }

  void ExpectRefused(const std::string& what, const std::string& scene, const std::string& error) {
    logsink::ClearCapture();
    LoadResult r = Load(scene);
    EXPECT_FALSE(r.ok) << what;
    bool found = false;
    for (const auto& e : r.errors) found |= e.rfind(error, 0) == 0;
    EXPECT_TRUE(found) << what << "\n  wanted: " << error << "\n  got:    " << r.Message();
    EXPECT_EQ(world.objectCount(), 0u) << what;
  }
};

TEST_F(HostileContentTest, ANumberInAListOfReferencesIsRefusedWithoutTouchingFreedMemory) {
  // The references before the bad entry once stayed queued, pointing into the refused list's storage.
  Write("templates/Body.json", R"({"name": "Body", "children": [{"name": "J0"}, {"name": "J1"}],
    "components": [{"type": "Mover", "fields": {"list": ["J0", "J1", "J0", "J1", 5]}}]})");
  ExpectRefused("number among references", R"({"objects": [{"template": "Body"}]})",
                "templates/Body.json: components[0].fields.list[4]: expected an object reference");
  ExpectRefused("number among scene references",
                R"({"objects": [{"name": "B"}, {"components": [{"type": "Mover", "fields": {"list": ["B", "B", 7]}}]}]})",
                "Main.json: objects[1].components[0].fields.list[2]: expected an object reference");
}

TEST_F(HostileContentTest, NumbersPastADoubleAndDeepNestingAreLocatedErrors) {
  ExpectRefused("overflowing number",
                "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Mover\", \"fields\": {\"speed\": 1e999}}]}]}",
                "Main.json: line 2, column");
  for (int depth : {30000, 100000}) {
    std::string deep = R"({"objects": [{"components": [{"type": "Mover", "fields": {"target": )" + std::string(depth, '[') +
                       std::string(depth, ']') + "}}]}]}";
    ExpectRefused("nesting " + std::to_string(depth), deep, "Main.json: line 1, column");
    EXPECT_TRUE(logsink::Contains("nested deeper than")) << depth;
  }
}

TEST_F(HostileContentTest, ARunawayUnknownNameIsRefusedInOneShortLine) {
  // Suggesting a near name once compared 4 million characters with every type name (seconds per load).
  const std::string name(4'000'000, 'M');
  LoadResult r = Load(R"({"objects": [{"components": [{"type": ")" + name + R"("}]}]})");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.errors.front().rfind("Main.json: objects[0].components[0].type: unknown component type \"MMM", 0), 0u)
      << r.errors.front().substr(0, 200);
  EXPECT_NE(r.errors.front().find("(4000000 characters)"), std::string::npos);
  EXPECT_LT(r.errors.front().size(), 300u);
}

}  // namespace
}  // namespace vz::test
