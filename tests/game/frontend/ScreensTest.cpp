// Tests of the front end's timed screens and rules: countdown, typewriter, logo and loading bars, the
// shop's arithmetic, the showcase, the daily reward, the full-screen key.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/DailyReward.h"
#include "game/frontend/FullScreenOption.h"
#include "game/frontend/IntersentialLoadingScrean.h"
#include "game/frontend/LogoPresetation.h"
#include "game/frontend/DontDestroyOnloadC.h"
#include "game/frontend/MainMenuCutScene.h"
#include "game/frontend/NotDestroy.h"
#include "game/frontend/OncePerRun.h"
#include "game/frontend/StarterSettings.h"
#include "game/frontend/StoryScene.h"
#include "game/frontend/Storyboard.h"
#include "game/frontend/loadinBarMainMenu.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/mainmenu.h"
#include "game/frontend/menuinapp.h"
#include "tests/game/fixtures/FreshStart.h"

using vz::GameObject;
using vz::PrefStore;
using vz::platform::DateTime;

namespace {

// Shared ground for the timed screens: a fresh store, one world, and a step that binary fractions
// represent without error, so elapsed time can be compared to the frame.
class Screens : public ::testing::Test {
 protected:
  std::unique_ptr<vz::World> world;
  // Steps of 1/64 s add up exactly.
  static constexpr float kDt = 1.0f / 64;
  void SetUp() override {
    game_test::FreshStore();
    world.reset();
    world = std::make_unique<vz::World>();
  }
  void TearDown() override {
    world.reset();
    PrefStore::Close();
    // The clock override is global and outlives the world, so a date fixed by one test would
    // otherwise carry over into the next.
    vz::platform::SetNowOverride(std::nullopt);
  }
  void Seconds(double s) { world->Run(int(s / kDt + 0.5), kDt); }
};

// ---- ad countdown ----

TEST_F(Screens, TheCountdownSaysThreeTwoOneThenCyclesItsDots) {
  // Above zero the time left is rounded up, so 2.01 still says 3 and 2.0 says 2. From zero down,
  // the whole seconds past zero modulo four give the dots: -3.5 has three, -4.0 has none again.
  struct Case {
    float left;
    const char* text;
  } cases[] = {{3.0f, "Loading ad in 3"}, {2.01f, "Loading ad in 3"}, {2.0f, "Loading ad in 2"}, {0.5f, "Loading ad in 1"},
               {0.0f, "Loading "},        {-0.5f, "Loading "},        {-1.0f, "Loading ."},      {-2.5f, "Loading .."},
               {-3.0f, "Loading ..."},    {-3.5f, "Loading ..."},     {-4.0f, "Loading "},       {-5.0f, "Loading ."}};
  for (const auto& c : cases) EXPECT_EQ(IntersentialLoadingScrean::MessageFor(c.left), c.text) << c.left;
}

TEST_F(Screens, TheCountdownStartsAgainFromThreeWhenEnabledAgain) {
  GameObject* go = GameObject::Create("Ad");
  GameObject* msg = GameObject::Create("Message", go->transform());
  auto* text = msg->AddComponent<vz::ui::Text>();
  auto* c = go->AddComponent<IntersentialLoadingScrean>();
  c->m_loadingMessage = vz::Ref<vz::ui::Text>(text);
  // 1.5 of the 3 seconds are left here, which rounds up to 2.
  Seconds(1.5);
  EXPECT_EQ(text->text, "Loading ad in 2");
  go->SetActive(false);
  go->SetActive(true);
  // The time is back at 3 as soon as the object is enabled, before a frame has run; a quarter
  // second later 2.75 is left and rounds up to 3.
  EXPECT_EQ(c->m_time, 3.0f);
  Seconds(0.25);
  EXPECT_EQ(text->text, "Loading ad in 3");
}

// ---- story typewriter ----

struct Story {
  StoryScene* story = nullptr;
  vz::ui::Text* caption = nullptr;
};

// Builds a story with one page for each given time. The caption is not handed to the StoryScene
// but placed under its panel, so that parent link has to stay. The batch lets the story wake after
// its pages have been added.
Story MakeStory(vz::World& world, std::vector<float> times) {
  Story out;
  vz::World::Batch batch(world);
  GameObject* root = GameObject::Create("Story");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  auto* img = panel->AddComponent<vz::ui::Image>();
  out.caption = GameObject::Create("Text", panel->transform())->AddComponent<vz::ui::Text>();
  out.story = root->AddComponent<StoryScene>();
  out.story->panel = vz::Ref<vz::ui::Image>(img);
  for (size_t p = 0; p < times.size(); ++p) {
    StoryPage page;
    page.Actors = vz::Ref<GameObject>(GameObject::Create("Actors" + std::to_string(p), root->transform()));
    page.time = times[p];
    out.story->SceneNum.push_back(page);
  }
  return out;
}

TEST_F(Screens, TheTypewriterShowsOneCharacterEvery20ms) {
  Story s = MakeStory(*world, {3, 3, 3, 3, 3, 3});
  world->Run(1, kDt);  // the page begins
  EXPECT_EQ(s.caption->text, "");
  // 32 frames of 1/64 s are 0.5 s, and 0.5 / 0.02 gives 25 characters.
  world->Run(32, kDt);  // half a second later: 25 characters
  EXPECT_EQ(s.caption->text, std::string(StoryScene::Sentence(0)).substr(0, 25));
  // Page 1's 120 characters take 2.4 s from the frame the page begins.
  while (s.story->scene != 1) world->Run(1, kDt);
  const std::string page1 = StoryScene::Sentence(1);
  // The expected frame count below is worked out from this length, so a changed sentence stops the
  // test here.
  ASSERT_EQ(page1.size(), 120u);
  int frames = 0;
  // The cap ends the loop if the text never becomes complete. The page time of 3 s leaves room for
  // the 2.4 s of typing, so the page does not turn first.
  while (s.caption->text != page1 && frames < 1000) {
    world->Run(1, kDt);
    ++frames;
  }
  // 2.4 s is 153.6 frames; adding 0.999 before cutting off the fraction rounds that up to 154.
  EXPECT_EQ(frames, int(2.4 / kDt + 0.999)) << "2.4 s, to the frame";
}

TEST_F(Screens, AfterTheLastPageTheStoryWaitsAFifthOfASecondAndLoadsLoading) {
  Story s = MakeStory(*world, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25});
  while (s.story->scene != 6) world->Run(1, kDt);
  // The two checks at 0.125 and 0.25 s lie on either side of the 0.2 s wait. Scene 6 is one past
  // the last page, index 5.
  Seconds(0.125);
  EXPECT_EQ(PrefStore::GetString("Scene"), "") << "0.2 s after the last page";
  Seconds(0.125);
  EXPECT_EQ(PrefStore::GetString("Scene"), "MainScene");
  EXPECT_TRUE(vz::logsink::Contains("'Loading'")) << "the loading scene was asked for";
}

TEST_F(Screens, AStoryWithTooFewPagesGoesStraightToLoading) {
  MakeStory(*world, {1, 1});
  // A single frame is enough: the story reports the shortage and goes to the same scene as a
  // finished story, without playing its two pages.
  Seconds(1.0 / 64);
  EXPECT_TRUE(vz::logsink::Contains("six needed"));
  EXPECT_EQ(PrefStore::GetString("Scene"), "MainScene");
}

// ---- logo and loading bars ----

struct Logo {
  LogoPresetation* logo = nullptr;
  GameObject* menu = nullptr;
  GameObject* bar = nullptr;
  vz::ui::Image* fill = nullptr;
};

// The logo wakes when the batch ends on return, with its menu, bar and filler set. Callers can
// therefore check what waking did without running a frame.
Logo MakeLogo(vz::World& world) {
  Logo l;
  vz::World::Batch batch(world);
  l.menu = GameObject::Create("Menu");
  GameObject* go = GameObject::Create("Logo");
  l.bar = GameObject::Create("Bar", go->transform());
  GameObject* filler = GameObject::Create("Filler", l.bar->transform());
  l.fill = filler->AddComponent<vz::ui::Image>();
  l.logo = go->AddComponent<LogoPresetation>();
  l.logo->mainCanvas = vz::Ref<GameObject>(l.menu);
  l.logo->loadobj = vz::Ref<GameObject>(l.bar);
  l.logo->loadingBarFiller = vz::Ref<GameObject>(filler);
  return l;
}

TEST_F(Screens, TheLogoBarIsFullAfterFiveSecondsAndTheMenuFollowsFourSecondsLater) {
  Logo l = MakeLogo(*world);
  EXPECT_FALSE(l.menu->activeSelf());
  EXPECT_FALSE(LogoPresetation::firstLaunch);
  // The bar fills evenly over 5 s, so half the time gives a fill of one half.
  Seconds(2.5);
  EXPECT_NEAR(l.fill->fillAmount, 0.5f, 0.01f);
  Seconds(2.5);
  // At exactly five seconds the bar may be full or already hidden, and both are accepted; one
  // frame later it must be hidden.
  EXPECT_TRUE(l.bar->activeSelf() == false || l.fill->fillAmount >= 0.99f);
  Seconds(1.0 / 64);
  EXPECT_FALSE(l.bar->activeSelf());
  // Up to here about 8.92 s have passed and the menu is still hidden. The next 0.125 s cross the
  // nine seconds made up of five for the bar and four of waiting.
  Seconds(3.9);
  EXPECT_FALSE(l.menu->activeSelf());
  Seconds(0.125);
  EXPECT_TRUE(l.menu->activeSelf());
  EXPECT_FALSE(l.logo->gameObject()->activeSelf());
}

TEST_F(Screens, ALaterEntryOfTheRunShowsTheMenuAtOnce) {
  // The flag is static and read while the logo wakes, so it must be set before MakeLogo. No frame
  // is run afterwards: the switch to the menu belongs to waking itself.
  LogoPresetation::firstLaunch = false;
  Logo l = MakeLogo(*world);
  EXPECT_TRUE(l.menu->activeSelf());
  EXPECT_FALSE(l.logo->gameObject()->activeSelf());
}

TEST_F(Screens, TheMainMenuBarTakesAHundredStepsOfItsFrameDelay) {
  GameObject* menu = GameObject::Create("Menu");
  GameObject* loading = GameObject::Create("Loading");
  GameObject* sliderGo = GameObject::Create("Slider", loading->transform());
  auto* slider = sliderGo->AddComponent<vz::ui::Slider>();
  slider->maxValue = 100;
  GameObject* go = GameObject::Create("Bar");
  // Kept inactive until its fields are set, which serves the same purpose as a batch: the bar
  // starts with its canvases, slider and delay known.
  go->SetActive(false);
  auto* bar = go->AddComponent<loadinBarMainMenu>();
  bar->mainmenuCanvas = vz::Ref<GameObject>(menu);
  bar->loadingCanvas = vz::Ref<GameObject>(loading);
  bar->loadingSlider = vz::Ref<vz::ui::Slider>(slider);
  bar->loading_delay = 2;
  go->SetActive(true);
  world->Run(1, kDt);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
  // This brings the total to 200 frames, 100 steps of 2, with the loading canvas still up; the
  // three frames after it cover the closing step.
  world->Run(199, kDt);
  EXPECT_TRUE(loading->activeSelf()) << "100 steps of 2 frames, then one more step to see 100";
  world->Run(3, kDt);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(vz::logsink::Contains("complete"));
  EXPECT_TRUE(loadinBarMainMenu::isShow);
}

TEST_F(Screens, TheLoadingBarIsFullAboveFourFifthsOfTheLoad) {
  EXPECT_EQ(loadingscene::FillFor(0.3f), 0.3f);
  // The limit itself still passes through unchanged; the jump to a full bar comes above it.
  EXPECT_EQ(loadingscene::FillFor(0.8f), 0.8f);
  EXPECT_EQ(loadingscene::FillFor(0.85f), 1.0f);
}

// ---- shop ----

struct Shop {
  mainmenu* menu = nullptr;
  menuinapp* shop = nullptr;
  GameObject* notEnough = nullptr;
};

// Puts the menu and the shop on one object, with three heroes whose prices stand at the same
// index: hero 1 costs 1200 and hero 2 costs 2000. Nothing wakes until both components and the
// notice are wired.
Shop MakeShop(vz::World& world) {
  Shop s;
  vz::World::Batch batch(world);
  GameObject* go = GameObject::Create("Menu");
  s.menu = go->AddComponent<mainmenu>();
  for (const char* n : {"Hero0", "Hero1", "Hero2"}) s.menu->playercostume.emplace_back(GameObject::Create(n));
  s.menu->price = {0, 1200, 2000};
  s.shop = go->AddComponent<menuinapp>();
  s.notEnough = GameObject::Create("NotEnough");
  s.notEnough->SetActive(false);
  s.shop->notEnoughscr = vz::Ref<GameObject>(s.notEnough);
  return s;
}

TEST_F(Screens, TheShopChargesTheRightPriceAndNeverGoesBelowZero) {
  struct Case {
    int hero, coins;
    bool bought;
    int left;
  } cases[] = {{1, 1199, false, 1199}, {1, 1200, true, 0}, {2, 1999, false, 1999}, {2, 2500, true, 500}, {0, 9999, false, 9999}};
  for (const auto& c : cases) {
    // The store outlives the world, so purchases from the row before must be wiped before a new
    // menu wakes and reads them.
    PrefStore::DeleteAll();
    world.reset();
    world = std::make_unique<vz::World>();
    Shop s = MakeShop(*world);
    PrefStore::SetInt("TotalScore", c.coins);
    world->Run(2, kDt);
    // The hero to buy comes from a static counter that survives a new world, so each row sets it.
    mainmenu::counters = c.hero;
    s.shop->bikeselect();
    // Having exactly the price is enough: 1200 - 1200 leaves 0. With one coin less nothing is
    // taken, and 2500 - 2000 leaves 500.
    EXPECT_EQ(PrefStore::GetInt("TotalScore"), c.left) << c.hero << " with " << c.coins;
    // Hero 0 counts as owned without a purchase, so its flag is expected in all rows.
    EXPECT_EQ(PrefStore::GetInt("Hero" + std::to_string(c.hero)) == 1, c.bought || c.hero == 0);
    EXPECT_EQ(s.notEnough->activeSelf(), !c.bought);
    if (c.bought) {
      EXPECT_EQ(PrefStore::GetInt("PlayerOne"), c.hero);
    }
  }
}

TEST_F(Screens, TheShopsBrowseStepsStopAtTheEnds) {
  Shop s = MakeShop(*world);
  world->Run(1, kDt);
  s.shop->backteam();
  EXPECT_EQ(s.shop->p, 0);
  s.shop->nextteam();
  s.shop->nextteam();
  s.shop->nextteam();
  // Three steps forward from 0 would reach 3, but the last hero is index 2, so the third call
  // changes nothing. The static count follows the same limit.
  EXPECT_EQ(s.shop->p, 2);
  EXPECT_EQ(menuinapp::count, 2);
}

TEST_F(Screens, EveryPanelOverTheStageTakesTheModelsOffAndClosingItBringsThemBack) {
  Shop s = MakeShop(*world);
  GameObject* models = GameObject::Create("Models");
  s.menu->Models = vz::Ref<GameObject>(models);
  s.shop->Models = vz::Ref<GameObject>(models);
  GameObject* leave = GameObject::Create("ExitPanel");
  GameObject* info = GameObject::Create("InfoPanel");
  GameObject* daily = GameObject::Create("RewardCanvas");
  auto* dailyCanvas = daily->AddComponent<vz::ui::Canvas>();
  for (GameObject* p : {leave, info, daily}) p->SetActive(false);
  s.menu->exitscreen = vz::Ref<GameObject>(leave);
  s.menu->Unlock = vz::Ref<GameObject>(info);
  s.menu->Reward1 = vz::Ref<vz::ui::Canvas>(dailyCanvas);
  // The menu is given this list of panels that cover the stage, with the shop's own notice among
  // them.
  s.menu->stagePanels = {vz::Ref<GameObject>(leave), vz::Ref<GameObject>(info), vz::Ref<GameObject>(daily),
                         vz::Ref<GameObject>(s.notEnough)};
  world->Run(2, kDt);
  // Without this starting point, a later check for hidden models could pass although no panel had
  // hidden them.
  ASSERT_TRUE(models->activeSelf());

  struct Case {
    const char* name;
    void (mainmenu::*open)();
    void (mainmenu::*close)();
  } cases[] = {{"leave", &mainmenu::Exitscreen, &mainmenu::noexit},
               {"how to play", &mainmenu::unlock, &mainmenu::close},
               {"daily", &mainmenu::DailyRewaRd, &mainmenu::closeRewaRd}};
  // The open and close methods are called through member pointers. A frame runs after each call,
  // so the result must also hold once the menu has updated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (s.menu->*c.open)();
    world->Run(1, kDt);
    EXPECT_FALSE(models->activeSelf()) << "the models show through the panel";
    (s.menu->*c.close)();
    world->Run(1, kDt);
    EXPECT_TRUE(models->activeSelf()) << "the models stay away after the panel closed";
  }
  // The shop's own notice hides them too; its OK brings them back and the menu keeps them there.
  mainmenu::counters = 1;
  // The fresh store has no coins and hero 1 costs 1200, so the purchase fails and brings up the
  // notice.
  s.shop->bikeselect();
  world->Run(1, kDt);
  EXPECT_FALSE(models->activeSelf());
  s.shop->popupok();
  world->Run(1, kDt);
  EXPECT_TRUE(models->activeSelf());
}

// ---- showcase, placement, daily reward, once, full screen ----

DateTime At(int day, int h, int m, int s) { return DateTime{2026, 12, day, h, m, s}; }

TEST_F(Screens, TheShowcaseShowsGadgetZeroAtTwoSecondsThenOneEveryThree) {
  GameObject* go = GameObject::Create("Showcase");
  go->SetActive(false);
  auto* sc = go->AddComponent<MainMenuCutScene>();
  std::vector<GameObject*> w;
  for (int i = 0; i < 5; ++i) {
    w.push_back(GameObject::Create("W" + std::to_string(i)));
    sc->Weapons.emplace_back(w.back());
    sc->Animation.push_back("clip" + std::to_string(i));
  }
  go->SetActive(true);
  // Gives the index of the one visible gadget, -1 if none is visible and 99 if several are, so
  // overlapping gadgets fail the check as well.
  auto shown = [&] {
    int n = -1;
    for (int i = 0; i < 5; ++i)
      if (w[size_t(i)]->activeSelf()) n = n == -1 ? i : 99;
    return n;
  };
  // The extra frame puts the checks just past each switch. Gadgets 0 to 4 come at 2, 5, 8, 11 and
  // 14 s, and at 17 s the row begins again with 0.
  Seconds(2.0 + 1.0 / 64);
  EXPECT_EQ(shown(), 0);
  Seconds(3.0);
  EXPECT_EQ(shown(), 1);
  Seconds(9.0);
  EXPECT_EQ(shown(), 4);
  Seconds(3.0);
  EXPECT_EQ(shown(), 0);
}

TEST_F(Screens, SevenCopiesArePlacedOrAsManyAsThereArePoints) {
  for (int points : {9, 4}) {
    // A new world for each count keeps the copies of the first round out of the second.
    world.reset();
    world = std::make_unique<vz::World>();
    GameObject* tmpl = GameObject::Create("Mushroom");
    GameObject* parent = GameObject::Create("Points");
    for (int i = 0; i < points; ++i)
      GameObject::Create("P" + std::to_string(i), parent->transform())->transform()->SetPosition({float(i), 0, 0});
    GameObject* go = GameObject::Create("Starter");
    // No batch is open, so the component is added before its lists are filled; the placing has to
    // wait for the first frame, which the run below provides.
    auto* st = go->AddComponent<StarterSettings>();
    st->Mushrooms.emplace_back(tmpl);
    st->FoodPoints = vz::Ref<vz::Transform>(parent->transform());
    world->Run(1, kDt);
    // Nine points give seven copies and four points give four. The template keeps its plain name
    // and is not counted.
    EXPECT_EQ(world->FindAllNamed("Mushroom(Clone)").size(), size_t(std::min(points, 7)));
  }
}

TEST_F(Screens, TheDailyRewardPaysOnceADayAndAMissedDayStartsTheRowAgain) {
  GameObject* go = GameObject::Create("Daily");
  auto* d = go->AddComponent<DailyReward>();
  vz::platform::SetNowOverride(At(10, 9, 0, 0));
  d->Claim();
  // A second claim on the same day pays nothing, so the total stays at 100.
  d->Claim();
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 100);
  // Calendar days count, not hours: 38 hours after the first claim it is still the following day,
  // and the second reward adds 150.
  vz::platform::SetNowOverride(At(11, 23, 0, 0));
  d->Claim();
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 250);
  vz::platform::SetNowOverride(At(13, 8, 0, 0));
  // The last claim was on day 11, so day 12 was missed and the row is back at its first reward.
  EXPECT_EQ(DailyReward::StateFor(At(13, 8, 0, 0)).day, 0);
  // A stored date that cannot be read leaves the reward open instead of blocking it.
  PrefStore::SetString("DailyRewardDate", "nonsense");
  EXPECT_TRUE(DailyReward::StateFor(At(13, 8, 0, 0)).open);
}

TEST_F(Screens, TheDailyRewardLightsTodaysCardAndMarksTheTakenOnes) {
  GameObject* go = GameObject::Create("Daily");
  go->SetActive(false);
  auto* d = go->AddComponent<DailyReward>();
  std::vector<GameObject*> today, claimed;
  for (int i = 0; i < 7; ++i) {
    GameObject* tile = GameObject::Create("Day" + std::to_string(i + 1));
    // The marks must hang under their day's tile, since the tile is all that DailyReward is
    // handed.
    GameObject* t = GameObject::Create("Today");
    GameObject* c = GameObject::Create("Claimed");
    t->transform()->SetParent(tile->transform());
    c->transform()->SetParent(tile->transform());
    d->days.emplace_back(tile);
    today.push_back(t);
    claimed.push_back(c);
  }
  auto lit = [&](const std::vector<GameObject*>& marks) {
    std::string out;
    for (auto* m : marks) out += m->activeSelf() ? '1' : '0';
    return out;
  };
  // Each row: the day of the claim, then the cards lit and marked before it and after it.
  struct Step {
    int day;
    const char *todayBefore, *claimedBefore, *todayAfter, *claimedAfter;
  } steps[] = {
      {1, "1000000", "0000000", "1000000", "1000000"}, {2, "0100000", "1000000", "0100000", "1100000"},
      {3, "0010000", "1100000", "0010000", "1110000"}, {4, "0001000", "1110000", "0001000", "1111000"},
      {5, "0000100", "1111000", "0000100", "1111100"}, {6, "0000010", "1111100", "0000010", "1111110"},
      {7, "0000001", "1111110", "0000001", "1111111"}, {8, "1000000", "0000000", "1000000", "1000000"},
  };
  // The steps build on one another through the store: each claim is what keeps the next day's row
  // unbroken. On day 8 all seven cards are taken, so the marks are cleared and the first card
  // lights again.
  for (const auto& st : steps) {
    SCOPED_TRACE(st.day);
    vz::platform::SetNowOverride(At(st.day, 12, 0, 0));
    // Switching off and on makes the cards follow the new date; Claim refreshes them without that.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(lit(today), st.todayBefore);
    EXPECT_EQ(lit(claimed), st.claimedBefore);
    d->Claim();
    EXPECT_EQ(lit(today), st.todayAfter);
    EXPECT_EQ(lit(claimed), st.claimedAfter);
  }
}

TEST_F(Screens, OncePerRunObjectsWakeOnceAndTheirLaterCopiesGo) {
  auto make = [&] {
    // Both components are on the object before it wakes, so a later copy is switched off as a
    // whole.
    vz::World::Batch batch(*world);
    GameObject* go = GameObject::Create("Services");
    go->AddComponent<OncePerRun>();
    go->AddComponent<vz::ui::Text>();
    return go;
  };
  GameObject* first = make();
  GameObject* second = make();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
}

TEST_F(Screens, F5SwitchesBetweenFullScreenAndA1280By720Window) {
  FullScreenOption::ResetScreen();
  int w = 0, h = 0;
  bool full = false;
  FullScreenOption::Screen().displayResolution = [](int& dw, int& dh) {
    dw = 2560;
    dh = 1440;
  };
  FullScreenOption::Screen().setResolution = [&](int nw, int nh, bool f) {
    w = nw;
    h = nh;
    full = f;
  };
  GameObject* go = GameObject::Create("Screen");
  auto* fs = go->AddComponent<FullScreenOption>();
  // The state after a reset is windowed, so the first toggle goes to full screen at the display's
  // own size and the second returns to the fixed window.
  fs->Toggle();
  EXPECT_TRUE(full);
  EXPECT_EQ(w, 2560);
  EXPECT_EQ(h, 1440);
  fs->Toggle();
  EXPECT_FALSE(full);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // The recording hook refers to local variables of this test and the screen hooks are static, so
  // they must be dropped before the test returns.
  FullScreenOption::ResetScreen();
}

}  // namespace

namespace {

TEST_F(Screens, TheStoryboardFliesItsWaypointsPausesTwoSecondsAndStopsAfterItsLastScene) {
  GameObject *player, *mate, *cam;
  Storyboard* sb;
  {
    vz::World::Batch batch(*world);
    player = GameObject::Create("Player");
    mate = GameObject::Create("Mate");
    cam = GameObject::Create("Camera");
    auto point = [](const char* n, vz::Vec3 p) {
      GameObject* go = GameObject::Create(n);
      go->transform()->SetPosition(p);
      return vz::Ref<vz::Transform>(go->transform());
    };
    sb = GameObject::Create("Board")->AddComponent<Storyboard>();
    sb->player = vz::Ref<GameObject>(player);
    sb->mate = vz::Ref<GameObject>(mate);
    sb->Camera1 = vz::Ref<GameObject>(cam);
    StoryboardScene a;
    a.positions = {point("A0", {0, 0, 0.5f}), point("A1", {0, 0, 1.0f})};
    // The speed is a distance per frame, not per second: from the origin to z = 0.5 takes 0.5 /
    // 0.25 = 2 frames.
    a.camSpeed = 0.25f;
    StoryboardScene b;
    b.positions = {point("B0", {10, 0, 0})};
    sb->allScenes = {a, b};
    // One pose for two scenes: it is applied on reaching scene 1.
    sb->playerPosition = {point("Pose", {5, 0, 5})};
  }
  world->Run(2, kDt);
  EXPECT_NEAR(cam->transform()->position().z, 0.5f, 1e-4) << "0.25 a frame, two frames to the first waypoint";
  // Two frames would cover the remaining 0.5; the others leave room for the step between waypoints
  // and the end of the path.
  world->Run(4, kDt);
  EXPECT_NEAR(cam->transform()->position().z, 1.0f, 1e-4);
  EXPECT_FALSE(sb->scenePlay) << "the first scene's path is flown";
  // The checks at about 1.9 and 2.1 s enclose the two-second pause between scenes.
  Seconds(1.9);
  EXPECT_EQ(sb->scene, 0);
  Seconds(0.2);
  EXPECT_EQ(sb->scene, 1);
  EXPECT_EQ(cam->transform()->position(), vz::Vec3(10, 0, 0));
  EXPECT_NEAR(player->transform()->position().x, 5.0f, 1e-4) << "scene 1 places the player at its pose";
  Seconds(3.0);
  // Scene 2 is one past the last index and marks the end of the board.
  EXPECT_EQ(sb->scene, 2);
  EXPECT_TRUE(vz::logsink::Contains("Storyboard: last scene played"));
  const float z = mate->transform()->position().z;
  Seconds(1.0);
  // The mate is measured after the last scene, so walking does not depend on a scene being played.
  // The tolerance of 0.05 is wider than one frame's 2/64, about 0.03.
  EXPECT_NEAR(mate->transform()->position().z - z, 2.0f, 0.05f) << "the walkers go on at 2 a second";
}

TEST_F(Screens, KeptObjectsSurviveASceneLoad) {
  // The builder adds nothing to the new scene, so whatever is found after the load was carried
  // over; C, with no keeping component, shows that the load does clear the rest.
  world->SetSceneBuilder([](vz::World&, const std::string&) { return true; });
  GameObject* a = GameObject::Create("A");
  a->AddComponent<NotDestroy>();
  GameObject* b = GameObject::Create("B");
  b->AddComponent<DontDestroyOnloadC>();
  GameObject::Create("C");
  world->LoadSceneNow("Loading");
  EXPECT_EQ(world->FindAllNamed("A").size(), 1u);
  EXPECT_EQ(world->FindAllNamed("B").size(), 1u);
  EXPECT_EQ(world->FindAllNamed("C").size(), 0u);
}

}  // namespace
