// The tutorial pages of a first play: page steps, the controls they switch off, skip, and the
// mission that starts at their end.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/hud/Tutorials.h"
#include "tests/game/fixtures/HudFixture.h"

namespace hud_test {
namespace {

using vz::PrefStore;

class TutorialsTest : public HudFixture {
 protected:
  Tutorials* tut = nullptr;
  vz::GameObject* pages = nullptr;
  vz::GameObject* controlPanel = nullptr;
  vz::GameObject* skip = nullptr;
  vz::ui::Image* rope = nullptr;
  vz::ui::Image* ropeIcon = nullptr;

  // `pageCount` pages, saved mission `quest` among three; a first play unless "Tutorial" says otherwise.
  void Build(int pageCount, int quest = 1) {
    if (!PrefStore::HasKey("Tutorial")) PrefStore::SetInt("Tutorial", 1);
    PrefStore::SetInt("Quest", quest);
    BuildManager({{{{"Thug", 1}}}, {{{"Thug", 2}}}, {{{"Thug", 3}}}});
    tut = manager->AddComponent<Tutorials>();
    pages = Make("TutorialPanel", nullptr, false);
    for (int i = 0; i < pageCount; ++i) Make("Page" + std::to_string(i), pages, false);
    tut->tutorialPanel = pages;
    controlPanel = Make("ControlPanel");
    tut->panel = controlPanel;
    skip = Make("SkipButton", nullptr, false);
    tut->SkipButton = skip;
    vz::GameObject* ropeButton = Make("RopeButton");
    rope = ropeButton->AddComponent<vz::ui::Image>();
    ropeIcon = Make("Icon", ropeButton)->AddComponent<vz::ui::Image>();
    tut->moverope = rope;
    tut->info = Make("InfoButton")->AddComponent<vz::ui::Image>();
    tut->health = Make("HealthBar")->AddComponent<vz::ui::Image>();
    tut->pause = Make("PauseButton")->AddComponent<vz::ui::Image>();
  }
  int ShownPage() const {
    int shown = -1;
    for (int i = 0; i < pages->transform()->childCount(); ++i)
      if (pages->transform()->GetChild(i)->gameObject()->activeSelf()) {
        EXPECT_EQ(shown, -1) << "one page at a time";
        shown = i;
      }
    return shown;
  }
  bool ControlsOff() const {
    return !controlPanel->activeSelf() && !rope->enabled() && !ropeIcon->enabled() && !tut->info->enabled() &&
           !tut->health->enabled() && !tut->pause->enabled();
  }
  bool ControlsOn() const {
    return controlPanel->activeSelf() && rope->enabled() && ropeIcon->enabled() && tut->info->enabled() &&
           tut->health->enabled() && tut->pause->enabled();
  }
};

TEST_F(TutorialsTest, EachStepShowsTheNextPageAndTheLastStartsTheSavedMission) {
  Build(4, 1);
  Begin();  // the controller runs the first step at creation
  EXPECT_EQ(PrefStore::GetInt("Tutorial"), 0) << "stored on the first step";
  EXPECT_EQ(qm->state, MissionState::Tutorial);
  EXPECT_FALSE(qm->startQuest);
  EXPECT_TRUE(pages->activeSelf());
  EXPECT_TRUE(skip->activeSelf());
  EXPECT_EQ(ShownPage(), 0);
  EXPECT_EQ(tut->progress, 1);
  EXPECT_TRUE(ControlsOff()) << "panel hidden, control pictures (and their icons) switched off";

  for (int page = 1; page < 4; ++page) {
    tut->tutorialOk();
    EXPECT_EQ(ShownPage(), page);
    EXPECT_EQ(tut->progress, page + 1);
    EXPECT_TRUE(ControlsOff());
    EXPECT_FALSE(qm->startQuest);
  }
  tut->tutorialOk();  // past the last page
  EXPECT_TRUE(tut->ended());
  EXPECT_FALSE(pages->activeSelf());
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_TRUE(ControlsOn());
  EXPECT_TRUE(qm->startQuest);
  EXPECT_EQ(qm->questId, 1);
  EXPECT_EQ(qm->state, MissionState::Intro);
  EXPECT_EQ(qm->Amount, std::vector<int>{2});
}

TEST_F(TutorialsTest, SkipEndsAtOnceAndALateStepNeverRestartsTheMission) {
  Build(4, 2);
  Begin();
  tut->tutorialOk();  // page 1 (the attack page)
  tut->Skip();
  EXPECT_FALSE(skip->activeSelf());
  EXPECT_FALSE(pages->activeSelf());
  EXPECT_EQ(tut->progress, 1);
  EXPECT_TRUE(ControlsOn());
  EXPECT_EQ(PrefStore::GetInt("Tutorial"), 0);
  EXPECT_EQ(qm->questId, 2);
  ASSERT_TRUE(qm->startQuest);

  qm->targetKilled("Thug");
  EXPECT_EQ(qm->Amount, std::vector<int>{2});
  // The hero's attack component calls the step 2 s after a first attack; a second skip is a
  // double tap. Neither may load the mission again (the kill above would be forgotten).
  tut->tutorialOk();
  tut->Skip();
  EXPECT_EQ(qm->Amount, std::vector<int>{2});
  EXPECT_FALSE(pages->activeSelf());
}

TEST_F(TutorialsTest, ThePlayControlsStayHiddenThroughTheIntroThatFollows) {
  for (bool skipIt : {false, true}) {
    NewWorld();
    PrefStore::DeleteAll();
    Build(2, 0);
    // The tutorial's control panel is also the controller's play-controls canvas.
    qm->canvas = controlPanel->AddComponent<vz::ui::Canvas>();
    Begin();
    if (skipIt) {
      tut->Skip();
    } else {
      tut->tutorialOk();
      tut->tutorialOk();
    }
    ASSERT_EQ(qm->state, MissionState::Intro);
    EXPECT_FALSE(controlPanel->activeSelf()) << (skipIt ? "skip" : "last page") << ": the intro hides the controls";
    Seconds(4.1);
    EXPECT_TRUE(controlPanel->activeSelf()) << "and gives them back with the briefing";
  }
}

TEST_F(TutorialsTest, WithoutPagesTheFirstStepStartsTheMission) {
  Build(0, 0);
  Begin();
  EXPECT_TRUE(qm->startQuest);
  EXPECT_EQ(qm->questId, 0);
  EXPECT_TRUE(ControlsOn());
  EXPECT_FALSE(skip->activeSelf());
}

TEST_F(TutorialsTest, LeavingHalfWayMeansTheNextVisitStartsTheMissionDirectly) {
  Build(4, 1);
  Begin();
  tut->tutorialOk();
  NewWorld();  // the player left the scene on page 1
  EXPECT_EQ(PrefStore::GetInt("Tutorial"), 0);
  Build(4, 1);
  Begin();
  EXPECT_EQ(ShownPage(), -1);
  EXPECT_FALSE(pages->activeSelf());
  EXPECT_TRUE(qm->startQuest);
  EXPECT_EQ(qm->state, MissionState::Intro);
}

}  // namespace
}  // namespace hud_test
