// Tests of the ad manager: retries, rewards, the not-loaded toast, the paused game, app-open returns, banners.
#include "game/services/MaxSDKManager.h"

#include "engine/platform/Android.h"
#include "game/services/AppOpenManager.h"
#include "tests/game/services/AdFixture.h"

namespace {

using vz::ads::AdFormat;

// The local network, noting when each load was asked for.
class TimedNetwork final : public vz::ads::LocalAdNetwork {
 public:
  // Borrowed from the fixture, not owned: the list must outlive the network, and a replacement
  // network can go on appending to it.
  std::vector<std::pair<AdFormat, float>>* loads;
  explicit TimedNetwork(std::vector<std::pair<AdFormat, float>>* l) : loads(l) {}
  // Stamps the request before passing it on, in unscaled time, so the gaps between loads do not
  // depend on the game's time scale.
  void Load(AdFormat f, const std::string& unit) override {
    loads->push_back({f, vz::Time::unscaledTime});
    LocalAdNetwork::Load(f, unit);
  }
};

// Runs the manager against a local network whose fills and load time are fixed, so tests can count
// on when an ad is ready.
class MaxSDKManagerTest : public vz::testing::ServicesFixture {
 protected:
  std::vector<std::pair<AdFormat, float>> loads;

  // Call it before Spawn, so that the manager's first loads reach this network. The settings come
  // after SetBackend because they belong to the backend just installed. The fill text must be one
  // that Parse accepts, as its result is dereferenced unchecked.
  void UseNetwork(const char* fill) {
    vz::ads::Client::SetBackend(std::make_unique<TimedNetwork>(&loads));
    Net().SetLoadSeconds(0.2);
    Net().SetFill(*vz::ads::FillPolicy::Parse(fill));
  }
  MaxSDKManager* Spawn(const char* name = "AdManager") {
    vz::GameObject* go = vz::GameObject::Create(name);
    go->AddComponent<AppOpenManager>();
    return go->AddComponent<MaxSDKManager>();
  }
  // The manager up, with its interstitial and rewarded video loaded.
  MaxSDKManager* Ready() {
    // Fills each load in 0.2 s, so 1.5 s covers the client's start and the first loads. The checks
    // below do not stop the test when they fail.
    UseNetwork("always");
    MaxSDKManager* m = Spawn();
    Seconds(1.5);
    EXPECT_TRUE(m->IsInterLoaded());
    EXPECT_TRUE(vz::ads::Client::IsRewardedAdReady(m->RewardedAdUnitId));
    return m;
  }
  // Keeps the order of the requests, so the difference between neighbours is the wait between two
  // loads of that format.
  std::vector<float> LoadTimes(AdFormat f) const {
    std::vector<float> t;
    for (auto& [format, at] : loads)
      if (format == f) t.push_back(at);
    return t;
  }
};

TEST(RetryDelayTest, DoublesUpToSixtyFourSeconds) {
  // Two to the power of the attempt number, counted from 1, held at the sixth: attempts 7 and 8
  // still give 64.
  const float want[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int attempts = 1; attempts <= 8; ++attempts) EXPECT_EQ(MaxSDKManager::RetryDelay(attempts), want[attempts - 1]);
}

TEST_F(MaxSDKManagerTest, FailedLoadsRetryAfterTwoFourEightSecondsAndASuccessResetsTheDelay) {
  UseNetwork("fail,fail,fail,ok,fail");
  MaxSDKManager* m = Spawn();
  // Long enough for the first failure to be counted, too short for the retry's own failure to be
  // heard.
  Seconds(2.5);
  EXPECT_EQ(m->interstitialRetryAttempt, 1);
  // The three waits and four loads take 2 + 4 + 8 + 4 * 0.2 = 14.8 s, which fits in the 16.5 s run
  // so far.
  Seconds(14);
  std::vector<float> t = LoadTimes(AdFormat::Interstitial);
  ASSERT_EQ(t.size(), 4u);
  const float gaps[] = {2, 4, 8};
  for (int k = 0; k < 3; ++k) {
    float gap = t[k + 1] - t[k];
    // The failure is heard a frame or two after the load's own delay.
    EXPECT_GE(gap, gaps[k] + 0.2f - 1e-3f) << k;
    EXPECT_LE(gap, gaps[k] + 0.3f) << k;
  }
  EXPECT_EQ(m->interstitialRetryAttempt, 0);
  ASSERT_TRUE(m->IsInterLoaded());

  // Showing it uses it up; the reload fails and is retried after 2 s again.
  m->ShowInterstitial();
  Seconds(2.2);
  ASSERT_TRUE(Net().ClosePage());
  Seconds(3);
  t = LoadTimes(AdFormat::Interstitial);
  ASSERT_EQ(t.size(), 6u);
  // A 2 s wait plus the 0.2 s load. Had the count not been reset by the success, the fourth
  // failure would have waited 16 s.
  EXPECT_NEAR(t[5] - t[4], 2.2f, 0.1f);
  EXPECT_EQ(m->interstitialRetryAttempt, 0);
}

TEST_F(MaxSDKManagerTest, RetriesKeepRunningWhileTheGameIsPaused) {
  UseNetwork("fail,ok");
  MaxSDKManager* m = Spawn();
  Seconds(0.5);
  // By now the first load has failed and its 2 s retry is pending; with the scale at 0, only a
  // wait on unscaled time can finish.
  vz::Time::timeScale = 0;  // a pause window
  Seconds(3);
  EXPECT_TRUE(m->IsInterLoaded());
}

TEST_F(MaxSDKManagerTest, APaidRewardStoresWatchYesBeforeTheCallersAction) {
  MaxSDKManager* m = Ready();
  // Starting at -1 tells an action that never ran from one that ran before the key was stored,
  // which would read 0.
  int runs = 0, watchYesSeen = -1;
  m->ShowRewardedAd([&] {
    runs++;
    watchYesSeen = vz::PrefStore::GetInt("WatchYes", 0);
  });
  EXPECT_TRUE(MaxSDKManager::chk);
  // No reward at 4.5 s, one at 5.5 s: it is paid while the page is still up, and closing the page
  // later must not pay again.
  Seconds(4.5);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(vz::PrefStore::HasKey("WatchYes"));
  Seconds(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(watchYesSeen, 1);
  EXPECT_EQ(vz::Time::timeScale, 1) << "rewarded videos do not pause the game";
  ASSERT_TRUE(Net().ClosePage());
  Seconds(1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(vz::ads::Client::IsRewardedAdReady(m->RewardedAdUnitId)) << "the next video is loaded";
}

TEST_F(MaxSDKManagerTest, ARewardedVideoClosedEarlyPaysAndStoresNothing) {
  MaxSDKManager* m = Ready();
  int runs = 0;
  m->ShowRewardedAd([&] { runs++; });
  // Closes before the reward is due, then waits 6 s more so that a late payment would be caught.
  Seconds(3);
  ASSERT_TRUE(Net().ClosePage());
  Seconds(6);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(vz::PrefStore::HasKey("WatchYes"));
}

TEST_F(MaxSDKManagerTest, WithoutAVideoTheToastShowsAndNothingRuns) {
  // Each row breaks one condition only: the first has a loaded video but no connection, the second
  // a connection but no video.
  struct Case {
    const char* what;
    bool online;
    const char* fill;
  } cases[] = {{"offline", false, "always"}, {"nothing loaded", true, "never"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already set the fixture up once, so each case first takes that down; the
    // last one is left for the framework to end.
    TearDown();
    SetUp();
    UseNetwork(c.fill);
    MaxSDKManager* m = Spawn();
    Seconds(1.5);
    // Switched after the load time has passed, so that in the offline row the video is already
    // loaded and the connection alone refuses it.
    vz::net::SetReachableOverride(c.online);
    int runs = 0;
    m->ShowRewardedAd([&] { runs++; });
    Seconds(6);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(vz::PrefStore::HasKey("WatchYes"));
    EXPECT_FALSE(Net().page());
    EXPECT_FALSE(MaxSDKManager::chk);
    EXPECT_EQ(CountLog("RewardedNotLoaded"), 1);
    ASSERT_EQ(vz::platform::ToastHistory().size(), 1u);
    EXPECT_EQ(vz::platform::ToastHistory()[0].text, "Rewarded Video Not Loaded! Please Try Again Later");
  }
}

TEST_F(MaxSDKManagerTest, AnInterstitialPausesTheGameAndItsDismissalRestoresPlay) {
  MaxSDKManager* m = Ready();
  int completions = 0;
  vz::Time::timeScale = 0;  // the game had paused itself (a pause window)
  m->ShowInterstitial([&] { completions++; });
  // The caller's own time-scale change comes first; the displayed notification a frame later.
  vz::Time::timeScale = 1;
  // Gives the displayed notification time to arrive, which must win over the caller's scale of 1.
  Frames(2);
  EXPECT_EQ(vz::Time::timeScale, 0);
  EXPECT_EQ(CountLog("Stop"), 1);
  Seconds(2.1);
  ASSERT_TRUE(Net().ClosePage());
  Frames(2);
  // Dismissal brings the scale to 1, not to the 0 that was set before the ad was asked for.
  EXPECT_EQ(vz::Time::timeScale, 1);
  EXPECT_EQ(completions, 1);
  Seconds(1);
  EXPECT_TRUE(m->IsInterLoaded()) << "the next interstitial is loaded";
}

TEST_F(MaxSDKManagerTest, NoInterstitialOfflineOrWhenNoneIsLoaded) {
  UseNetwork("never");
  MaxSDKManager* m = Spawn();
  Seconds(1.5);
  // The first call is refused online because nothing loaded, the second while offline as well; the
  // checks after the frames cover both.
  m->ShowInterstitial();
  vz::net::SetReachableOverride(false);
  m->ShowInterstitial();
  Frames(3);
  EXPECT_FALSE(Net().page());
  EXPECT_FALSE(MaxSDKManager::chk);
  EXPECT_EQ(vz::Time::timeScale, 1);
}

TEST_F(MaxSDKManagerTest, NoAppOpenAdRightAfterOurOwnAdButOneAtTheNextReturn) {
  MaxSDKManager* m = Ready();
  Seconds(1);  // the app-open ad loads too
  m->ShowInterstitial();
  Seconds(2.1);
  ASSERT_TRUE(Net().ClosePage());  // the page's own background/return notifications
  Frames(2);
  // Closing our page counts as a return to the app. That return is skipped and clears chk, which
  // is what lets the next one show an app-open ad.
  EXPECT_EQ(CountLog("NoOpenad"), 1);
  EXPECT_FALSE(Net().page()) << "no app-open ad after our interstitial";
  EXPECT_FALSE(MaxSDKManager::chk);

  vz::platform::NotifyPause(true);   // the player leaves the app...
  vz::platform::NotifyPause(false);  // ...and comes back
  EXPECT_EQ(CountLog("ShowOpenAd"), 1);
  ASSERT_TRUE(Net().page());
  EXPECT_EQ(Net().page()->format, AdFormat::AppOpen);
}

TEST_F(MaxSDKManagerTest, AReturnWithNoAppOpenAdReadyLoadsOneForLater) {
  UseNetwork("always");
  Spawn();
  Seconds(0.15);                                                        // the client is up; nothing loaded yet
  vz::ads::Client::SetBackend(std::make_unique<TimedNetwork>(&loads));  // drops what was loading
  vz::platform::NotifyPause(true);
  vz::platform::NotifyPause(false);
  EXPECT_FALSE(Net().page());
  EXPECT_FALSE(LoadTimes(AdFormat::AppOpen).empty());
}

TEST_F(MaxSDKManagerTest, BannerSwitchesOfflineChangeNothing) {
  MaxSDKManager* m = Ready();
  // A unit with no view counts as not visible, so hidden and destroyed banners look the same here.
  auto visible = [&](const std::string& unit) {
    for (const auto& v : Net().views())
      if (v.adUnitId == unit) return v.visible;
    return false;
  };
  EXPECT_TRUE(visible(m->BannerAdUnitId));
  EXPECT_FALSE(visible(m->BannerAdUnitId2));
  auto before = Net().views().size();

  vz::net::SetReachableOverride(false);
  m->hidebanner();
  m->ShowNative();
  // The count of views is compared too, since creating or destroying a banner while offline would
  // also be a change.
  EXPECT_EQ(Net().views().size(), before);
  EXPECT_TRUE(visible(m->BannerAdUnitId));
  EXPECT_FALSE(visible(m->BannerAdUnitId2));
  EXPECT_FALSE(visible(m->MRecAdUnitId));
  EXPECT_EQ(CountLog("hidebanner"), 0);

  vz::net::SetReachableOverride(true);
  // The two banner calls swap places: hidebanner replaces the bottom banner with the second one,
  // and hidebanner2 brings the first back. The half second leaves room for the new banner's load.
  m->hidebanner();
  Seconds(0.5);
  EXPECT_FALSE(visible(m->BannerAdUnitId)) << "the bottom banner is destroyed";
  EXPECT_TRUE(visible(m->BannerAdUnitId2));
  m->hidebanner2();
  Seconds(0.5);
  EXPECT_TRUE(visible(m->BannerAdUnitId));
  EXPECT_FALSE(visible(m->BannerAdUnitId2));
  m->ShowNative();
  EXPECT_TRUE(visible(m->MRecAdUnitId));
  m->HideNative();
  EXPECT_FALSE(visible(m->MRecAdUnitId));
}

TEST_F(MaxSDKManagerTest, OneManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  MaxSDKManager* first = Ready();
  // A Ref turns false when its object is destroyed, so it can be tested after a scene load or a
  // removal, where a raw pointer could not.
  vz::Ref<MaxSDKManager> firstRef(first);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  ASSERT_TRUE(firstRef);
  MaxSDKManager* copy = Spawn("AdManager2");
  vz::Ref<MaxSDKManager> copyRef(copy);
  Frames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(MaxSDKManager::instance.get(), firstRef.get());
  // A single start message for both managers shows that the copy did not start the client again
  // before it went.
  EXPECT_EQ(CountLog("Ad client initialised"), 1);
}

TEST_F(MaxSDKManagerTest, OfflineAtStartNoAdsForTheWholeRun) {
  // Set before Spawn, because the connection is judged when the manager starts; coming online
  // later does not start the client.
  vz::net::SetReachableOverride(false);
  UseNetwork("always");
  MaxSDKManager* m = Spawn();
  Seconds(1);
  EXPECT_EQ(CountLog("Check internet connection"), 1);
  vz::net::SetReachableOverride(true);
  Seconds(2);
  EXPECT_FALSE(vz::ads::Client::IsInitialized());
  m->ShowInterstitial();
  Frames(2);
  EXPECT_FALSE(Net().page());
}

TEST_F(MaxSDKManagerTest, TheClientKeyAndUnitIdsAreNeverLogged) {
  // The settings go in before Ready, so that the manager reads them as it starts.
  vz::platform::Settings::Set("ads.sdkKey", "KEY-0123456789");
  vz::platform::Settings::Set("ads.interstitialId", "UNIT-interstitial-42");
  MaxSDKManager* m = Ready();
  m->ShowInterstitial();
  Seconds(2.5);
  Net().ClosePage();
  Frames(2);
  // Proves that the configured id was really in use; without it, the absence checks on the log
  // would pass even if the setting were ignored.
  EXPECT_EQ(m->InterstitialAdUnitId, "UNIT-interstitial-42");
  EXPECT_FALSE(vz::logsink::Contains("KEY-0123456789"));
  EXPECT_FALSE(vz::logsink::Contains("UNIT-interstitial-42"));
}

}  // namespace
