// Physical sizes, centres, masses and transforms from content: past their bounds they once aborted the game
// inside the physics library; now the loader refuses them with file and place.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"

namespace vz::test {
namespace {

using content::LoadResult;
using content::LoadSceneText;

// Feeds one-object scene texts to the loader and checks that a physical value past its bounds
// fails the load with an error at the exact JSON path, while values inside or on the bounds load.
// One fixture world serves every load in a test, so each case must leave it empty: a refused scene
// may add no objects, and an accepted one is destroyed before the next load.
struct PhysicalBoundsTest : ::testing::Test {
  World world;
  LoadResult Load(const std::string& text) { return LoadSceneText(world, text, "Main.json"); }

  void ExpectRefused(const std::string& what, const std::string& scene, const std::string& error) {
    LoadResult r = Load(scene);
    EXPECT_FALSE(r.ok) << what;
    bool found = false;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // case may give the path alone or add the opening words of the message, and one matching error
    // among several is enough.
    for (const auto& e : r.errors) found |= e.rfind(error, 0) == 0;
    EXPECT_TRUE(found) << what << "\n  wanted: " << error << "\n  got:    " << r.Message();
    // The count covers the whole world, so objects left over from an earlier case would fail here
    // too.
    EXPECT_EQ(world.objectCount(), 0u) << what;
  }
};

// Both arguments are spliced in as raw text, so fields must itself be a complete JSON object.
std::string WithComponent(const std::string& type, const std::string& fields) {
  return R"({"objects": [{"name": "A", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}]}";
}

// The radius 1e39 fits a double but is beyond the largest float, about 3.4e38, so it has to be
// refused too. The last row puts 10000 and 0, both ends of the range, in one box and expects it to
// load.
TEST_F(PhysicalBoundsTest, PhysicalValuesPastTheirBoundsAreRefusedAndSaneOnesBuild) {
  const struct {
    const char* what;
    const char* type;
    const char* fields;
    const char* error;  // empty: the scene loads
  } cases[] = {
      {"huge capsule radius", "CapsuleCollider", R"({"radius": 1e13})",
       "Main.json: objects[0].components[0].fields.radius: \"radius\" must be a finite number from 0 to 10000"},
      {"negative capsule height", "CapsuleCollider", R"({"height": -2})", "Main.json: objects[0].components[0].fields.height"},
      {"huge box", "BoxCollider", R"({"size": [1e13, 1, 1]})", "Main.json: objects[0].components[0].fields.size"},
      {"negative box", "BoxCollider", R"({"size": [1, -1e13, 1]})", "Main.json: objects[0].components[0].fields.size"},
      {"far centre", "BoxCollider", R"({"center": [0, 1e30, 0]})", "Main.json: objects[0].components[0].fields.center"},
      {"float overflow", "SphereCollider", R"({"radius": 1e39})", "Main.json: objects[0].components[0].fields.radius"},
      {"huge mass", "Rigidbody", R"({"mass": 1e12})", "Main.json: objects[0].components[0].fields.mass"},
      {"sane capsule", "CapsuleCollider", R"({"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]})", ""},
      {"sane box at the limit", "BoxCollider", R"({"size": [10000, 0, 1]})", ""},
  };
  for (const auto& c : cases) {
    std::string scene = WithComponent(c.type, c.fields);
    if (!*c.error) {
      LoadResult r = Load(scene);
      EXPECT_TRUE(r.ok) << c.what << ": " << r.Message();
      // The refusals after the loop expect no objects in the world, so what this scene built must
      // go at once.
      for (GameObject* g : world.RootObjects()) world.DestroyNow(g);
      continue;
    }
    ExpectRefused(c.what, scene, c.error);
  }
  ExpectRefused("far position", R"({"objects": [{"name": "A", "transform": {"position": [0, 0, 1e30]}}]})",
                "Main.json: objects[0].transform.position: each value must be a finite number");
  ExpectRefused("huge scale", R"({"objects": [{"name": "A", "transform": {"scale": [1e13, 1, 1]}}]})",
                "Main.json: objects[0].transform.scale: each value must be a finite number");
}

}  // namespace
}  // namespace vz::test
