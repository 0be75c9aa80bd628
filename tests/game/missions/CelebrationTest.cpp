// The won mission's celebration: its line, stars and coins say the result, a tap finishes the counts, it
// ends in the result panel and leaves nothing behind.
#include <gtest/gtest.h>

#include "engine/render/Effect.h"
#include "engine/ui/Image.h"
#include "game/hero/StatusC.h"
#include "game/hud/MissionCelebration.h"
#include "tests/game/fixtures/MissionFixture.h"

namespace missions_test {
namespace {

// Builds a one-mission scene with a hand-wired celebration panel and plays it up to the moment the
// hero may act. Tests then call Win, after DieAndRevive where needed, and step time from there.
class CelebrationFixture : public MissionFixture {
 protected:
  MissionCelebration* party = nullptr;
  StatusC* status = nullptr;
  std::vector<vz::ui::Image*> resultStars;

  // The stored mission is set before Build, and the panel is wired to qm before Begin starts the
  // scene. The two waits outlast the intro and then the 2.5 s for which the briefing holds back
  // its OK.
  void Start() {
    vz::PrefStore::SetInt("Quest", 0);
    Build({{{"Thug", 2}}}, {"Thug"});
    quests->allQuests[0].name = "Market square";
    status = hero->AddComponent<StatusC>();
    auto* root = Panel("Celebration");
    party = root->AddComponent<MissionCelebration>();
    party->title = Make("Title", root)->AddComponent<vz::ui::Text>();
    party->title->text = "MISSION COMPLETE!";
    party->mission = Make("Mission", root)->AddComponent<vz::ui::Text>();
    party->coins = Make("Amount", Make("Reward", root))->AddComponent<vz::ui::Text>();
    party->glow = Make("Glow", root);
    party->confetti = Make("Confetti", root);
    for (int i = 0; i < 6; ++i) Make("Piece" + std::to_string(i), party->confetti.get(), false);
    auto* starRow = Make("Stars", root);
    for (int i = 0; i < 3; ++i) party->stars.push_back(Make("Star", starRow)->AddComponent<vz::ui::Image>());
    qm->celebrationPanel = party;
    for (int i = 0; i < 3; ++i) {
      // The result panel's stars are kept here as well, so Earned can count them the same way as
      // the celebration's own.
      resultStars.push_back(Make("ResultStar", qm->successBox.get())->AddComponent<vz::ui::Image>());
      qm->resultStars.push_back(resultStars.back());
    }
    Begin();
    Seconds(4.1);
    Seconds(2.6);
    qm->StartOk();
  }
  // The mission asks for two Thugs, so the second kill completes it. The controller notices on its
  // next frame, hence the single frame step.
  void Win() {
    qm->targetKilled("Thug");
    qm->targetKilled("Thug");
    Frames(1);
  }
  void DieAndRevive() {
    qm->GameOver();
    // Just past the 3 s between the fall and the failure panel.
    Seconds(3.1);
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_EQ(qm->state, MissionState::Failed);
    qm->Revive();
    Frames(1);
  }
  int Earned(const std::vector<vz::ui::Image*>& row) const {
    int n = 0;
    // The comparison adds 1 for each image whose sprite is "star" and 0 for the others, so
    // unearned places in the row do not count.
    for (auto* s : row) n += s->sprite == "star";
    return n;
  }
  // Unwraps the panel's references into plain pointers, the form Earned takes.
  std::vector<vz::ui::Image*> PartyStars() const {
    std::vector<vz::ui::Image*> out;
    for (auto& s : party->stars) out.push_back(s.get());
    return out;
  }
  float ScaleOf(const vz::Component* c) const { return c->transform()->localScale().x; }
};

struct StarCase {
  const char* name;
  bool revive;
  int health;  // of 100, at the win
  int stars;
};

// The parameter is added here and not in the base, so that the TEST_F cases can use the same
// fixture without one.
class CelebrationStars : public CelebrationFixture, public ::testing::WithParamInterface<StarCase> {};

// Time runs on from the win: the title has settled at 0.8 s, stars pop by 1.1, 1.6 and 2.1 s,
// coins are partway at 2.9 s and complete at 4.1 s, and the result panel is up at 8.1 s.
TEST_P(CelebrationStars, TheCelebrationCountsTheResultsStarsOneByOneAndThePanelShowsTheSame) {
  const StarCase& c = GetParam();
  Start();
  if (c.revive) DieAndRevive();
  // Set after the revive and right before the win, so nothing the revive does to the health
  // changes the case.
  status->health = c.health;
  Win();
  ASSERT_EQ(qm->state, MissionState::Celebrating);
  EXPECT_TRUE(party->gameObject()->activeSelf());
  EXPECT_EQ(party->mission->text, "MISSION 1 \u00b7 MARKET SQUARE");
  EXPECT_EQ(party->starsEarned, c.stars);
  EXPECT_EQ(Earned(PartyStars()), c.stars);
  EXPECT_EQ(party->starsShown, 0) << "nothing pops before the line";
  Seconds(0.8);
  EXPECT_NEAR(ScaleOf(party->title.get()), 1.0f, 0.05f) << "the line is up";
  EXPECT_EQ(party->starsShown, 0);
  // One star every half second from the first second on.
  Seconds(0.3);
  EXPECT_EQ(party->starsShown, 1);
  Seconds(0.5);
  EXPECT_EQ(party->starsShown, 2);
  Seconds(0.5);
  // starsShown counts the places that have popped, earned or not, so it reaches 3 even when the
  // mission earned one star.
  EXPECT_EQ(party->starsShown, 3);
  EXPECT_LT(party->coinsShown, qm->kMissionReward);
  Seconds(0.8);
  EXPECT_GT(party->coinsShown, 0);
  EXPECT_LT(party->coinsShown, qm->kMissionReward) << "the coins count up";
  Seconds(1.2);
  EXPECT_EQ(party->coinsShown, qm->kMissionReward);
  EXPECT_EQ(party->coins->text, "+500 COINS");
  Seconds(4.0);
  ASSERT_EQ(qm->state, MissionState::Result);
  EXPECT_TRUE(qm->successBox->activeSelf());
  EXPECT_FALSE(party->gameObject()->activeSelf()) << "nothing of it stays over the panel";
  EXPECT_EQ(qm->starsEarned, c.stars);
  EXPECT_EQ(Earned(resultStars), c.stars);
  EXPECT_TRUE(vz::FindObjectsOfType<vz::Effect>().empty()) << "the bursts around the hero are gone";
}

// Three stars, less one for a revive and one for health under half: 20 of 100 after a revive
// leaves 1. The 49 and 50 cases pin the edge, where exactly half keeps the star. The names become
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Rule, CelebrationStars,
                         ::testing::Values(StarCase{"NoReviveFullHealth", false, 100, 3}, StarCase{"Revive", true, 100, 2},
                                           StarCase{"UnderHalf", false, 49, 2}, StarCase{"ExactlyHalf", false, 50, 3},
                                           StarCase{"ReviveAndUnderHalf", true, 20, 1}),
                         [](const ::testing::TestParamInfo<StarCase>& p) { return std::string(p.param.name); });

TEST(CelebrationRule, StarsForEachWayTheMissionWent) {
  EXPECT_EQ(QuestManager::StarsFor(false, 100, 100), 3);
  EXPECT_EQ(QuestManager::StarsFor(true, 100, 100), 2);
  // Half is taken of the maximum given: 99 is under half of 200 and costs a star, though it would
  // be plenty out of 100.
  EXPECT_EQ(QuestManager::StarsFor(false, 99, 200), 2);
  EXPECT_EQ(QuestManager::StarsFor(true, 1, 100), 1);
  EXPECT_EQ(QuestManager::StarsFor(false, 0, 0), 3) << "no health record: counted as healthy";
}

using CelebrationTest = CelebrationFixture;

// Skip ends the counting but not the wait: 1.2 + 6.6 = 7.8 s is still the celebration, and 0.3 s
// later the 8 s are over.
TEST_F(CelebrationTest, ATapFinishesTheCountsAndTheResultPanelStillComesOnTime) {
  Start();
  Win();
  Seconds(1.2);
  ASSERT_EQ(party->starsShown, 1);
  party->Skip();
  EXPECT_EQ(party->starsShown, 3);
  EXPECT_EQ(party->coinsShown, qm->kMissionReward);
  EXPECT_EQ(party->coins->text, "+500 COINS");
  // A star caught in the middle of its pop must land on full size, not stay where the tap found
  // it.
  for (auto* s : PartyStars()) EXPECT_NEAR(ScaleOf(s), 1.0f, 1e-4f);
  // Lets the panel's own timing run once more, which must not wind the counts back to where 1.2 s
  // would put them.
  Frames(1);
  EXPECT_EQ(party->starsShown, 3) << "they stay finished";
  EXPECT_EQ(qm->state, MissionState::Celebrating) << "the shot plays on";
  Seconds(6.6);
  EXPECT_EQ(qm->state, MissionState::Celebrating);
  Seconds(0.3);
  EXPECT_EQ(qm->state, MissionState::Result);
  EXPECT_FALSE(party->gameObject()->activeSelf());
}

// Looks at 0.5 s for the bursts, at 2.0 s for the confetti and at 7.3 s for an empty screen, while
// the controller still waits for its 8 s.
TEST_F(CelebrationTest, ItLeavesBeforeThePanelAndTheConfettiAndBurstsGoWithIt) {
  Start();
  Win();
  Seconds(0.5);
  EXPECT_FALSE(vz::FindObjectsOfType<vz::Effect>().empty()) << "light bursts around the hero";
  Seconds(1.5);
  int falling = 0;
  // A piece counts as falling while its object is active.
  for (vz::Transform* t : party->confetti->transform()->children()) falling += t->gameObject()->activeSelf();
  EXPECT_GT(falling, 0) << "confetti falls";
  Seconds(5.3);
  EXPECT_FALSE(party->gameObject()->activeSelf()) << "gone as the shot ends, before the panel";
  EXPECT_EQ(qm->state, MissionState::Celebrating);
  EXPECT_TRUE(vz::FindObjectsOfType<vz::Effect>().empty());
  // A skip once it has gone does nothing.
  party->Skip();
  EXPECT_FALSE(party->gameObject()->activeSelf());
}

// The index counts from 0 and the line from 1, so 2 reads "MISSION 3". Without a name the dot goes
// too, and free roam shows its name alone, whatever the index.
TEST(CelebrationLine, NamesTheMissionWon) {
  EXPECT_EQ(MissionCelebration::MissionLine(2, "Harbour warehouse", false), "MISSION 3 \u00b7 HARBOUR WAREHOUSE");
  EXPECT_EQ(MissionCelebration::MissionLine(0, "", false), "MISSION 1");
  EXPECT_EQ(MissionCelebration::MissionLine(10, "Free roam", true), "FREE ROAM");
}

}  // namespace
}  // namespace missions_test
