// Every text of the gameplay scene's HUD and panels fits its own rectangle and the screen, at 16:9,
// at a 20:9 phone (2400x1080) and at a 4:3 tablet (1600x1200), with a display cut-out's safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/clients/LocalAdNetwork.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UI.h"
#include "game/base/MissionTable.h"
#include "game/hud/MissionCelebration.h"
#include "game/missions/QuestManager.h"
#include "game/missions/Quests.h"
#include "tests/game/fixtures/HeroFixture.h"

namespace hero_test {
namespace {

class LayoutTest : public HeroFixture {
 protected:
  int checked = 0;  // texts looked at by the last Misfits
  static void ShowAll(vz::GameObject* go) {
    go->SetActive(true);
    for (vz::Transform* t : go->transform()->children()) ShowAll(t->gameObject());
  }
  // Shows every panel, page, pop-up and note at once: each text is checked on its own.
  void ShowEverything() {
    for (const char* root : {"PanelsCanvas", "TutorialCanvas", "HomePopUpCanvas", "NotifierCanvas", "HudCanvas"}) {
      vz::GameObject* canvas = world->FindAny(root);
      ASSERT_TRUE(canvas) << root;
      ShowAll(canvas);
    }
  }

  // What does not fit, one line per text.
  std::vector<std::string> Misfits(int w, int h) {
    std::vector<std::string> out;
    checked = 0;
    vz::ui::UISystem::Current()->Build(false);
    for (vz::ui::Text* text : vz::FindObjectsOfType<vz::ui::Text>()) {
      if (text->text.empty() || !text->gameObject()->activeInHierarchy()) continue;
      auto* rt = text->GetComponent<vz::ui::RectTransform>();
      auto* canvas = text->GetComponentInParent<vz::ui::Canvas>();
      if (!rt || !canvas || !rt->laidOut()) continue;
      const vz::ui::Rect& r = rt->screenRect();
      float s = canvas->ScaleFor(w, h);
      ++checked;
      std::string where = text->transform()->Path() + " \"" + text->text.substr(0, 40) + "\"";
      if (r.x < -1 || r.y < -1 || r.xMax() > w + 1 || r.yMax() > h + 1)
        out.push_back(where + ": off the screen at " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                      std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)));
      vz::Vec2 need = vz::ui::MeasureText(vz::ui::FontSet::Shared(), text->text, text->fontSize * s, text->bold,
                                          text->wrap ? r.w : 0, text->lineSpacing);
      if (need.x > r.w + 1 || need.y > r.h + 2)
        out.push_back(where + ": needs " + std::to_string(int(need.x)) + "x" + std::to_string(int(need.y)) + ", has " +
                      std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)));
    }
    return out;
  }
};

struct Size {
  int w, h;
  const char* safe;  // the setting "screen.safeArea"
};

TEST_F(LayoutTest, EveryTextFitsItsRectangleAndTheScreenAtEachShape) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  ShowEverything();
  auto* quests = vz::FindObjectOfType<Quests>();
  ASSERT_TRUE(quests);
  vz::GameObject* statement = world->FindAny("PanelsCanvas/InfoBox/Box/Statement");
  ASSERT_TRUE(statement);
  auto* statementText = statement->GetComponent<vz::ui::Text>();
  // The celebration over the success shot names the mission won.
  vz::GameObject* won = world->FindAny("PanelsCanvas/CelebrationOverlay/Mission");
  ASSERT_TRUE(won);
  auto* wonText = won->GetComponent<vz::ui::Text>();
  const Size sizes[] = {{1920, 1080, ""}, {2400, 1080, "90,0,90,0"}, {1600, 1200, ""}, {1280, 720, ""}};
  std::set<std::string> misfits;  // a text outside the briefing fails once, not once per mission
  for (const Size& size : sizes) {
    vz::platform::SetScreenSize(size.w, size.h);
    vz::platform::Settings::Set("screen.safeArea", size.safe);
    // Each mission's briefing in turn: the longest statement decides.
    for (size_t i = 0; i < quests->allQuests.size(); ++i) {
      const auto& q = quests->allQuests[i];
      statementText->text = q.statement;
      wonText->text = MissionCelebration::MissionLine(int(i), q.name, int(i) == missiontable::kFreeRoam);
      for (const std::string& m : Misfits(size.w, size.h))
        misfits.insert(std::to_string(size.w) + "x" + std::to_string(size.h) + ": " + m);
      EXPECT_GT(checked, 60) << "the panels' texts were laid out";
    }
  }
  for (const std::string& m : misfits) ADD_FAILURE() << m;
  // The cut-out's strip at each side stays clear: the coins at the left edge and the minimap's toggle
  // at the right move in by the insets.
  vz::platform::SetScreenSize(2400, 1080);
  for (const char* safe : {"", "90,0,90,0"}) {
    vz::platform::Settings::Set("screen.safeArea", safe);
    vz::ui::UISystem::Current()->Build(false);
    auto* coins = world->FindAny("HudCanvas/Coins")->GetComponent<vz::ui::RectTransform>();
    auto* pause = world->FindAny("HudCanvas/PauseButton")->GetComponent<vz::ui::RectTransform>();
    EXPECT_GE(coins->screenRect().x, *safe ? 90.0f : 0.0f) << safe;
    EXPECT_LT(coins->screenRect().x, *safe ? 130.0f : 40.0f) << safe;
    EXPECT_LE(pause->screenRect().xMax(), 2400.0f - (*safe ? 90.0f : 0.0f)) << safe;
  }
}

// The bottom banner stays out of the thumb's reach on the stick: the knob's full travel from the base's
// centre, plus a thumb's width (the knob's own size) beyond it, never meets the banner's rectangle.
TEST_F(LayoutTest, TheBottomBannerIsOutOfTheThumbsReachOfTheJoystickAtEachShape) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  vz::GameObject* stick = world->FindAny("ControlsCanvas/Joystick");
  ASSERT_TRUE(stick);
  auto* joystick = stick->GetComponent<vz::ui::Joystick>();
  ASSERT_TRUE(joystick && joystick->knob);
  auto* canvas = stick->GetComponentInParent<vz::ui::Canvas>();
  const Size sizes[] = {{1920, 1080, ""}, {2400, 1080, ""}, {2400, 1080, "90,0,90,0"}, {1600, 1200, ""}};
  for (const Size& size : sizes) {
    vz::platform::SetScreenSize(size.w, size.h);
    vz::platform::Settings::Set("screen.safeArea", size.safe);
    vz::ui::UISystem::Current()->Build(false);
    auto* base = stick->GetComponent<vz::ui::RectTransform>();
    vz::platform::SafeInsets in = vz::platform::SafeArea();
    float s = canvas->ScaleFor(size.w - in.left - in.right, size.h - in.top - in.bottom);
    vz::Vec2 centre = base->screenRect().center();
    float travel = (joystick->range > 0 ? joystick->range : base->sizeDelta.x * 0.5f) * s;
    float thumb = joystick->knob->sizeDelta.x * s;
    vz::ads::AdView banner;
    banner.format = vz::ads::AdFormat::Banner;
    banner.position = vz::ads::BannerPosition::BottomCenter;
    auto r = vz::ads::LocalAdNetwork::ViewRect(banner, size.w, size.h);
    float dx = std::max({r.x - centre.x, 0.0f, centre.x - (r.x + r.w)});
    float dy = std::max({r.y - centre.y, 0.0f, centre.y - (r.y + r.h)});
    float gap = std::sqrt(dx * dx + dy * dy);
    EXPECT_GT(gap, travel + thumb) << size.w << "x" << size.h << " " << size.safe << ": the banner is " << int(gap)
                                   << " px from the stick's centre, the thumb reaches " << int(travel + thumb);
  }
}

}  // namespace
}  // namespace hero_test
