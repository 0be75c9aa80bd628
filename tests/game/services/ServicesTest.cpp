// Tests of the analytics events the game sends, the quality chosen by API level and the telemetry marks.
#include <gtest/gtest.h>

#include "engine/clients/Analytics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "game/services/AppSettings.h"
#include "game/services/GameAnalytics.h"
#include "game/services/analy_Iap.h"
#include "tests/game/services/AdFixture.h"

namespace {

using vz::analytics::Client;

class ServicesTest : public vz::testing::ServicesFixture {};

// Mission numbers start at 0 in the calls. SendStoryModeLevel reports them from 1, so 0 becomes 1
// and 3 becomes 4, while SendLevelPlay puts the number as given into the event's name.
TEST_F(ServicesTest, MissionMomentsAndButtonsSendTheirEvents) {
  services::SendActionButtonPressedEvent("Play_Button");
  services::SendStoryModeLevel("Start", 0);
  services::SendLevelPlay(0);
  services::SendStoryModeLevel("Failed", 3);
  services::SendLevelFailed();
  services::SendLevelSuccess();
  const auto& ev = Client::RecordedThisRun();
  // An assertion, since the indexing below would run off the end of a shorter list.
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[0].name, "Button_Pressed");
  EXPECT_EQ(std::get<std::string>(ev[0].params.at("buttonName")), "Play_Button");
  EXPECT_EQ(ev[1].name, "Story_Mode_Level");
  ASSERT_EQ(ev[1].params.size(), 1u) << "one parameter, named after the moment";
  // The value has to be stored as int64_t: std::get throws if the variant holds another type.
  EXPECT_EQ(std::get<int64_t>(ev[1].params.at("Start")), 1);
  EXPECT_EQ(ev[2].name, "Level Play0");
  EXPECT_TRUE(ev[2].params.empty());
  EXPECT_EQ(std::get<int64_t>(ev[3].params.at("Failed")), 4);
  EXPECT_EQ(ev[4].name, "Level Failed");
  EXPECT_EQ(ev[5].name, "Level Success");
}

TEST_F(ServicesTest, QualityFollowsTheApiLevel) {
  struct Case {
    // The quality is an index and a larger one is not better: 2 is "Low" and 0 is "High". 26 and
    // 27 sit on either side of the switch.
    int api, quality;
  } cases[] = {{21, 2}, {26, 2}, {27, 0}, {33, 0}};
  for (const Case& c : cases) {
    // Set before the component is added, which reads the level at once: the checks follow without
    // a frame.
    vz::platform::Settings::Set("platform.apiLevel", std::to_string(c.api));
    auto* go = vz::GameObject::Create("Services");
    auto* a = go->AddComponent<analy_Iap>();
    EXPECT_EQ(a->APIlvl, c.api);
    EXPECT_EQ(vz::platform::QualityLevel(), c.quality) << c.api;
    // Old phones get the light level, not the full one.
    EXPECT_EQ(vz::platform::QualityLevelName(c.quality), c.api <= 26 ? "Low" : "High");
    EXPECT_TRUE(vz::logsink::Contains("API LEVEL: " + std::to_string(c.api)));
    // Removed at once, so the next case does not run beside this component.
    vz::DestroyImmediate(go);
  }
}

TEST_F(ServicesTest, AnalyticsStartUpCompletesBetweenFrames) {
  auto* go = vz::GameObject::Create("Services");
  auto* a = go->AddComponent<analy_Iap>();
  // Adding the component only begins the start-up; a coroutine finishes it over the next frames.
  // Initialisation done inside AddComponent would fail here.
  EXPECT_FALSE(Client::IsInitialized());
  Frames(3);
  EXPECT_TRUE(Client::IsInitialized());
  EXPECT_EQ(a->runningCoroutines(), 0) << "the start-up sequence ran to its end";
}

TEST_F(ServicesTest, TelemetryIsPresentButNotStartedUntilAsked) {
  auto* go = vz::GameObject::Create("App");
  auto* s = go->AddComponent<AppSettings>();
  // Frames alone must neither start telemetry nor touch the frame rate. Both are read before
  // Initialize, which sets the rate to 300.
  Frames(3);
  EXPECT_FALSE(vz::telemetry::IsStarted());
  EXPECT_EQ(AppSettings::targetFrameRate, 0);

  s->Initialize();
  EXPECT_EQ(AppSettings::Instance.get(), s);
  EXPECT_EQ(AppSettings::targetFrameRate, 300);
  // The loading mark is set within the call and stays until CleanupLoadingScreen takes it back.
  // Each change is checked in the log and in the annotation.
  s->LoadScene(2, 0);
  EXPECT_TRUE(vz::logsink::Contains("Marking game as loading: True"));
  EXPECT_EQ(vz::telemetry::CurrentAnnotation().loadingState, vz::telemetry::kLoading);
  s->CleanupLoadingScreen();
  EXPECT_TRUE(vz::logsink::Contains("Marking game as loading: False"));
  EXPECT_EQ(vz::telemetry::CurrentAnnotation().loadingState, vz::telemetry::kNotLoading);
  EXPECT_FALSE(vz::telemetry::IsStarted()) << "marks alone start nothing";
}

}  // namespace
