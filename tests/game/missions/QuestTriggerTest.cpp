// The quest-giver window: its pixel rectangles, the E and U keys, the buttons clicked where they are
// drawn, and the quest sequence through the kit's records.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/UI.h"
#include "game/base/HudCursor.h"
#include "game/missions/QuestTriggerNewC.h"
#include "tests/game/fixtures/HudFixture.h"

namespace hud_test {
namespace {

using vz::Time;
using vz::ui::Rect;

// Checks the quest-giver window as a player meets it: where its parts are drawn, which keys open
// it, what the buttons do and how the quest step advances. The layout is a pure function of screen
// size, and the later tests use the same function to find where to click, so drawing and clicking
// must agree. Opening the window stops game time and closing it restores time, so most steps check
// both. The quest step is computed from replaceable record functions.
TEST(QuestTriggerLayout, RectanglesFollowTheScreenSize) {
  struct Case {
    float W, H;
  };
  for (Case c : {Case{1920, 1080}, Case{1280, 720}, Case{2400, 1080}}) {
    auto l = QuestTriggerNewC::LayoutFor(c.W, c.H);
    EXPECT_EQ(l.window, Rect(80, c.H - 255, 615, 220));
    EXPECT_EQ(l.label, Rect(125, c.H - 220, 500, 200));
    EXPECT_EQ(l.yes, Rect(200, c.H - 100, 80, 30));
    EXPECT_EQ(l.no, Rect(400, c.H - 100, 80, 30));
    EXPECT_EQ(l.ok, Rect(300, c.H - 100, 80, 30));
    EXPECT_EQ(l.hint, Rect(c.W / 2 - 130, c.H - 120, 260, 80));
  }
}

class QuestTriggerTest : public HudFixture {
 protected:
  vz::ui::UISystem* ui = nullptr;
  QuestTriggerNewC* giver = nullptr;
  vz::GameObject* heroObj = nullptr;
  static constexpr float H = 720;

  void SetUp() override {
    HudFixture::SetUp();
    ui = vz::ui::Install(*world);
    // Must match the size used in `L()`, otherwise the clicks land beside the buttons.
    ui->SetScreenSize(1280, 720);
    heroObj = Make("Hero");
    heroObj->tag = "Player";
    giver = Make("QuestGiver")->AddComponent<QuestTriggerNewC>();
    Frames(1);
  }
  // Press and release each get their own frame, so a second call for the same key counts as a new
  // press.
  void Key(vz::KeyCode k) {
    vz::Input::ScriptKey(k, true);
    Frames(1);
    vz::Input::ScriptKey(k, false);
    Frames(1);
  }
  void Click(const Rect& r) {
    // Down and up share the point and the pointer number but fall in separate frames, which makes
    // a full click.
    ui->Pointer(vz::ui::PointerPhase::Down, 1, r.center());
    Frames(1);
    ui->Pointer(vz::ui::PointerPhase::Up, 1, r.center());
    Frames(1);
  }
  QuestTriggerNewC::Layout L() const { return QuestTriggerNewC::LayoutFor(1280, H); }
};

TEST_F(QuestTriggerTest, EInsideTheZoneAsksYesShowsTheQuestOkCloses) {
  Key(vz::KeyCode::E);
  EXPECT_FALSE(giver->showWindow) << "E counts only inside the zone";
  vz::GameObject* thug = Make("Thug");
  giver->Entered(thug);
  EXPECT_FALSE(giver->enter) << "only a collider tagged Player";
  giver->Entered(heroObj);
  EXPECT_TRUE(giver->enter);
  EXPECT_EQ(giver->player.get(), heroObj);
  Key(vz::KeyCode::E);
  EXPECT_TRUE(giver->showWindow);
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(hudcursor::Locked());

  // The centre is (160, 635): inside the window, which starts at x = 80, and left of Yes, which
  // starts at 200.
  Click({L().yes.x - 60, L().yes.y, 40, 30});  // beside the buttons, inside the window: nothing
  EXPECT_TRUE(giver->showWindow);
  // A leftover text makes the clearing by Yes visible.
  giver->questDescription = "old";
  Click(L().yes);
  EXPECT_TRUE(giver->showQuest);
  EXPECT_EQ(giver->questDescription, "");
  // Yes spans x from 200 to 280 and Ok from 300 to 380, so this click can't hit Ok by accident.
  Click(L().yes);  // Yes is gone with the question: the Ok button stands elsewhere
  EXPECT_TRUE(giver->showWindow);
  Click(L().ok);
  EXPECT_FALSE(giver->showWindow);
  EXPECT_FALSE(giver->showQuest);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);

  Key(vz::KeyCode::E);
  Click(L().no);
  EXPECT_FALSE(giver->showWindow);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(hudcursor::Locked());

  giver->Left(thug);  // any collider leaving clears it
  EXPECT_FALSE(giver->enter);
  Key(vz::KeyCode::E);
  EXPECT_FALSE(giver->showWindow);
}

TEST_F(QuestTriggerTest, UShowsTheSuccessTextOnceAHeroHasBeenInTheZone) {
  Key(vz::KeyCode::U);
  EXPECT_FALSE(giver->showWindow) << "no window can be drawn yet, so time must not stop";
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  giver->Entered(heroObj);
  // Leaving clears `enter` but the remembered hero stays, and that is what U needs. E, by
  // contrast, needs the hero to be inside.
  giver->Left(heroObj);
  Key(vz::KeyCode::U);
  EXPECT_TRUE(giver->showWindow);
  EXPECT_TRUE(giver->showSuccess);
  EXPECT_EQ(giver->questDescription, "Congratz you won\nwithout any hussle !");
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  Click(L().ok);
  EXPECT_FALSE(giver->showSuccess);
  EXPECT_FALSE(giver->showWindow);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(QuestTriggerTest, QuestSequenceMovesPastFinishedQuests) {
  std::map<vz::GameObject*, int> questOf;
  std::map<int, int> heroProgress;
  auto& r = QuestTriggerNewC::records();
  // Givers are numbered 1 to 3 while `questStep` is an index from 0, so step 0 stands for quest 1.
  r.questNumber = [&](vz::GameObject* g) { return questOf.count(g) ? questOf[g] : -1; };
  // A quest is passed at this value plus 9: 19 for quest 1, 29 for quest 2, 39 for quest 3.
  r.finishProgress = [](int quest) { return quest * 10; };
  r.progress = [&](vz::GameObject*, int quest) { return heroProgress[quest]; };
  std::vector<vz::Ref<vz::GameObject>> givers;
  for (int i = 0; i < 3; ++i) {
    vz::GameObject* g = Make("Giver" + std::to_string(i));
    questOf[g] = i + 1;
    givers.emplace_back(g);
  }
  giver->questClients = givers;
  giver->Entered(heroObj);

  struct Case {
    int step;
    std::map<int, int> progress;
    int want;
  };
  // In the fourth row quest 1 has 19 and quest 2 has 29, both exactly enough. Quest 3 has 0 of 39,
  // so the step stops at index 2. The fifth row starts at quest 2, so quest 1's 0 is not looked
  // at.
  const Case cases[] = {
      {0, {}, 0},                           // nothing done
      {0, {{1, 18}}, 0},                    // below finishProgress + 9
      {0, {{1, 19}}, 1},                    // quest 1 done exactly
      {0, {{1, 19}, {2, 29}}, 2},           // two in a row
      {1, {{1, 0}, {2, 40}}, 2},            // starts at questStep
      {0, {{1, 99}, {2, 99}, {3, 99}}, 2},  // all passed: ends at the last index
  };
  for (const Case& c : cases) {
    giver->questStep = c.step;
    // The progress function reads this map by reference, so replacing its content is enough to set
    // up the next case.
    heroProgress = c.progress;
    giver->CheckQuestSequence();
    EXPECT_EQ(giver->questStep, c.want) << "from " << c.step;
  }
}

TEST_F(QuestTriggerTest, WithoutTheKitsRecordsTheSequenceIsLeftAlone) {
  giver->questStep = 1;
  giver->CheckQuestSequence();
  // With no records to ask, the step stays as it was set and the log says why.
  EXPECT_EQ(giver->questStep, 1);
  EXPECT_TRUE(vz::logsink::Contains("quest records are not in this build"));
  EXPECT_EQ(giver->questClients.size(), 2u) << "two empty givers by default";
}

}  // namespace
}  // namespace hud_test
