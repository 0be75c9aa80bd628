// The voice budget: a group holds at most its places, a louder voice takes the quietest one's place and
// stops it, a source keeps one place, and places free when their voice ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/audio/VoiceBudget.h"
#include "tests/game/audio/AudioWorld.h"

namespace {

// Checks who gets a place when more sources ask than a group allows, and when places come free.
// SetUp makes six sources that do not play by themselves; the tests pass them to Take with a
// group, a limit, a volume and a length in seconds, then read the outcome through Sounding and
// isPlaying. The budget is reached through static calls, so it is cleared on both sides of each
// test.
struct VoiceBudgetTest : audio_test::AudioWorld {
  std::vector<vz::AudioSource*> sources;
  void SetUp() override {
    AudioWorld::SetUp();
    VoiceBudget::Clear();
    for (int i = 0; i < 6; ++i) {
      auto* s = vz::GameObject::Create("Steps" + std::to_string(i))->AddComponent<vz::AudioSource>();
      s->playOnAwake = false;
      sources.push_back(s);
    }
  }
  void TearDown() override {
    VoiceBudget::Clear();
    AudioWorld::TearDown();
  }
};

TEST_F(VoiceBudgetTest, AFullGroupRefusesQuieterVoicesAndALouderOneTakesTheQuietestPlace) {
  auto step = Clip("footstep_1");
  ASSERT_TRUE(step);
  // The quietest, 0.1, sits in the middle, so stopping simply the oldest or the newest voice would
  // fail the checks below.
  const float volumes[] = {0.3f, 0.1f, 0.2f};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(VoiceBudget::Take("steps", 3, sources[i], volumes[i], 0.5f));
    sources[i]->PlayOneShot(step, volumes[i]);
  }
  EXPECT_EQ(VoiceBudget::Sounding("steps"), 3);
  EXPECT_TRUE(VoiceBudget::Take("steps", 3, sources[0], 0.05f, 0.5f)) << "a source in the group keeps its place";
  EXPECT_EQ(VoiceBudget::Sounding("steps"), 3);
  EXPECT_FALSE(VoiceBudget::Take("steps", 3, sources[3], 0.1f, 0.5f)) << "no louder than the quietest";
  EXPECT_TRUE(VoiceBudget::Take("other", 3, sources[3], 0.1f, 0.5f)) << "another group has its own places";
  ASSERT_TRUE(sources[1]->isPlaying());
  // 0.25 is louder than both 0.1 and 0.2, yet only the 0.1 voice may stop. The retake at 0.05 has
  // not made sources[0] the quietest.
  EXPECT_TRUE(VoiceBudget::Take("steps", 3, sources[4], 0.25f, 0.5f));
  EXPECT_FALSE(sources[1]->isPlaying()) << "the quietest voice gave way";
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[2]->isPlaying());
  EXPECT_EQ(VoiceBudget::Sounding("steps"), 3);
}

TEST_F(VoiceBudgetTest, PlacesFreeWhenTheirVoiceEndsOrTheirSourceGoes) {
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(VoiceBudget::Take("steps", 2, sources[i], 0.2f, 0.3f));
  EXPECT_FALSE(VoiceBudget::Take("steps", 2, sources[2], 0.1f, 0.3f));
  vz::Destroy(sources[0]->gameObject());
  world->Run(1, 0.01f);
  EXPECT_EQ(VoiceBudget::Sounding("steps"), 1);
  EXPECT_TRUE(VoiceBudget::Take("steps", 2, sources[2], 0.1f, 0.3f));
  // sources[2] took its place after the first step, so these 40 steps alone give it 0.4 s.
  world->Run(40, 0.01f);  // past the 0.3 s
  EXPECT_EQ(VoiceBudget::Sounding("steps"), 0);
  EXPECT_FALSE(VoiceBudget::Take("steps", 0, sources[3], 1, 0.3f)) << "a group of no places takes nothing";
  EXPECT_FALSE(VoiceBudget::Take("steps", 2, nullptr, 1, 0.3f));
}

}  // namespace
