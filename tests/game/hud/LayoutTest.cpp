// Every text of the gameplay scene's HUD and panels fits its own rectangle and the screen, at 16:9,
// at a 20:9 phone (2400x1080) and at a 4:3 tablet (1600x1200), with a display cut-out's safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "engine/clients/LocalAdNetwork.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UI.h"
#include "game/base/MissionTable.h"
#include "game/hud/MissionCelebration.h"
#include "game/hud/Minimap.h"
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
    for (const char* root : {"PanelsCanvas", "TutorialCanvas", "HomePopUpCanvas", "NotifierCanvas", "HudCanvas", "VehicleHud",
                             "CarControls", "FlyingControls"}) {
      vz::GameObject* canvas = world->FindAny(root);
      ASSERT_TRUE(canvas) << root;
      ShowAll(canvas);
    }
  }

  // A control's rectangle with those of its pieces (a caption under a button belongs to it); of a
  // centred caption only its letters count, not the room around them.
  static vz::ui::Rect Extent(vz::GameObject* go) {
    vz::ui::Rect r;
    if (auto* rt = go->GetComponent<vz::ui::RectTransform>(); rt && rt->laidOut()) {
      r = rt->screenRect();
      auto* text = go->GetComponent<vz::ui::Text>();
      auto* canvas = go->GetComponentInParent<vz::ui::Canvas>();
      if (text && canvas && text->alignment == vz::ui::TextAnchor::MiddleCenter && !text->text.empty()) {
        vz::platform::SafeInsets in = vz::platform::SafeArea();
        float s =
            canvas->ScaleFor(vz::platform::ScreenWidth() - in.left - in.right, vz::platform::ScreenHeight() - in.top - in.bottom);
        vz::Vec2 need = vz::ui::MeasureText(vz::ui::FontSet::Shared(), text->text, text->fontSize * s, text->bold,
                                            text->wrap ? r.w : 0, text->lineSpacing);
        vz::Vec2 c = r.center();
        r = {c.x - std::min(need.x, r.w) / 2, c.y - std::min(need.y, r.h) / 2, std::min(need.x, r.w), std::min(need.y, r.h)};
      }
    }
    for (vz::Transform* t : go->transform()->children()) {
      vz::ui::Rect k = Extent(t->gameObject());
      if (k.Empty()) continue;
      if (r.Empty()) r = k;
      float x0 = std::min(r.x, k.x), y0 = std::min(r.y, k.y);
      r = {x0, y0, std::max(r.xMax(), k.xMax()) - x0, std::max(r.yMax(), k.yMax()) - y0};
    }
    return r;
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

  // The screen at this shape, the interface laid out again.
  void LayOut() const {
    vz::platform::SetScreenSize(w, h);
    vz::platform::Settings::Set("screen.safeArea", safe);
    vz::ui::UISystem::Current()->Build(false);
  }
  // The minimap's square on screen, top-left origin as the interface's rectangles.
  vz::ui::Rect MinimapRect() const {
    vz::Vec4 v = Minimap::Viewport(float(w), float(h));
    return vz::ui::Rect(v.x, float(h) - v.y - v.w, v.z, v.w);
  }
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
  // The notifier's longest line (the notifier tutorial's).
  vz::GameObject* note = world->FindAny("NotifierCanvas/Notifier/Text");
  ASSERT_TRUE(note);
  note->GetComponent<vz::ui::Text>()->text = "Quests Notification will be displayed here";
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

// Every canvas of the gameplay scene scales as the HUD does and keeps clear of a cut-out: one scaled on
// its own put the gadget and rope buttons among the others' at 4:3.
TEST_F(LayoutTest, EveryGameplayCanvasScalesAsTheHudAndKeepsTheSafeArea) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  auto* hud = world->FindAny("HudCanvas")->GetComponent<vz::ui::Canvas>();
  ASSERT_TRUE(hud);
  int seen = 0;
  std::vector<vz::ui::Canvas*> canvases;  // inactive ones too: the car and flying controls wait hidden
  world->ForEachObject([&](vz::GameObject* go) {
    if (auto* c = go->GetComponent<vz::ui::Canvas>()) canvases.push_back(c);
  });
  for (vz::ui::Canvas* c : canvases) {
    ++seen;
    const std::string path = c->transform()->Path();
    for (const Size& size : {Size{1920, 1080, ""}, Size{2400, 1080, ""}, Size{1600, 1200, ""}})
      EXPECT_FLOAT_EQ(c->ScaleFor(size.w, size.h), hud->ScaleFor(size.w, size.h)) << path << " at " << size.w << "x" << size.h;
    EXPECT_TRUE(c->safeArea) << path;
  }
  EXPECT_GT(seen, 8) << "the HUD, panels, tutorial, powers and vehicle canvases";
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
    size.LayOut();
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

// A tutorial page stays on screen while the player tries what it teaches, so the card and its skip
// button must leave every control that can show meanwhile clear: the rope button sat 28 px inside the
// card at 16:9, the form buttons and the combo count were under it or its skip button.
TEST_F(LayoutTest, TheTutorialCardLeavesEveryControlClearAtEachShape) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  // Pieces that never share the screen with a page: the mission's own (the mission starts after the
  // tutorial), the controls the pages switch off, and pop-ups and markers that are not controls.
  const std::set<std::string> never = {"HudCanvas/TargetPanel", "HudCanvas/TimerLabel",  "HudCanvas/Objective",
                                       "HudCanvas/InfoButton",  "HudCanvas/PauseButton", "PowersCanvas/RopeTutorial",
                                       "PowersCanvas/Aim",      "PowersCanvas/BiteImage"};
  const std::set<std::string> notHud = {"PanelsCanvas", "NotifierCanvas", "HomePopUpCanvas", "TutorialCanvas", "UnlockPopup"};
  std::vector<vz::GameObject*> canvases;
  world->ForEachObject([&](vz::GameObject* go) {
    if (go->GetComponent<vz::ui::Canvas>() && !notHud.count(go->name)) canvases.push_back(go);
  });
  ASSERT_GT(canvases.size(), 5u);
  for (vz::GameObject* c : canvases) ShowAll(c);
  vz::GameObject* tut = world->FindAny("TutorialCanvas");
  ASSERT_TRUE(tut);
  ShowAll(tut);
  vz::GameObject* skip = world->FindAny("TutorialCanvas/SkipButton");
  vz::GameObject* panel = world->FindAny("TutorialCanvas/TutorialPanel");
  ASSERT_TRUE(skip && panel);
  auto* map = vz::FindObjectOfType<Minimap>();
  ASSERT_TRUE(map);
  const Size sizes[] = {{1920, 1080, ""}, {2400, 1080, ""}, {2400, 1080, "90,0,90,0"}, {1600, 1200, ""}};
  for (const Size& size : sizes) {
    size.LayOut();
    std::vector<std::pair<std::string, vz::ui::Rect>> controls;
    controls.push_back({"the minimap", size.MinimapRect()});
    for (vz::ui::Image* im : vz::FindObjectsOfType<vz::ui::Image>()) {
      if (!im->raycastTarget || !im->gameObject()->activeInHierarchy()) continue;
      auto* canvas = im->GetComponentInParent<vz::ui::Canvas>();
      if (!canvas || canvas->gameObject() == tut || notHud.count(canvas->gameObject()->name)) continue;
      std::string path = im->transform()->Path();
      bool skipIt = false;
      for (const std::string& n : never) skipIt |= path.rfind(n, 0) == 0;
      if (skipIt) continue;
      vz::ui::Rect r = Extent(im->gameObject());
      if (!r.Empty()) controls.push_back({path, r});
    }
    EXPECT_GT(controls.size(), 15u) << "the HUD's controls were laid out";
    std::vector<std::pair<std::string, vz::ui::Rect>> mine = {{"the skip button", Extent(skip)}};
    for (vz::Transform* t : panel->transform()->children())
      if (auto* rt = t->gameObject()->GetComponent<vz::ui::RectTransform>()) mine.push_back({t->Path(), rt->screenRect()});
    ASSERT_GT(mine.size(), 2u);
    for (const auto& [what, r] : mine) {
      EXPECT_FALSE(r.Empty()) << what;
      EXPECT_GE(r.x, 0.0f) << what;
      EXPECT_LE(r.xMax(), float(size.w)) << what;
      for (const auto& [path, c] : controls) {
        vz::ui::Rect o = r.Intersect(c);
        EXPECT_TRUE(o.Empty()) << size.w << "x" << size.h << " " << size.safe << ": " << what << " covers " << path << " by "
                               << int(o.w) << "x" << int(o.h) << " px";
      }
    }
  }
}

// On foot every control of the HUD has its own place: the eat button, shown beside food, lay under
// the gadget button. The car's and the flying form's controls replace these and are left out; the
// form buttons that take turns at one place (Fly and Walk, Drive and Leave car) are one control.
TEST_F(LayoutTest, TheControlsOnFootNeverCoverOneAnotherAtEachShape) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  const std::set<std::string> canvases = {"HudCanvas",  "OtherButtonsCanvas", "ControlsCanvas", "PowersCanvas",
                                          "VehicleHud", "RollControls",       "HomePopUpCanvas"};
  // Not controls: the rope's tutorial pop-ups, its aiming cross and the bite flash over the hero.
  const std::set<std::string> skip = {"PowersCanvas/RopeTutorial", "PowersCanvas/Aim", "PowersCanvas/BiteImage",
                                      "VehicleHud/Walk", "VehicleHud/WalkFromDrive"};
  std::vector<vz::GameObject*> shown;
  world->ForEachObject([&](vz::GameObject* go) {
    if (go->GetComponent<vz::ui::Canvas>() && canvases.count(go->name)) shown.push_back(go);
  });
  ASSERT_EQ(shown.size(), canvases.size());
  for (vz::GameObject* c : shown) ShowAll(c);
  const Size sizes[] = {{1920, 1080, ""}, {2400, 1080, ""}, {2400, 1080, "90,0,90,0"}, {1600, 1200, ""}};
  for (const Size& size : sizes) {
    size.LayOut();
    std::vector<std::pair<std::string, vz::ui::Rect>> controls;
    controls.push_back({"the minimap", size.MinimapRect()});
    for (vz::ui::Image* im : vz::FindObjectsOfType<vz::ui::Image>()) {
      auto* canvas = im->GetComponentInParent<vz::ui::Canvas>();
      if (!im->raycastTarget || !canvas || !canvases.count(canvas->gameObject()->name)) continue;
      std::string path = im->transform()->Path();
      bool inside = false;  // a piece of a control already taken (a knob in its stick), or skipped
      for (const std::string& n : skip) inside |= path.rfind(n, 0) == 0;
      for (vz::Transform* t = im->transform()->parent(); t && !inside; t = t->parent())
        if (auto* up = t->gameObject()->GetComponent<vz::ui::Image>(); up && up->raycastTarget && t != canvas->transform())
          inside = true;
      if (inside) continue;
      vz::ui::Rect r = Extent(im->gameObject());
      if (!r.Empty()) controls.push_back({path, r});
    }
    EXPECT_GE(controls.size(), 14u) << "the HUD's controls were laid out";
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        vz::ui::Rect o = controls[i].second.Intersect(controls[j].second);
        EXPECT_TRUE(o.Empty()) << size.w << "x" << size.h << " " << size.safe << ": " << controls[i].first << " and "
                               << controls[j].first << " share " << int(o.w) << "x" << int(o.h) << " px";
      }
  }
}

// The mission panels (briefing, result, failure, the last mission's card) are opaque: the city must not
// show through their text. Pieces inside an opaque panel (a reward band) may tint it.
TEST_F(LayoutTest, TheMissionPanelsAreOpaque) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  ShowAll(world->FindAny("PanelsCanvas"));
  int panels = 0;
  for (vz::ui::Image* im : vz::FindObjectsOfType<vz::ui::Image>()) {
    std::string path = im->transform()->Path();
    // The celebration's glow over the success shot is an overlay, not a panel.
    if (im->sprite != "panel" || path.rfind("PanelsCanvas/", 0) != 0 || path.rfind("PanelsCanvas/CelebrationOverlay", 0) == 0)
      continue;
    bool inPanel = false;
    for (vz::Transform* t = im->transform()->parent(); t && !inPanel; t = t->parent())
      if (auto* up = t->gameObject()->GetComponent<vz::ui::Image>(); up && up->sprite == "panel") inPanel = true;
    if (inPanel) continue;
    ++panels;
    EXPECT_EQ(im->color.a, 1.0f) << path;
  }
  EXPECT_GE(panels, 8) << "the briefing, result, pause, failure and the other panels were found";
}

// The car's and the form buttons' captions: outlined over bright walls, the form buttons' captions
// apart even at their widest ("Leave car"), and the steering arrows one picture mirrored.
TEST_F(LayoutTest, TheCarAndFormCaptionsStandApartOutlinedAndTheSteeringArrowsMatch) {
  vz::app::InstallEngine(*world, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  world->Tick(kDt);
  for (const char* root : {"VehicleHud", "CarControls"}) ShowAll(world->FindAny(root));
  for (const char* caption :
       {"VehicleHud/Fly/Label", "VehicleHud/Walk/Label", "VehicleHud/Drive/Label", "VehicleHud/WalkFromDrive/Label",
        "CarControls/SteerLeft/Label", "CarControls/SteerRight/Label", "CarControls/Gas/Label"}) {
    vz::GameObject* go = world->FindAny(caption);
    ASSERT_TRUE(go) << caption;
    auto* text = go->GetComponent<vz::ui::Text>();
    ASSERT_TRUE(text) << caption;
    EXPECT_GE(text->outline, 2.0f) << caption;
    EXPECT_GT(text->outlineColor.a, 0.5f) << caption;
  }
  // Fly or Walk stand on one spot, Drive or Leave car on the next: any of the first beside any of the second.
  const Size sizes[] = {{1920, 1080, ""}, {2400, 1080, "90,0,90,0"}, {1600, 1200, ""}};
  for (const Size& size : sizes) {
    size.LayOut();
    for (const char* a : {"VehicleHud/Fly/Label", "VehicleHud/Walk/Label"})
      for (const char* b : {"VehicleHud/Drive/Label", "VehicleHud/WalkFromDrive/Label"}) {
        vz::ui::Rect ra = world->FindAny(a)->GetComponent<vz::ui::RectTransform>()->screenRect();
        vz::ui::Rect rb = world->FindAny(b)->GetComponent<vz::ui::RectTransform>()->screenRect();
        float gap = std::max(ra.x - rb.xMax(), rb.x - ra.xMax());
        EXPECT_GE(gap, 4.0f) << size.w << "x" << size.h << ": " << a << " and " << b;
      }
  }
  vz::GameObject* left = world->FindAny("CarControls/SteerLeft/Icon");
  vz::GameObject* right = world->FindAny("CarControls/SteerRight/Icon");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->GetComponent<vz::ui::Image>()->sprite, right->GetComponent<vz::ui::Image>()->sprite);
  EXPECT_NEAR(vz::DeltaAngle(left->transform()->localEulerAngles().z, right->transform()->localEulerAngles().z), 180, 0.01f)
      << "the right arrow is the left one turned round: a symmetric arrow turned half round is its mirror image";
}

}  // namespace
}  // namespace hero_test
