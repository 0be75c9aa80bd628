// The HUD pieces: eat prompt and bar, notifier dialogs and the notifier tutorial, HUD start-up,
// home pop-up, hold button, and the shooter overlay with its score keeper.
#include <gtest/gtest.h>

#include "engine/clients/Analytics.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIAnimation.h"
#include "game/hud/CanvasScript.h"
#include "game/hud/GameManager.h"
#include "game/hud/GameUI.h"
#include "game/hud/HoldButtonScript.h"
#include "game/hud/ObjectiveLine.h"
#include "game/hud/ComboCounter.h"
#include "game/hero/HitStopC.h"
#include "game/hud/HomePopUp.h"
#include "game/base/HudCursor.h"
#include "game/world/PlayerCollision.h"
#include "game/hud/gameplay.h"
#include "tests/game/fixtures/HudFixture.h"

namespace hud_test {
namespace {

using vz::PrefStore;
using vz::Time;

// ---------------------------------------------------------------------------------------------
// Notifier, dialog box and eat prompt
// ---------------------------------------------------------------------------------------------

class CanvasScriptTest : public HudFixture {
 protected:
  // Set by Build, not by SetUp, so a test can install physics, store preferences or build a
  // manager before the HUD starts.
  CanvasScript* cs = nullptr;
  FakeHeroInput* input = nullptr;
  vz::GameObject* heroObj = nullptr;

  // Places the hero in the middle of three entries, the only active one, so taking simply the
  // first entry would pick the wrong object. With withInput false neither the hero nor the canvas
  // gets an input, and the test has to attach its own.
  void Build(bool withInput = true) {
    heroObj = Make("Hero");
    heroObj->tag = "Player";
    if (withInput) input = heroObj->AddComponent<FakeHeroInput>();
    vz::GameObject* hud = Make("Hud");
    cs = hud->AddComponent<CanvasScript>();
    cs->playerList = {Make("HeroA", nullptr, false), heroObj, Make("HeroC", nullptr, false)};
    // Tests the member, not the parameter: an input left from an earlier Build would be wired in
    // even with withInput false, so clear it before such a call.
    if (input) cs->playerClass = input;
    cs->minimap = Make("Minimap", hud);
    cs->health = Make("Health", hud);
    cs->panel = Make("Panel", hud);
    cs->infoButton = Make("Info", hud);
    vz::GameObject* notifier = Make("Notifier", hud, false);
    Make("Text", notifier)->AddComponent<vz::ui::Text>();
    auto* anim = Make("Anim", notifier)->AddComponent<vz::ui::UIAnimation>();
    vz::ui::UIClip open, close;
    // The tests ask for the clips by these names. Each runs 0.3 s and one is the reverse of the
    // other: the second vector grows from 0 to 1 on opening and returns to 0 on closing.
    open.name = "Notifier_Open";
    open.keys = {{0, {0, 0, 0}, {0, 0, 0}, 1}, {0.3f, {0, 0, 0}, {1, 1, 1}, 1}};
    close.name = "Notifier_Close";
    close.keys = {{0, {0, 0, 0}, {1, 1, 1}, 1}, {0.3f, {0, 0, 0}, {0, 0, 0}, 1}};
    anim->clips = {open, close};
    cs->notifier = notifier;
    vz::GameObject* dialog = Make("DialogBox", hud, false);
    cs->DialogBox = dialog;
    cs->showText = Make("Text", dialog)->AddComponent<vz::ui::Text>();
    // Each text carries its own index, so the text on show tells which entry was opened.
    for (int i = 0; i < 8; ++i) cs->dialogs[size_t(i)] = "Dialog " + std::to_string(i);
    cs->Eat = Make("EatButton", hud, false);
    cs->EatBAR = Make("EatBar", hud)->AddComponent<vz::ui::Image>();
    // The first frame runs the canvas's start-up, after every reference above is in place. Tests
    // that need other start conditions must set them before Build.
    Frames(1);
  }
  bool DialogShown() const { return cs->DialogBox->activeSelf(); }
  const std::string& DialogText() const { return cs->showText->text; }
};

TEST_F(CanvasScriptTest, FivePressesEmptyTheEatBarAndTheFifthHidesTheButton) {
  Build();
  cs->showEat();
  EXPECT_TRUE(input->eats);
  EXPECT_TRUE(cs->Eat->activeSelf());
  // A press takes a fifth of the bar, so four presses go from 1.0 to 0.8, 0.6, 0.4 and 0.2. The
  // comparison has a tolerance because 0.2 has no exact binary value.
  const float fills[] = {0.8f, 0.6f, 0.4f, 0.2f};
  for (float fill : fills) {
    EXPECT_TRUE(cs->Eatbar());
    EXPECT_NEAR(cs->EatBAR->fillAmount, fill, 1e-5);
    EXPECT_TRUE(cs->allowEat);
    EXPECT_TRUE(cs->Eat->activeSelf());
  }
  EXPECT_FALSE(cs->Eatbar()) << "the fifth press finds the bar exhausted";
  EXPECT_FALSE(cs->Eat->activeSelf());
  EXPECT_FALSE(cs->allowEat);
  EXPECT_FLOAT_EQ(cs->eatProgress, 1.0f) << "ready for the next meal";
  EXPECT_TRUE(cs->Eatbar()) << "a new meal starts from a full bar";
}

TEST_F(CanvasScriptTest, FoodZoneShowsTheEatButtonOnlyForTheHero) {
  Build();
  vz::GameObject* food = Make("Food");
  auto* zone = food->AddComponent<PlayerCollision>();
  Frames(1);
  // Nobody assigns the canvas to the zone: it must have found it by itself during the frame above,
  // or the calls below would have nothing to show.
  ASSERT_EQ(zone->canvasScript.get(), cs);
  vz::GameObject* thug = Make("Thug");
  thug->tag = "Enemy";
  zone->Entered(thug);
  EXPECT_FALSE(cs->Eat->activeSelf());
  zone->Entered(heroObj);
  EXPECT_TRUE(cs->Eat->activeSelf());
  // An enemy walking out while the hero is still eating must not take the button away, so leaving
  // is filtered by who leaves, just as entering is.
  zone->Left(thug);
  EXPECT_TRUE(cs->Eat->activeSelf());
  zone->Left(heroObj);
  EXPECT_FALSE(cs->Eat->activeSelf());
}

// Covers the same rule as the direct calls to Entered and Left, but lets the physics step raise
// them, which also proves that the trigger and the character controller meet.
TEST_F(CanvasScriptTest, WalkingIntoTheFoodZoneThroughPhysicsShowsAndHidesTheButton) {
  vz::physics::Install(*world);
  Build();
  vz::GameObject* food = Make("Food");
  food->transform()->SetPosition({0, 1, 10});
  food->AddComponent<vz::SphereCollider>()->isTrigger = true;
  food->AddComponent<PlayerCollision>();
  auto* mover = heroObj->AddComponent<vz::CharacterController>();
  heroObj->transform()->SetPosition({0, 1, 0});
  Frames(3);
  EXPECT_FALSE(cs->Eat->activeSelf());
  // At most 60 steps of 0.2 carry the hero 12 units, enough to reach food at z = 10 from z = 0.
  // The limit ends the loop if the button never shows, and the check after it then fails instead
  // of the test hanging.
  for (int i = 0; i < 60 && !cs->Eat->activeSelf(); ++i) {
    mover->Move({0, 0, 0.2f});
    Frames(1);
  }
  EXPECT_TRUE(cs->Eat->activeSelf()) << "the hero walked in";
  for (int i = 0; i < 60 && cs->Eat->activeSelf(); ++i) {
    mover->Move({0, 0, 0.2f});
    Frames(1);
  }
  EXPECT_FALSE(cs->Eat->activeSelf()) << "and out again";
  // The food's centre is at z = 10, so ending beyond 11 means the button went away because the
  // hero left on the far side, not because he stopped or was pushed back.
  EXPECT_GT(heroObj->transform()->position().z, 11.0f);
}

TEST_F(CanvasScriptTest, NewQuestAndTimeUpDialogsStopAndRestartTime) {
  BuildManager({{}});
  Build();
  cs->qm = qm;
  // Raised first so that the check below can see StartNewQuest clear it.
  qm->startok = true;
  cs->StartNewQuest(1);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "Get Ready For New Quest");
  EXPECT_FALSE(qm->startok);
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(hudcursor::Locked());
  cs->closeDialog();
  EXPECT_FALSE(DialogShown());
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(hudcursor::Locked());
  EXPECT_EQ(input->tutorialprogress, 50) << "past every notifier-tutorial step";

  cs->TimeUpStartAgain();
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "Time Up ! You have to start Quest from start !");
  // Time is stopped by hand here, so the return to 1 below is the work of closeDialog alone,
  // whatever TimeUpStartAgain did to the clock.
  Time::timeScale = 0;
  cs->closeDialog();
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(cs->StartAgain);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  // A second close leaves the counter at 50: outside the tutorial, closing a dialog does not count
  // steps.
  EXPECT_EQ(input->tutorialprogress, 50);
}

TEST_F(CanvasScriptTest, TheActiveHeroIsTakenOnTheFirstFrame) {
  Build();
  EXPECT_EQ(cs->player.get(), heroObj);
  EXPECT_FALSE(cs->startFlow);
}

// The tutorial needs both the stored "true" and the hero's flag. Each half of the test supplies
// one without the other.
TEST_F(CanvasScriptTest, NotifierTutorialStaysOffWithTheGamesOwnData) {
  input = nullptr;
  Build(false);
  auto* heroInput = heroObj->AddComponent<FakeHeroInput>();
  heroInput->tutorial = true;  // even with the hero asking for it, no stored "true" means no tutorial
  cs->playerClass = heroInput;
  // Longer than the 2 s a running tutorial takes to open its first dialog, so one that had started
  // would show by now.
  Seconds(3);
  EXPECT_FALSE(cs->notifierTutorialRunning());
  EXPECT_FALSE(cs->notifier->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 1);

  NewWorld();
  PrefStore::SetString("tutorialAccess", "true");
  Build();  // tutorial flag clear, as the hero input leaves it after its start
  Seconds(3);
  EXPECT_FALSE(cs->notifierTutorialRunning());
}

TEST_F(CanvasScriptTest, NotifierTutorialWalksItsStepsAndStartsMissionZero) {
  PrefStore::SetString("tutorialAccess", "true");
  BuildManager({{{{"Thug", 1}}}, {{{"Thug", 1}}}});
  // The quest is stored as 1 before Begin so that the tutorial's final switch to mission 0 is a
  // visible change; with 0 stored, the last check would prove nothing.
  PrefStore::SetInt("Quest", 1);
  Begin();
  Build();
  cs->qm = qm;
  input->tutorial = true;
  Frames(2);
  ASSERT_TRUE(cs->notifierTutorialRunning());
  EXPECT_TRUE(cs->notifier->activeSelf());
  EXPECT_FALSE(cs->health->activeSelf());
  EXPECT_FALSE(cs->minimap->activeSelf());
  EXPECT_FALSE(cs->panel->activeSelf());
  EXPECT_FALSE(cs->infoButton->activeSelf());
  EXPECT_EQ(input->tutorialprogress, 1);
  // The first wait is 2 s; the extra 0.05 s, here and in the steps below, keeps the check off the
  // exact frame on which the wait ends.
  Seconds(2.05);
  EXPECT_TRUE(cs->health->activeSelf());
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "Dialog 0");
  EXPECT_FLOAT_EQ(Time::timeScale, 0);

  // Each close runs the step of the new counter value, then opens the next dialog.
  struct Step {
    // Seconds from closing one dialog to the opening of the next, counted in game time. That is
    // why closeDialog must set the time scale back to 1 first.
    double wait;
    // The HUD piece this step turns on, or empty when it turns on none.
    vz::Ref<vz::GameObject> shows;
  };
  // The rows belong to counter values 2 to 7. The first close, for example, moves the counter to
  // 2, shows the minimap after 1 s and then opens "Dialog 1", the text at counter minus one.
  const Step steps[] = {{1.05, cs->minimap}, {3.05, {}}, {1.05, cs->panel}, {2.05, cs->infoButton}, {0.55, {}}, {0.55, {}}};
  int counter = 2;
  for (const Step& s : steps) {
    cs->closeDialog();
    EXPECT_EQ(input->tutorialprogress, counter);
    EXPECT_FALSE(DialogShown());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // This step's wait is split to look at the notifier while it opens: 1.05 s, then the other 2
    // s, 3.05 s in all.
    if (counter == 3) {
      Seconds(1.05);
      EXPECT_EQ(cs->notifier->GetComponentInChildren<vz::ui::Text>(true)->text, "Quests Notification will be displayed here");
      EXPECT_TRUE(cs->notifier->GetComponentInChildren<vz::ui::UIAnimation>(true)->IsPlaying("Notifier_Open"));
      Seconds(s.wait - 1.05);
    } else {
      // Checked before any time passes, because the closing clip lasts only 0.3 s and the step
      // waits for more than a second.
      if (counter == 4) {
        EXPECT_TRUE(cs->notifier->GetComponentInChildren<vz::ui::UIAnimation>(true)->IsPlaying("Notifier_Close"));
      }
      Seconds(s.wait);
    }
    if (s.shows) {
      EXPECT_TRUE(s.shows->activeSelf()) << "step " << counter;
    }
    EXPECT_TRUE(DialogShown()) << "step " << counter;
    EXPECT_EQ(DialogText(), "Dialog " + std::to_string(counter - 1));
    ++counter;
  }
  EXPECT_EQ(qm->questId, 1);
  // The loop ends with the counter at 8, so this close is the final step. Storing "false" keeps
  // the tutorial from running again on a later start, since it asks for a stored "true".
  cs->closeDialog();  // step 8
  EXPECT_EQ(PrefStore::GetString("tutorialAccess"), "false");
  EXPECT_TRUE(qm->startQuest);
  EXPECT_EQ(qm->questId, 0);
}

// ---------------------------------------------------------------------------------------------
// HUD start-up
// ---------------------------------------------------------------------------------------------

class GameplayTest : public HudFixture {
 protected:
  gameplay* g = nullptr;
  vz::GameObject* models[3] = {};
  void Build() {
    // The object stays inactive until its fields are filled, so that start-up, which runs once it
    // is activated, finds every reference set.
    vz::GameObject* go = Make("Hud", nullptr, false);
    g = go->AddComponent<gameplay>();
    for (int i = 0; i < 3; ++i) {
      // All three begin hidden, so an active model afterwards is one that start-up chose.
      models[i] = Make("Model" + std::to_string(i), nullptr, false);
    }
    g->player1 = models[0];
    g->player2 = models[1];
    g->player3 = models[2];
    g->score = Make("Coins")->AddComponent<vz::ui::Text>();
    g->carprice = Make("CarPrice")->AddComponent<vz::ui::Text>();
    g->buycar = Make("BuyCar")->AddComponent<vz::ui::Canvas>();
    g->notEnoughscr = Make("NotEnough")->AddComponent<vz::ui::Canvas>();
    g->notavail = Make("NotAvailable")->AddComponent<vz::ui::Canvas>();
    // Buy starts shown and Prices hidden, each the opposite of what start-up must leave behind.
    g->buy = Make("Buy")->AddComponent<vz::ui::Button>();
    g->prices = Make("Prices", nullptr, false);
    go->SetActive(true);
    Frames(1);
  }
};

TEST_F(GameplayTest, StartPicksTheChosenHeroAndShowsTheCoins) {
  struct Case {
    int stored;  // -1: absent
    int active;
  };
  // Without a stored choice the first hero is used, the same as for a stored 0. Each case gets a
  // new world and empty preferences, so no choice carries over from the one before.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    NewWorld();
    PrefStore::DeleteAll();
    if (c.stored >= 0) PrefStore::SetInt("PlayerCounter", c.stored);
    PrefStore::SetInt("TotalScore", 1234);
    // The counters are static and outlive a world, as the time scale does. Spoiling them first
    // shows that start-up resets what an earlier scene left.
    gameplay::count = 2;
    gameplay::skipCounter = 3;
    Time::timeScale = 0.001f;
    Build();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(models[i]->activeSelf(), i == c.active) << "stored " << c.stored;
    EXPECT_EQ(gameplay::count, 0);
    EXPECT_EQ(gameplay::skipCounter, 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_EQ(g->score->text, "1234");
    EXPECT_EQ(g->carprice->text, "FREE");
    EXPECT_FALSE(g->buycar->enabled());
    EXPECT_FALSE(g->notEnoughscr->enabled());
    EXPECT_FALSE(g->notavail->enabled());
    EXPECT_FALSE(g->buy->gameObject()->activeSelf());
    EXPECT_TRUE(g->prices->activeSelf());
  }
}

TEST_F(GameplayTest, HomeSendsItsEventAndLoadsTheMainMenu) {
  Build();
  g->Backtomenu();
  Frames(1);
  const auto& events = vz::analytics::Client::RecordedThisRun();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "Button_Pressed");
  EXPECT_EQ(std::get<std::string>(events.back().params.at("buttonName")), "Home");
  // Compares the whole list, so a second load of the menu would fail as well.
  EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
}

// ---------------------------------------------------------------------------------------------
// Home pop-up
// ---------------------------------------------------------------------------------------------

TEST_F(HudFixture, TheObjectiveLineReadsEachTargetStillToGoInOrder) {
  auto* line = Make("Objective")->AddComponent<ObjectiveLine>();
  // Each entry holds a target's name, its full wording and a brief one for when several targets
  // share the line. The boss has no brief wording, so his full one is used even then.
  line->lines = {{"Thug", "Take down the thugs: {n} left", "Thugs: {n} left"}, {"MafiaBoss", "Defeat the Mafia boss", ""}};
  line->separator = " | ";
  struct Case {
    // Names and counts are paired by position. A name without a count is dropped, and so is an
    // empty name whatever its count. The wording depends on how many targets remain, not on how
    // many are listed: with 0 bosses and 4 thugs left, the thugs get the full text.
    std::vector<std::string> names;
    std::vector<int> left;
    std::string expected;
  } cases[] = {
      {{"Thug"}, {3}, "Take down the thugs: 3 left"},
      {{"MafiaBoss", "Thug"}, {1, 4}, "Defeat the Mafia boss | Thugs: 4 left"},  // sharing: in brief
      {{"MafiaBoss", "Thug"}, {0, 4}, "Take down the thugs: 4 left"},            // done ones drop out
      {{"Robot"}, {2}, "Robot: 2 left"},                                         // no text of its own
      {{"Thug", ""}, {0, 5}, ""},                                                // nothing to go: hidden
      {{"Thug", "Thug"}, {2}, "Take down the thugs: 2 left"},                    // a count missing
  };
  for (const Case& c : cases) EXPECT_EQ(line->Compose(c.names, c.left), c.expected);
}

TEST_F(HudFixture, TheComboCountShowsFromTheSecondBlowAndGoesWhenTheWindowPasses) {
  vz::GameObject* hud = Make("Hud");
  auto* counter = hud->AddComponent<ComboCounter>();
  vz::GameObject* panel = Make("Combo", hud, false);
  counter->panel = panel;
  counter->text = Make("Text", panel)->AddComponent<vz::ui::Text>();
  Frames(1);
  HitStopC::Landed(false);
  Frames(1);
  EXPECT_FALSE(panel->activeSelf()) << "one blow is no run yet";
  // This second lies within the combo window, so the first blow still counts: 1 and the 2 below
  // make the 3 expected.
  Seconds(1.0);
  HitStopC::Landed(false);
  HitStopC::Landed(false);
  Frames(1);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(counter->text->text, "3 HITS");
  Seconds(HitStopC::comboWindow + 0.1);
  EXPECT_FALSE(panel->activeSelf()) << "the window passed";
  HitStopC::Landed(false);
  HitStopC::Landed(false);
  Frames(1);
  EXPECT_EQ(counter->text->text, "2 HITS") << "a new run counts from the start";
  hud->SetActive(false);
  // activeSelf is the panel's own flag, not its parent's, so the counter has to switch the panel
  // off itself when the HUD is disabled.
  EXPECT_FALSE(panel->activeSelf()) << "hidden with the HUD";
}

TEST_F(HudFixture, LeaveAndCallSwitchBothCompanionsTogether) {
  vz::GameObject* heroObj = Make("Hero");
  auto* input = heroObj->AddComponent<FakeHeroInput>();
  auto* popup = Make("HomePopUp")->AddComponent<HomePopUp>();
  popup->playerList = {heroObj, Make("Other", nullptr, false)};
  vz::GameObject* mate = Make("Mate");
  vz::GameObject* child = Make("Child");
  auto* mateAI = mate->AddComponent<FakeCompanion>();
  auto* childAI = Make("Model", child)->AddComponent<FakeCompanion>();  // the AI may sit below
  popup->Mate = mate;
  popup->Child = child;
  vz::GameObject* button = Make("LeaveCall");
  auto* label = Make("Text", button)->AddComponent<vz::ui::Text>();
  popup->leaveCallButton = button;
  Frames(1);
  EXPECT_EQ(popup->player.get(), heroObj);

  // A mixed state counts as following, so the first call makes both stay instead of flipping each
  // one, which would only swap them. The label names what the next press will do: "Call" while
  // they stay, "Leave" while they follow.
  childAI->allowFollowing = true;  // only the child follows
  popup->LeaveCallMate();
  EXPECT_FALSE(mateAI->allowFollowing);
  EXPECT_FALSE(childAI->allowFollowing);
  EXPECT_EQ(label->text, "Call");
  popup->LeaveCallMate();
  EXPECT_TRUE(mateAI->allowFollowing);
  EXPECT_TRUE(childAI->allowFollowing);
  EXPECT_EQ(label->text, "Leave");

  popup->SleepWakeUp();
  EXPECT_EQ(input->sleeps, 1);

  // Done while both follow, so a call that wrongly went ahead with one companion would show as the
  // mate's flag turning false.
  popup->Child = nullptr;
  popup->LeaveCallMate();
  EXPECT_TRUE(vz::logsink::Contains("Please assign mate and child object in HomePopUp script"));
  EXPECT_TRUE(mateAI->allowFollowing) << "nothing changes without both companions";
}

// ---------------------------------------------------------------------------------------------
// Press-and-hold button
// ---------------------------------------------------------------------------------------------

class Counter : public vz::Component {
 public:
  int n = 0;
  void Tick() { ++n; }
};
// The button's call finds the component and its operation by these strings, so both must match the
// ones given to UiCall below.
VZ_REFLECT_NAMED(Counter, "HudTestCounter") { t.Op("Tick", &Counter::Tick); }

TEST_F(HudFixture, HoldButtonRunsItsCallsEveryFrameWhileHeld) {
  vz::GameObject* target = Make("Target");
  auto* counter = target->AddComponent<Counter>();
  vz::GameObject* button = Make("Hold");
  auto* hold = button->AddComponent<HoldButtonScript>();
  vz::ui::UiCall call;
  call.target = target;
  call.component = "HudTestCounter";
  call.operation = "Tick";
  hold->OnHold = {call};
  Frames(3);
  EXPECT_EQ(counter->n, 0);
  // Hold only marks the button as held; the calls come from the frames that follow, one per frame,
  // so five frames give exactly 5.
  hold->Hold(nullptr);
  Frames(5);
  EXPECT_EQ(counter->n, 5);
  hold->Release(nullptr);
  Frames(3);
  EXPECT_EQ(counter->n, 5);
  hold->Hold(nullptr);
  // No frame runs between pressing and disabling, so the count is still 5. Enabling it again
  // matters: a disabled button would stand still anyway, and only an enabled one shows that the
  // press was forgotten.
  hold->SetEnabled(false);  // hidden while held
  hold->SetEnabled(true);
  Frames(3);
  EXPECT_EQ(counter->n, 5) << "disabling lets go";
}

// ---------------------------------------------------------------------------------------------
// Shooter overlay
// ---------------------------------------------------------------------------------------------

class Controls : public vz::Component {
 public:
  bool Active = false;
};
// The overlay's hooks receive the controls as a plain vz::Component, so Active is published by
// name for code that does not know this type.
VZ_REFLECT_NAMED(Controls, "HudTestShooterControls") { VZ_FIELD(Active); }

class GameUITest : public HudFixture {
 protected:
  vz::ui::UISystem* ui = nullptr;
  GameUI* overlay = nullptr;
  GameManager* score = nullptr;
  Controls* controls = nullptr;
  void SetUp() override {
    // The base comes first because it provides the world that the interface is installed into.
    HudFixture::SetUp();
    ui = vz::ui::Install(*world);
    // The click positions in the test are worked out from this size, whose centre is (960, 540).
    ui->SetScreenSize(1920, 1080);
    controls = Make("Craft")->AddComponent<Controls>();
    // The hooks are reached through a static function and this one captures the fixture, so they
    // are set anew for each test, before the overlay's first frame.
    GameUI::link().findControls = [this] { return controls; };
    GameUI::link().hitPoints = [](vz::Component*) { return 75; };
    GameUI::link().weapon = [](vz::Component*, GameUI::WeaponView& w) {
      w.ammo = 0;
      w.reloading = true;
      w.reloadProgress = 0.255f;
      return true;
    };
    vz::GameObject* go = Make("Shooter");
    score = go->AddComponent<GameManager>();
    overlay = go->AddComponent<GameUI>();
    Frames(1);
  }
  // Press and release each get a frame of their own, under the same pointer id, so the overlay
  // sees them as two phases of one click.
  void Click(vz::Vec2 at) {
    ui->Pointer(vz::ui::PointerPhase::Down, 1, at);
    Frames(1);
    ui->Pointer(vz::ui::PointerPhase::Up, 1, at);
    Frames(1);
  }
};

TEST_F(GameUITest, PlayingPauseAndGameOverModes) {
  Frames(1);
  EXPECT_TRUE(controls->Active) << "found and marked active while playing";
  score->AddScore(10);
  score->AddScore(5);
  EXPECT_EQ(score->Score, 15);
  // Each AddScore also counts one kill, whatever the points: 10 and 5 give a score of 15 and 2
  // kills.
  EXPECT_EQ(score->Killed, 2);

  vz::Input::ScriptKey(vz::KeyCode::Escape, true);
  Frames(1);
  // The key is let go and another frame run before the check, so one press must pause once and
  // stay paused.
  vz::Input::ScriptKey(vz::KeyCode::Escape, false);
  Frames(1);
  EXPECT_EQ(overlay->Mode, GameUI::kPaused);
  EXPECT_FALSE(controls->Active);
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  // The point is (910, 610), measured from the screen's centre: 100 px in from a left edge at 810
  // and 20 px down from a top edge at 590. The overlay must take clicks while the time scale is 0,
  // or a paused game could not be resumed.
  Click({960 - 150 + 100, 540 + 50 + 20});  // "Resume"
  EXPECT_EQ(overlay->Mode, GameUI::kPlaying);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  // The mode changes with the click, but the controls are checked only after one more frame, in
  // which the overlay passes the new mode on to them.
  Frames(1);
  EXPECT_TRUE(controls->Active);

  score->GameOver();
  Frames(1);
  EXPECT_EQ(overlay->Mode, GameUI::kGameOver);
  EXPECT_FALSE(controls->Active);
  // The point is (960, 660), on the centre line and 20 px below a top edge at 640.
  Click({960, 540 + 100 + 20});  // "Main menu"
  Frames(1);
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back(), "MainMenu") << "the overlay's \"Mainmenu\" matches the scene list without regard to case";
}

}  // namespace
}  // namespace hud_test
