// The check every hostile-content test makes: the scene is refused, an error starts as expected, and
// nothing of it is left in the world.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"

namespace vz::test {

inline void ExpectRefused(World& world, const std::string& what, const std::string& scene, const std::string& error) {
  content::LoadResult r = content::LoadSceneText(world, scene, "Main.json");
  EXPECT_FALSE(r.ok) << what;
  bool found = false;
  for (const auto& e : r.errors) found |= e.rfind(error, 0) == 0;
  EXPECT_TRUE(found) << what << "\n  wanted: " << error << "\n  got:    " << r.Message();
  EXPECT_EQ(world.objectCount(), 0u) << what;
}

}  // namespace vz::test
