// The loadout screen's unlock pop-up, at 16:9, at a 20:9 phone and at a 4:3 tablet: clear of the screen's
// title, on the screen, each card's texts fitting their rectangles, and each card naming its item; and
// the preview hero's cap on top of his head.
#include <gtest/gtest.h>

#include <string>

#include "app/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StickmanRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UI.h"
#include "tests/game/fixtures/UiRects.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace powers_test {
namespace {

class LoadoutLayoutTest : public hero_world_test::WorldFixture {
 protected:
  vz::ui::Rect RectOf(const std::string& path) { return game_test::ScreenRectOf(*world, path); }
  static bool Overlap(const vz::ui::Rect& a, const vz::ui::Rect& b) { return game_test::Overlap(a, b); }
};

TEST_F(LoadoutLayoutTest, TheUnlockPopupNamesItsItemAndKeepsClearOfTheTitleAtEachShape) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("InAppPurchase"));
  world->Tick(1.0f / 60);
  vz::GameObject* popup = world->FindAny("UnlockPopup");
  ASSERT_TRUE(popup);
  popup->GetComponent<vz::ui::Canvas>()->SetEnabled(true);
  world->FindAny("UnlockPopup/Box/Caption")->SetActive(true);
  const std::string names[] = {"HELMET", "MASK", "CLAWS", "WEB", "SWORD", "HAMMER"};
  struct Size {
    int w, h;
  } sizes[] = {{1920, 1080}, {2400, 1080}, {1600, 1200}, {1280, 720}};
  for (int item = 0; item < 6; ++item) {
    const std::string card = "UnlockPopup/Box/Items/Item" + std::to_string(item);
    world->FindAny(card)->SetActive(true);
    auto* name = world->FindAny(card + "/Name")->GetComponent<vz::ui::Text>();
    EXPECT_EQ(name->text, names[item]);
    auto* hint = world->FindAny(card + "/Hint")->GetComponent<vz::ui::Text>();
    EXPECT_EQ(hint->text.find("loadout screen"), std::string::npos) << "it shows on the loadout screen itself";
    for (const Size& s : sizes) {
      vz::platform::SetScreenSize(s.w, s.h);
      vz::ui::UISystem::Current()->Build(false);
      const std::string at = card + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      const vz::ui::Rect box = RectOf(card), title = RectOf("MainCanvas/Title");
      EXPECT_FALSE(Overlap(box, title)) << at << ": over the title " << box.y << " " << title.yMax();
      EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.xMax() <= s.w && box.yMax() <= s.h) << at << ": off the screen";
      for (const std::string& path : {card + "/Name", card + "/Hint", std::string("UnlockPopup/Box/Caption")}) {
        vz::GameObject* go = world->FindAny(path);
        ASSERT_TRUE(go) << path;
        auto* text = go->GetComponent<vz::ui::Text>();
        const vz::ui::Rect r = go->GetComponent<vz::ui::RectTransform>()->screenRect();
        const float scale = go->GetComponentInParent<vz::ui::Canvas>()->ScaleFor(s.w, s.h);
        vz::Vec2 need =
            vz::ui::MeasureText(vz::ui::FontSet::Shared(), text->text, text->fontSize * scale, text->bold, 0, text->lineSpacing);
        EXPECT_LE(need.x, r.w + 1) << at << " \"" << text->text << "\"";
        EXPECT_LE(need.y, r.h + 2) << at << " \"" << text->text << "\"";
        EXPECT_TRUE(Overlap(r, box)) << at << " \"" << text->text << "\" is on its card";
      }
    }
    world->FindAny(card)->SetActive(false);
  }
}

// The preview hero's cap sits on the crown of his head: its dome and its peak above the middle of the head
// (where a face's eyes are), not round it like a blindfold.
TEST_F(LoadoutLayoutTest, TheCapSitsAboveTheEyes) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("InAppPurchase"));
  const std::string model = "Stage/Turntable/Player/Model/Hips/Spine/Chest/";
  vz::GameObject* body = world->FindAny(model + "Character0");
  vz::GameObject* crown = world->FindAny(model + "Neck/Head/HeadItems/Cap/Crown");
  vz::GameObject* peak = world->FindAny(model + "Neck/Head/HeadItems/Cap/Peak");
  ASSERT_TRUE(body && crown && peak);
  // The head is a ball three quarters of its radius up the head joint (the renderer's own rule).
  const float radius = body->GetComponent<vz::StickmanRenderer>()->headRadius;
  const float middle = 0.75f * radius;
  auto lowest = [](vz::GameObject* go) {
    auto* mesh = go->GetComponent<vz::MeshRenderer>();
    return go->transform()->localPosition().y + mesh->center.y - mesh->size.y * 0.5f;
  };
  EXPECT_GT(crown->transform()->localPosition().y, middle + 0.25f * radius) << "the dome covers the top of the head";
  EXPECT_GT(lowest(peak), middle) << "the peak is above the eyes";
}

}  // namespace
}  // namespace powers_test
