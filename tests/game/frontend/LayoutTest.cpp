// The front end's screens at 16:9, at a 20:9 phone with a cut-out and at a 4:3 tablet: every text fits
// its rectangle and the screen, the main menu's pieces keep clear of one another, and the carousel's
// name and price leave the hero in view.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UI.h"
#include "game/frontend/MainMenuCutScene.h"
#include "tests/game/fixtures/WorldFixture.h"

namespace frontend_layout_test {
namespace {

struct Size {
  int w, h;
  const char* safe;  // the setting "screen.safeArea"
};
const Size kSizes[] = {{1920, 1080, ""}, {2400, 1080, "90,0,90,0"}, {1600, 1200, ""}};

std::string At(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h) + ": "; }

class FrontendLayout : public hero_world_test::WorldFixture {
 protected:
  void TearDown() override {
    vz::platform::Settings::Set("screen.safeArea", "");
    WorldFixture::TearDown();
  }
  void Load(const char* scene) {
    vz::app::InstallEngine(*world, nullptr);
    ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
    world->Tick(kDt);
  }
  void Apply(const Size& s) {
    vz::platform::SetScreenSize(s.w, s.h);
    vz::platform::Settings::Set("screen.safeArea", s.safe);
    vz::ui::UISystem::Current()->Build(false);
  }
  // Shows the object with its parents (the menu waits hidden behind the logo) and all below it.
  static void ShowWithParents(vz::GameObject* go) {
    for (vz::Transform* t = go->transform()->parent(); t; t = t->parent()) t->gameObject()->SetActive(true);
    ShowAll(go);
  }
  static void ShowAll(vz::GameObject* go) {
    go->SetActive(true);
    for (vz::Transform* t : go->transform()->children()) ShowAll(t->gameObject());
  }
  // What a piece takes on screen: a label only its centred text, any other piece its rectangle.
  static vz::ui::Rect Extent(vz::GameObject* go, const Size& size) {
    vz::ui::Rect r = go->GetComponent<vz::ui::RectTransform>()->screenRect();
    auto* text = go->GetComponent<vz::ui::Text>();
    if (!text || text->alignment != vz::ui::TextAnchor::MiddleCenter) return r;
    vz::platform::SafeInsets in = vz::platform::SafeArea();
    float s = text->GetComponentInParent<vz::ui::Canvas>()->ScaleFor(size.w - in.left - in.right, size.h - in.top - in.bottom);
    vz::Vec2 need = vz::ui::MeasureText(vz::ui::FontSet::Shared(), text->text, text->fontSize * s, text->bold,
                                        text->wrap ? r.w : 0, text->lineSpacing);
    vz::Vec2 c = r.center();
    return {c.x - need.x / 2, c.y - need.y / 2, need.x, need.y};
  }
  vz::ui::RectTransform* Rt(const std::string& path) {
    vz::GameObject* go = world->FindAny(path);
    EXPECT_TRUE(go) << path;
    return go ? go->GetComponent<vz::ui::RectTransform>() : nullptr;
  }
  // What does not fit, one line per text.
  std::vector<std::string> Misfits(const Size& size, int* checked) {
    std::vector<std::string> out;
    for (vz::ui::Text* text : vz::FindObjectsOfType<vz::ui::Text>()) {
      if (text->text.empty() || !text->gameObject()->activeInHierarchy()) continue;
      auto* rt = text->GetComponent<vz::ui::RectTransform>();
      auto* canvas = text->GetComponentInParent<vz::ui::Canvas>();
      if (!rt || !canvas || !rt->laidOut()) continue;
      const vz::ui::Rect& r = rt->screenRect();
      vz::platform::SafeInsets in = vz::platform::SafeArea();
      float s = canvas->ScaleFor(size.w - in.left - in.right, size.h - in.top - in.bottom);
      ++*checked;
      std::string where = At(size) + text->transform()->Path() + " \"" + text->text.substr(0, 40) + "\"";
      if (r.x < -1 || r.y < -1 || r.xMax() > size.w + 1 || r.yMax() > size.h + 1) out.push_back(where + ": off the screen");
      vz::Vec2 need = vz::ui::MeasureText(vz::ui::FontSet::Shared(), text->text, text->fontSize * s, text->bold,
                                          text->wrap ? r.w : 0, text->lineSpacing);
      if (need.x > r.w + 1 || need.y > r.h + 2)
        out.push_back(where + ": needs " + std::to_string(int(need.x)) + "x" + std::to_string(int(need.y)) + ", has " +
                      std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)));
    }
    return out;
  }
};

// Every canvas, panel and pop-up of each front-end scene shown at once; each text is checked on its own.
TEST_F(FrontendLayout, EveryTextFitsItsRectangleAndTheScreenAtEachShape) {
  for (const char* scene : {"MainMenu", "CrazyLevelScene", "Loading"}) {
    Load(scene);
    world->ForEachObject([&](vz::GameObject* go) {
      if (go->GetComponent<vz::ui::Canvas>()) ShowAll(go);
    });
    std::set<std::string> misfits;
    for (const Size& size : kSizes) {
      Apply(size);
      int checked = 0;
      for (const std::string& m : Misfits(size, &checked)) misfits.insert(m);
      EXPECT_GE(checked, 3) << scene << ": the texts were laid out";
    }
    for (const std::string& m : misfits) ADD_FAILURE() << scene << " " << m;
  }
}

// The menu's own pieces (title, coins, arrows, name, price, the buttons at the edges) never meet: on a
// 4:3 tablet a canvas scaled by the height alone put the title under the coins and EXIT on BUY.
TEST_F(FrontendLayout, TheMainMenusPiecesKeepClearOfOneAnotherAtEachShape) {
  Load("MainMenu");
  vz::GameObject* menu = world->FindAny("MenuRoot/MenuCanvas");
  ASSERT_TRUE(menu);
  ShowWithParents(menu);
  // Full-screen panels lie over the menu by design; Play and Buy take turns at one place.
  const std::set<std::string> over = {"ResetPanel", "ExitPanel", "BackPanel", "AfterVideo",
                                      "InfoPanel",  "BuyPanel",  "ModesPanel"};
  std::vector<vz::GameObject*> pieces;
  for (vz::Transform* t : menu->transform()->children())
    if (!over.count(t->gameObject()->name)) {
      ShowAll(t->gameObject());
      pieces.push_back(t->gameObject());
    }
  ASSERT_GT(pieces.size(), 15u);
  for (const Size& size : kSizes) {
    Apply(size);
    for (size_t i = 0; i < pieces.size(); ++i)
      for (size_t j = i + 1; j < pieces.size(); ++j) {
        std::string a = pieces[i]->name, b = pieces[j]->name;
        if ((a == "Play" && b == "Buy") || (a == "Buy" && b == "Play")) continue;
        vz::ui::Rect ra = Extent(pieces[i], size), rb = Extent(pieces[j], size);
        ASSERT_FALSE(ra.Empty()) << At(size) << a << " was laid out";
        vz::ui::Rect o = ra.Intersect(rb);
        EXPECT_TRUE(o.Empty()) << At(size) << a << " and " << b << " share " << int(o.w) << "x" << int(o.h) << " px";
      }
  }
}

// The carousel's hero is seen whole: his name and price lie under his feet (and above the PLAY
// button), wherever the orbiting camera stands.
TEST_F(FrontendLayout, TheHerosNameAndPriceLeaveTheHeroInViewAtEachShape) {
  Load("MainMenu");
  for (int i = 0; i < 120; ++i) world->Tick(kDt);  // the hero's stance, not the bind pose
  auto* show = vz::FindObjectOfType<MainMenuCutScene>();
  ASSERT_TRUE(show && show->Model && show->MainCamera);
  auto* cam = show->MainCamera->GetComponent<vz::Camera>();
  ASSERT_TRUE(cam);
  for (const char* path : {"MenuRoot/MenuCanvas/HeroName", "MenuRoot/MenuCanvas/HeroInfo", "MenuRoot/MenuCanvas/Play"})
    ShowWithParents(world->FindAny(path));
  for (const Size& size : kSizes) {
    Apply(size);
    for (int step = 0; step < 4; ++step) {  // a quarter of the orbit apart
      show->Update();
      // His lowest points are his feet (a limb's thickness, 0.07 m, around the joints), his highest the
      // top of his head (0.17 m above its joint).
      float top = 1e9f, bottom = -1e9f;  // window pixels, top-left origin
      auto mark = [&](vz::Vec3 p) {
        vz::Vec3 q = cam->WorldToScreenPoint(p);
        top = std::min(top, float(size.h) - q.y);
        bottom = std::max(bottom, float(size.h) - q.y);
      };
      const std::string hips = show->Model->transform()->Path() + "/Hips";
      for (const char* leg : {"L", "R"}) {
        vz::GameObject* foot = world->FindAny(hips + "/UpperLeg." + leg + "/LowerLeg." + leg + "/Foot." + leg);
        ASSERT_TRUE(foot);
        for (vz::Vec3 side : {vz::Vec3(0.07f, 0, 0), vz::Vec3(-0.07f, 0, 0), vz::Vec3(0, 0, 0.07f), vz::Vec3(0, 0, -0.07f)})
          mark(foot->transform()->position() + side - vz::Vec3(0, 0.07f, 0));
      }
      vz::GameObject* head = world->FindAny(hips + "/Spine/Chest/Neck/Head");
      ASSERT_TRUE(head);
      mark(head->transform()->position() + vz::Vec3(0, 0.17f, 0));
      EXPECT_GT(top, 0.0f) << At(size) << "the head is on the screen";
      vz::ui::Rect name = Extent(world->FindAny("MenuRoot/MenuCanvas/HeroName"), size);
      vz::ui::Rect price = Rt("MenuRoot/MenuCanvas/HeroInfo")->screenRect();
      vz::ui::Rect play = Rt("MenuRoot/MenuCanvas/Play")->screenRect();
      ASSERT_FALSE(name.Empty() || price.Empty() || play.Empty()) << At(size) << "laid out";
      EXPECT_GE(name.y, bottom) << At(size) << "the name covers the hero's legs by " << int(bottom - name.y) << " px";
      EXPECT_GE(price.y, name.yMax()) << At(size) << "the price is under the name";
      EXPECT_LE(price.yMax(), play.y) << At(size) << "the price stays above PLAY";
      // A quarter turn of the orbit.
      vz::Time::deltaTime = 90.0f / show->orbitSpeed;
      show->Update();
      vz::Time::deltaTime = kDt;
    }
  }
}

}  // namespace
}  // namespace frontend_layout_test
