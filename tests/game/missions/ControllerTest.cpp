// The mission controller's flow: intro, briefing, target test, celebration, result, failure and the panels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs/PrefStore.h"
#include "game/hero/EnemyHealthBarC.h"
#include "tests/game/fixtures/MissionFixture.h"

namespace missions_test {
namespace {

using vz::PrefStore;
using vz::Time;

// Four missions: 0 and 1 with thugs, 2 with one boss, 3 without targets.
class ControllerTest : public MissionFixture {
 protected:
  // Both settings are stored before the scene begins, because the controller picks its mission as
  // it starts. FreeMode is written only when asked for, so ordinary tests run without the key.
  void Start(int quest, bool freeMode = false) {
    PrefStore::SetInt("Quest", quest);
    if (freeMode) PrefStore::SetInt("FreeMode", 1);
    Build({{{"Thug", 2}}, {{"Thug", 1}}, {{"Boss", 1}}, {}}, {"Thug", "Boss"});
    Begin();
  }
  // From the start of the scene to play: the intro, the briefing and its OK.
  void ToPlay() {
    // 4.1 s outlasts the intro and 2.6 s the 2.5 s hold on the OK button. A mission without
    // targets is already won during the intro, so its tests do not come through here.
    Seconds(4.1);
    Seconds(2.6);
    qm->StartOk();
  }
  // Three rounds of both kinds cover every list in Start, where the largest count is 2. Surplus
  // kills and kinds the mission does not ask for must not disturb the win. The frame lets the
  // controller see the counts.
  void Win() {
    for (int i = 0; i < 3; ++i) {
      qm->targetKilled("Thug");
      qm->targetKilled("Boss");
    }
    Frames(1);
  }
  // A missing event, a missing parameter or a value that is not an int64 throws, so the test fails
  // instead of comparing a default.
  int64_t Param(size_t index, const char* name) const {
    return std::get<int64_t>(vz::analytics::Client::RecordedThisRun().at(index).params.at(name));
  }
};

// Follows the opening step by step. The checks at 4.05 s, then 2.4 s and 2.55 s into the briefing,
// bracket the moment OK appears.
TEST_F(ControllerTest, IntroTagsTheHeroNothingUntilTheBriefingIsConfirmed) {
  Start(0);
  EXPECT_EQ(qm->state, MissionState::Intro);
  EXPECT_EQ(hero->tag, "Nothing");
  EXPECT_TRUE(qm->startQuest) << "the target test already runs during the intro";
  EXPECT_FALSE(qm->hudCanvas->enabled());
  EXPECT_FALSE(qm->otherBtnCanvas->enabled()) << "the shot shows no action buttons";
  EXPECT_FALSE(qm->canvas->gameObject()->activeSelf());
  EXPECT_FALSE(qm->TargetPoint->activeSelf());
  EXPECT_FALSE(qm->infoBox->activeSelf());
  EXPECT_EQ(hero->transform()->position(), qm->zonePositions[0]->position());

  Seconds(4.05);
  EXPECT_EQ(qm->state, MissionState::Briefing);
  EXPECT_TRUE(qm->infoBox->activeSelf());
  EXPECT_EQ(qm->infoBoxText->text, "Statement 0");
  EXPECT_FALSE(qm->infoBoxOk->activeSelf()) << "OK is held back";
  EXPECT_TRUE(qm->hudCanvas->enabled());
  EXPECT_TRUE(qm->otherBtnCanvas->enabled());
  EXPECT_TRUE(qm->canvas->gameObject()->activeSelf());
  EXPECT_TRUE(qm->TargetPoint->activeSelf());
  EXPECT_EQ(qm->TargetPoint->transform()->position(), qm->points[0]->position());
  Seconds(2.4);
  EXPECT_FALSE(qm->infoBoxOk->activeSelf());
  Seconds(0.15);
  EXPECT_TRUE(qm->infoBoxOk->activeSelf()) << "shown after 2.5 s";
  EXPECT_EQ(hero->tag, "Nothing");

  // Differs from the running mission 0 on purpose, to show where each number comes from: "Level
  // Play4" takes the saved mission, while Start=1 is the running index plus one.
  PrefStore::SetInt("SavedQuest", 4);
  qm->StartOk();
  EXPECT_EQ(hero->tag, "Player");
  EXPECT_FALSE(qm->infoBox->activeSelf());
  EXPECT_EQ(qm->state, MissionState::Playing);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Story_Mode_Level", "Level Play4"}));
  EXPECT_EQ(Param(0, "Start"), 1);
}

// Two Thugs are asked for, so the first kill changes nothing and the second wins. 7.9 s and 8.1 s
// bracket the wait for the panel.
TEST_F(ControllerTest, CountedTargetsEndInTheCelebrationAndTheResultPanel8SecondsLater) {
  Start(0);
  ToPlay();
  qm->targetKilled("Thug");
  Frames(3);
  EXPECT_EQ(qm->state, MissionState::Playing);
  qm->targetKilled("Thug");
  Frames(1);
  EXPECT_EQ(qm->state, MissionState::Celebrating);
  EXPECT_FALSE(qm->startQuest);
  EXPECT_FALSE(qm->hudCanvas->enabled());
  EXPECT_FALSE(qm->otherBtnCanvas->enabled());
  EXPECT_FALSE(qm->TargetPoint->activeSelf());
  Seconds(7.9);
  EXPECT_FALSE(qm->successBox->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(qm->successBox->activeSelf());
  EXPECT_FALSE(qm->rateBox->activeSelf());
  EXPECT_EQ(qm->state, MissionState::Result);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Story_Mode_Level", "Level Play0", "Story_Mode_Level", "Level Success"}));
  // The third event is the first one sent by the win; it carries mission 0 as 1.
  EXPECT_EQ(Param(2, "Success"), 1);
}

// The payment is made when the player leaves the panel, on top of what is stored then: 40 + 500 =
// 540.
TEST_F(ControllerTest, NextStoresTheNextMissionCoinsAndUnlocksOnce) {
  Start(0);
  PrefStore::SetInt("TotalScore", 40);
  PrefStore::SetInt("WeaponsObjects", 3);
  ToPlay();
  Win();
  Seconds(8.1);
  qm->hideSuccessStartNext();
  EXPECT_EQ(PrefStore::GetInt("Quest"), 1);
  EXPECT_EQ(PrefStore::GetInt("SavedQuest"), 1);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 540);
  EXPECT_EQ(PrefStore::GetInt("WeaponsObjects"), 1) << "stored even over a higher value";
  EXPECT_EQ(qm->requestedScene, "InAppPurchase");
  EXPECT_FALSE(icons[0]->activeSelf());
  EXPECT_EQ(IconText(0), "");
  // Goes through both ways out of the panel, since they share one payment: whichever is pressed
  // first, the other must not pay or advance again.
  qm->successHome();
  qm->hideSuccessStartNext();
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 540) << "a second press pays nothing";
  EXPECT_EQ(PrefStore::GetInt("SavedQuest"), 1);
}

// Mission 3 has no targets and is won on the first frame, so 8.2 s alone leads to the panel. The
// event carries index 3 as 4, the same number that Quest now holds.
TEST_F(ControllerTest, HomeFromTheResultStoresTheNextMissionAndGoesToTheMenu) {
  Start(3);
  Seconds(8.2);
  qm->successHome();
  EXPECT_EQ(PrefStore::GetInt("Quest"), 4);
  EXPECT_EQ(PrefStore::GetInt("HeadObjects"), 2);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 500);
  EXPECT_EQ(qm->requestedScene, "MainMenu");
  EXPECT_EQ(Param(vz::analytics::Client::RecordedThisRun().size() - 1, "SuccessHome"), 4);
}

// The mission's own 500 is not paid until the player leaves the panel, so the 500 here is the
// bonus alone, and the second press adds nothing.
TEST_F(ControllerTest, TheDoubleRewardPaysOncePerPanel) {
  Start(0);
  ToPlay();
  Win();
  Seconds(8.1);
  auto* button = Make("Double")->AddComponent<vz::ui::Button>();
  qm->Doublereward = button;
  qm->DualScore();
  qm->DualScore();
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 500);
  EXPECT_TRUE(qm->OkPanell->activeSelf());
  EXPECT_FALSE(button->interactable);
}

// After mission 2 the rate panel takes the place of the success box, so RateUs has to do what Next
// does elsewhere: store mission 3, pay the 500 and write the unlock.
TEST_F(ControllerTest, MissionTwoShowsTheRatePanelAndRatingStillAdvances) {
  Start(2);
  ToPlay();
  Win();
  Seconds(8.1);
  EXPECT_TRUE(qm->rateBox->activeSelf());
  EXPECT_FALSE(qm->successBox->activeSelf());
  qm->RateUs();
  EXPECT_FALSE(qm->rateBox->activeSelf());
  EXPECT_EQ(PrefStore::GetInt("Quest"), 3);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 500);
  EXPECT_EQ(PrefStore::GetInt("WeaponsObjects"), 2);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(ControllerTest, AnEmptyTargetListSucceedsDuringTheIntro) {
  Start(3);
  EXPECT_EQ(qm->state, MissionState::Celebrating) << "the first running frame already wins";
  // Runs past the end of the intro, which must not open the briefing or bring back the HUD over
  // the celebration. The next 4.0 s make 8.1 s from the win.
  Seconds(4.1);
  EXPECT_FALSE(qm->infoBox->activeSelf()) << "no briefing for a mission already won";
  EXPECT_FALSE(qm->hudCanvas->enabled());
  Seconds(4.0);
  EXPECT_TRUE(qm->successBox->activeSelf());
}

// Mission 1 asks for one Thug, so a counter of 1 makes up the whole count without a targetKilled
// call.
TEST_F(ControllerTest, ACountSetFromOutsideCompletesOnlyWhenItMakesUpTheRest) {
  Start(1);
  ToPlay();
  qm->counter = 1;
  Frames(1);
  EXPECT_EQ(qm->state, MissionState::Celebrating);
}

TEST_F(ControllerTest, TheLKeyCompletesARunningMission) {
  Start(0);
  ToPlay();
  // The key is held for exactly one frame and then released, so the scripted press does not stay
  // down after the test.
  vz::Input::ScriptKey("L", true);
  Frames(1);
  vz::Input::ScriptKey("L", false);
  EXPECT_EQ(qm->state, MissionState::Celebrating);
}

// Two reports of one death must give one panel, one "Level Failed" event and one step of the skip
// counter. 2.9 s and 3.1 s bracket the delay.
TEST_F(ControllerTest, FailureOpensThePanelThreeSecondsLaterInSlowMotion) {
  Start(1);
  ToPlay();
  qm->GameOver();
  qm->GameOver();  // the same death reported twice
  EXPECT_TRUE(qm->death);
  EXPECT_FALSE(qm->hudCanvas->enabled());
  Seconds(2.9);
  EXPECT_FALSE(qm->gameOver->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(qm->gameOver->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
  EXPECT_EQ(qm->state, MissionState::Failed);
  EXPECT_EQ(qm->SkipCounter(), 1);
  auto names = EventNames();
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"Story_Mode_Level", "Level Failed"}));
  // The event before "Level Failed" carries the mission, index 1 as 2.
  EXPECT_EQ(Param(names.size() - 2, "Failed"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Level Failed"), 1);
}

// The first revive must undo everything the failure hid or slowed. The second fall still opens the
// panel, but with its revive button hidden.
TEST_F(ControllerTest, ReviveGivesTheControlsBackAndASecondDeathOffersNoRevive) {
  Start(1);
  ToPlay();
  qm->GameOver();
  Seconds(3.1);
  EXPECT_FALSE(qm->canvas->gameObject()->activeSelf()) << "no joystick under the failure panel";
  qm->Revive();
  EXPECT_FALSE(qm->gameOver->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_TRUE(qm->hudCanvas->enabled());
  EXPECT_TRUE(qm->otherBtnCanvas->enabled());
  EXPECT_TRUE(qm->canvas->gameObject()->activeSelf());
  EXPECT_FALSE(qm->death);
  EXPECT_EQ(qm->state, MissionState::Playing);
  qm->GameOver();
  Seconds(3.1);
  EXPECT_TRUE(qm->gameOver->activeSelf());
  EXPECT_FALSE(qm->reviveButton->activeSelf());
}

// Builds the scene itself instead of calling Start, because hiddenForShots has to be filled
// between Build and Begin.
TEST_F(ControllerTest, TheHerosFallTakesEveryPlayControlAtOnceAndReviveBringsThemBack) {
  PrefStore::SetInt("Quest", 1);
  Build({{{"Thug", 2}}, {{"Thug", 1}}}, {"Thug"});
  auto* bars = Make("HeroBars");
  auto* map = Make("MinimapCamera");
  auto* powers = Make("PowersCanvas");
  auto* mapOff = Make("SwitchedOffMap");  // the player switched it off: it stays off after revive
  // Off before the scene begins, so hiding changes nothing about it. Revive may bring back only
  // what the hiding itself switched off.
  mapOff->SetActive(false);
  qm->hiddenForShots = {bars, map, powers, mapOff};
  auto* enemyBar = hero->AddComponent<EnemyHealthBarC>();
  Begin();
  ToPlay();
  // Puts the enemy's bar up first; otherwise finding it hidden after the fall would prove nothing.
  enemyBar->ShowTarget("Thug", 20, 60);
  // The intro hid these as well, so this makes sure they came back before the fall is tested.
  ASSERT_TRUE(bars->activeSelf() && map->activeSelf() && powers->activeSelf());

  qm->GameOver();
  Frames(2);
  for (auto* g : {bars, map, powers}) EXPECT_FALSE(g->activeSelf()) << g->name << " stays up by the fallen hero";
  EXPECT_FALSE(enemyBar->showing()) << "the enemy's bar stays up by the fallen hero";
  EXPECT_FALSE(qm->canvas->gameObject()->activeSelf());
  Seconds(3.1);
  for (auto* g : {bars, map, powers}) EXPECT_FALSE(g->activeSelf()) << g->name << " on the failure panel";

  qm->Revive();
  for (auto* g : {bars, map, powers}) EXPECT_TRUE(g->activeSelf()) << g->name << " not back after revive";
  EXPECT_FALSE(mapOff->activeSelf());
  EXPECT_TRUE(qm->canvas->gameObject()->activeSelf());
}

// The fall comes at 3.5 s, and at 4.5 s the intro is over while the failure panel is still 2 s
// away. The end of the intro, which normally brings the controls back, must leave them down for a
// fallen hero.
TEST_F(ControllerTest, AFallDuringTheIntroKeepsTheControlsDownUntilRevive) {
  PrefStore::SetInt("Quest", 1);
  Build({{{"Thug", 2}}, {{"Thug", 1}}}, {"Thug"});
  auto* bars = Make("HeroBars");
  qm->hiddenForShots = {bars};
  Begin();
  EXPECT_FALSE(bars->activeSelf()) << "the intro shot hides the bars";
  Seconds(3.5);
  qm->GameOver();
  Seconds(1.0);  // the intro ends while the hero lies fallen
  ASSERT_EQ(qm->state, MissionState::Dying);
  EXPECT_FALSE(bars->activeSelf());
  EXPECT_FALSE(qm->hudCanvas->enabled());
  // Revive is called while still Dying, before any panel has opened, and must work from there too.
  qm->Revive();
  EXPECT_TRUE(bars->activeSelf());
  EXPECT_TRUE(qm->hudCanvas->enabled());
}

// Restart and Home keep the mission at 1, while a watched skip video moves both stored missions to
// 2, still without coins or unlocks. Restart goes through the Loading scene and leaves the scene
// to open under the Scene key.
TEST_F(ControllerTest, FailurePanelRoutesStoreWhatTheyShould) {
  struct Case {
    // Must match the registered operation name exactly, because the loop calls what FindOp returns
    // without checking it.
    const char* op;
    int quest, savedQuest;
    const char* scene;
    const char* sceneKey;
  };
  const Case cases[] = {
      {"Restart", 1, 0, "Loading", "MainScene"},
      {"Home", 1, 0, "MainMenu", ""},
      {"skipVideoWatched", 2, 2, "CrazyLevelScene", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Each row gets a fresh fixture by hand; otherwise the stored missions, time scale and
    // controller of the row before would leak into this one. qm has to be read again after SetUp,
    // as the loop does.
    TearDown();
    SetUp();
    Start(1);
    ToPlay();
    qm->GameOver();
    Seconds(3.1);
    qm->type().FindOp(c.op)->call(qm, {});
    EXPECT_EQ(PrefStore::GetInt("Quest"), c.quest);
    EXPECT_EQ(PrefStore::GetInt("SavedQuest"), c.savedQuest);
    EXPECT_EQ(PrefStore::GetInt("TotalScore"), 0) << "no coins";
    EXPECT_FALSE(PrefStore::HasKey("WeaponsObjects")) << "no unlocks";
    EXPECT_EQ(PrefStore::GetString("Scene"), c.sceneKey);
    EXPECT_EQ(qm->requestedScene, c.scene);
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
}

// The analytics client's record of a whole visit, in order, for each way out of a mission.
TEST_F(ControllerTest, EachRouteSendsItsAnalyticsEventsInOrder) {
  struct Case {
    const char* name;
    bool win;
    const char* op;
    std::vector<std::string> events;  // name, or "Story_Mode_Level MOMENT=VALUE"
  };
  const Case cases[] = {
      {"next",
       true,
       "hideSuccessStartNext",
       {"Story_Mode_Level Start=2", "Level Play3", "Story_Mode_Level Success=2", "Level Success"}},
      {"home after success",
       true,
       "successHome",
       {"Story_Mode_Level Start=2", "Level Play3", "Story_Mode_Level Success=2", "Level Success",
        "Story_Mode_Level SuccessHome=2"}},
      {"restart",
       false,
       "Restart",
       {"Story_Mode_Level Start=2", "Level Play3", "Story_Mode_Level Failed=2", "Level Failed", "Story_Mode_Level Restart=2"}},
      {"home after failure",
       false,
       "Home",
       {"Story_Mode_Level Start=2", "Level Play3", "Story_Mode_Level Failed=2", "Level Failed", "Story_Mode_Level Home=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    PrefStore::SetInt("SavedQuest", 3);
    Start(1);
    ToPlay();
    if (c.win) {
      Win();
      Seconds(8.1);
    } else {
      qm->GameOver();
      Seconds(3.1);
    }
    qm->type().FindOp(c.op)->call(qm, {});
    std::vector<std::string> got;
    for (const auto& e : vz::analytics::Client::RecordedThisRun()) {
      std::string line = e.name;
      // Parameters are appended to the name, giving lines such as "Story_Mode_Level Failed=2", so
      // a single comparison checks names, values and order.
      for (const auto& [k, v] : e.params) line += " " + k + "=" + vz::analytics::ValueText(v);
      got.push_back(line);
    }
    EXPECT_EQ(got, c.events);
  }
}

// Sets the panels by hand as they stand when the skip offer is open over a failed mission, then
// walks back: the offer gives way to the no-video notice, and that to the failure panel.
TEST_F(ControllerTest, SkipWithoutAVideoComesBackToTheFailurePanel) {
  Start(1);
  ToPlay();
  qm->GameOver();
  Seconds(3.1);
  qm->gameOver->SetActive(false);
  qm->skipPopUp->SetActive(true);
  qm->skipVideoNotWatched();
  EXPECT_FALSE(qm->skipPopUp->activeSelf());
  EXPECT_TRUE(qm->noVideoPopUp->activeSelf());
  qm->OkayNoVideo();
  EXPECT_TRUE(qm->gameOver->activeSelf());
  EXPECT_FALSE(qm->noVideoPopUp->activeSelf());
}

// The win comes first and decides the mission, so the later GameOver must neither open the failure
// panel nor hold up the result.
TEST_F(ControllerTest, DeathAfterTheWinIsNoFailure) {
  Start(0);
  ToPlay();
  Win();
  qm->GameOver();
  Seconds(8.2);
  EXPECT_FALSE(qm->gameOver->activeSelf());
  EXPECT_TRUE(qm->successBox->activeSelf());
}

// The stored mission 1 is ignored in favour of 10, which also selects the hero's place,
// zonePositions[5], and the free roam enemies.
TEST_F(ControllerTest, FreeModeAlwaysRunsTheFreeRoamMission) {
  Start(1, true);
  EXPECT_EQ(qm->questId, 10);
  EXPECT_TRUE(qm->lastQuest);
  EXPECT_TRUE(qm->freeQuestenemies->activeSelf());
  EXPECT_FALSE(qm->zone2enemies->activeSelf());
  EXPECT_EQ(hero->transform()->position(), qm->zonePositions[5]->position());
  Seconds(4.1);
  EXPECT_FALSE(qm->TargetPoint->activeSelf()) << "free roam has no goal marker";
  // The list of four has no mission 10: the completed banner runs beside the intro and its briefing.
  EXPECT_EQ(qm->state, MissionState::Completed);
  EXPECT_TRUE(qm->infoBox->activeSelf());
  // No mission 10 means no statement to show, so the briefing opens with an empty text and must
  // not read past the list.
  EXPECT_EQ(qm->infoBoxText->text, "");
}

// Index 12 lies past the four missions, so no target test starts. The banner changes its text
// after 3 s, and 5 s later the state is unchanged: no intro or celebration takes over.
TEST_F(ControllerTest, AMissionBeyondTheListShowsTheCompletedBanner) {
  Start(12);
  auto* banner = qm->gameOverPanel->GetComponentInChildren<vz::ui::Text>(true);
  EXPECT_EQ(qm->state, MissionState::Completed);
  EXPECT_EQ(banner->text, "Game Completed !");
  EXPECT_FALSE(qm->startQuest);
  EXPECT_FALSE(qm->TargetPoint->activeSelf()) << "no goal without a mission";
  Seconds(3.05);
  EXPECT_EQ(banner->text, "FROM NOW, ROBOT RULES !");
  EXPECT_FALSE(iconPanel->activeSelf());
  Seconds(5);
  EXPECT_EQ(qm->state, MissionState::Completed);
}

// PauseMenu is a toggle, so a second call closes what the first opened; Resume must end in the
// same place. The info panel stops time in the same way and shows the statement of the running
// mission.
TEST_F(ControllerTest, PauseAndInfoPanelsStopTime) {
  Start(0);
  ToPlay();
  qm->PauseMenu();
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(qm->pauseWindow->activeSelf());
  EXPECT_EQ(qm->state, MissionState::Paused);
  qm->PauseMenu();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(qm->pauseWindow->activeSelf());
  qm->PauseMenu();
  qm->Resume();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(qm->state, MissionState::Playing);
  qm->OpenInfoPanel();
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(qm->questInfoText->text, "Statement 0");
  qm->CloseInfoPanel();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(qm->questInfoPanel->activeSelf());
}

// The return value tells the caller whether eating goes on: true for four presses, false for the
// fifth, which also clears allowEat.
TEST_F(ControllerTest, FivePressesEmptyTheEatBarAndTheFifthHidesTheButton) {
  Start(0);
  qm->showEat();
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(qm->Eatbar());
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, false}));
  EXPECT_FALSE(qm->Eat->activeSelf());
  EXPECT_FLOAT_EQ(qm->eatProgress, 1.0f);
  EXPECT_FALSE(qm->allowEat);
}

// The countdown needs allowTimer. Started at 2, it shows 2, then 1 a second later, and runs out
// after another, so the test takes seconds and not the full 140.
TEST_F(ControllerTest, TheCountdownStaysOffUnlessArmedAndATimeUpRestartsTheMission) {
  Start(0);
  ToPlay();
  auto* timerText = Make("TimerText")->AddComponent<vz::ui::Text>();
  qm->timerText = timerText;
  Seconds(3);
  EXPECT_EQ(qm->timerCount, 140) << "nothing arms it in the game's own flow";
  // One of the two Thugs is killed before time runs out, so that the restart has progress to throw
  // away.
  qm->targetKilled("Thug");
  qm->timerCount = 2;
  qm->allowTimer = true;
  Frames(1);
  EXPECT_EQ(timerText->text, "2");
  Seconds(1.05);
  EXPECT_EQ(timerText->text, "1");
  Seconds(1.05);
  EXPECT_EQ(qm->timerCount, 140) << "reset when it ran out";
  auto* banner = qm->gameOverPanel->GetComponentInChildren<vz::ui::Text>(true);
  EXPECT_EQ(banner->text, "TIME UP !");
  EXPECT_TRUE(qm->pause);
  Seconds(3.1);
  EXPECT_FALSE(qm->pause);
  EXPECT_EQ(qm->state, MissionState::Intro) << "the same mission starts again";
  // The count is back at the full 2, so the kill from the first attempt is not carried over.
  EXPECT_EQ(qm->Amount, (std::vector<int>{2}));
  EXPECT_EQ(hero->tag, "Nothing");
}

// The stored flag asks for the tutorial, but the fixture has no pages. The controller must log
// that, clear the flag and go on to the intro, not wait for pages that cannot be shown.
TEST_F(ControllerTest, WithoutTutorialPagesAFreshInstallStartsTheMission) {
  PrefStore::SetInt("Tutorial", 1);
  Start(0);
  EXPECT_EQ(qm->state, MissionState::Intro);
  EXPECT_EQ(PrefStore::GetInt("Tutorial"), 0);
  EXPECT_TRUE(vz::logsink::Contains("No Tutorials on GameManager"));
}

}  // namespace
}  // namespace missions_test
