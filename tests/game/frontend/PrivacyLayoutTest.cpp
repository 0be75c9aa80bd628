// The privacy panel of a first start hides what runs behind it: opaque, and over the logo's and the main
// menu's titles at 16:9, at a 20:9 phone and at a 4:3 tablet.
#include <gtest/gtest.h>

#include <string>

#include "app/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tests/game/fixtures/UiRects.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace frontend_test {
namespace {

class PrivacyLayoutTest : public hero_world_test::WorldFixture {
 protected:
  vz::ui::Rect RectOf(const std::string& path) { return game_test::ScreenRectOf(*world, path); }
};

TEST_F(PrivacyLayoutTest, ThePrivacyPanelIsOpaqueOverTheLogoAndTheMenuTitleAtEachShape) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
  world->Tick(1.0f / 60);
  vz::GameObject* box = world->FindAny("PrivacyCanvas/Box");
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->activeInHierarchy()) << "a first start shows the privacy panel";
  EXPECT_FLOAT_EQ(box->GetComponent<vz::ui::Image>()->color.a, 1.0f) << "nothing shows through its text";
  // The studio's name and the game's title are the large texts behind it; the menu's loading canvas
  // comes up behind it as the logo ends.
  world->FindAny("MenuRoot")->SetActive(true);
  world->FindAny("MenuRoot/LoadingCanvas")->SetActive(true);
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1600, 1200}}) {
    vz::platform::SetScreenSize(w, h);
    vz::ui::UISystem::Current()->Build(false);
    const vz::ui::Rect panel = RectOf("PrivacyCanvas/Box");
    for (const char* behind : {"LogoCanvas/Studio", "LogoCanvas/Badge", "LogoCanvas/Presents", "LogoCanvas/LoadObj",
                               "MenuRoot/LoadingCanvas/Title", "MenuRoot/LoadingCanvas/Bar"}) {
      const vz::ui::Rect r = RectOf(behind);
      EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.xMax() <= panel.xMax() && r.yMax() <= panel.yMax())
          << behind << " at " << w << "x" << h << " reaches past the panel: " << r.x << "," << r.y << " " << r.w << "x" << r.h
          << " in " << panel.x << "," << panel.y << " " << panel.w << "x" << panel.h;
    }
  }
}

}  // namespace
}  // namespace frontend_test
