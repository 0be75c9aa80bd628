// The ad manager's template loads, and one manager is left when every scene carries an instance.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Resources.h"
#include "game/services/AppOpenManager.h"
#include "game/services/MaxSDKManager.h"
#include "tests/game/services/AdFixture.h"

namespace {

class TemplateTest : public vz::testing::ServicesFixture {};

TEST_F(TemplateTest, EveryScenesInstanceLeavesOneManager) {
  // An absolute path into the source tree, so the template is found whatever directory the test is
  // run from.
  vz::Resources::SetSearchPaths({std::string(VZ_SOURCE_DIR) + "/content"});
  vz::content::Install(*world);
  auto first = vz::content::LoadSceneText(*world, R"({"objects": [{"template": "MaxSDKManager"}]})", "First.json");
  ASSERT_TRUE(first) << first.Message();
  // Gives the manager time to register itself as the instance.
  Frames(2);
  vz::Ref<MaxSDKManager> kept = MaxSDKManager::instance;
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->GetComponent<AppOpenManager>());
  // This flag is what carries the first manager into later scenes, where it meets their own
  // copies.
  EXPECT_TRUE(kept->gameObject()->keepOnLoad());

  // The second copy brings its own AppOpenManager. Neither its arrival nor its removal may take
  // over or clear the static Instance, so the last check compares the owning object and not just
  // that one exists.
  auto second = vz::content::LoadSceneText(*world, R"({"objects": [{"template": "MaxSDKManager"}]})", "Second.json");
  ASSERT_TRUE(second) << second.Message();
  Frames(2);
  EXPECT_EQ(MaxSDKManager::instance.get(), kept.get());
  EXPECT_EQ(world->FindAllNamed("MaxSDKManager").size(), 1u);
  ASSERT_TRUE(AppOpenManager::Instance) << "the app-open ad must outlive the removed copy";
  EXPECT_EQ(AppOpenManager::Instance->gameObject(), kept->gameObject());
}

}  // namespace
