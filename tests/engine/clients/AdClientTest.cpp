// Tests of the ad client's notification timing and the local network's fill, pages, views and taps.
#include <gtest/gtest.h>

#include "engine/clients/Clients.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Draw2D.h"

namespace vz::ads {
namespace {

// Runs the ad client and its local network frame by frame on simulated time. Client calls only
// queue notifications; Pump hands them to the handlers on a later frame, and Tick moves loads and
// pages on. So a test acts, runs frames, then reads what the handlers stored in heard. Client
// state is static and the handlers capture the fixture, which is why both SetUp and TearDown reset
// it. The last test swaps in a recording backend to check plain forwarding.
class LocalNetworkTest : public ::testing::Test {
 protected:
  // Filled in delivery order for all formats. Tests clear it when only the events after a certain
  // point matter.
  std::vector<AdEvent> heard;

  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    platform::ResetForTests();
    clients::ResetForTests();
    // Fixes the answer, so that loads do not depend on the network of the machine running the
    // tests.
    net::SetReachableOverride(true);
    platform::Settings::Set("ads.local.pauseApp", "false");
    Client::SetBackend(std::make_unique<LocalAdNetwork>());
    // Registers one handler for each pair of format and kind. The inner loop counts up to
    // RevenuePaid, so a kind added after that one would go unheard until the bound is moved.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec, AdFormat::AppOpen})
      for (int k = 0; k <= int(AdEventKind::RevenuePaid); ++k)
        Client::On(f, AdEventKind(k), [this](const AdEvent& e) { heard.push_back(e); });
    Client::InitializeSdk();
    // One simulated second for initialisation to finish; if it has not, the assertion keeps the
    // test body from running.
    Frames(10);
    ASSERT_TRUE(Client::IsInitialized());
  }
  void TearDown() override { clients::ResetForTests(); }

  // Valid only while a LocalAdNetwork is installed: LocalNetwork() gives null for another backend.
  LocalAdNetwork& Net() { return *LocalNetwork(); }
  // One frame as the clients' system runs it: deliver, then advance the backend.
  void Frame(double dt = 0.1) {
    Client::Pump();
    Client::Tick(dt);
  }
  void Frames(int n, double dt = 0.1) {
    for (int k = 0; k < n; ++k) Frame(dt);
  }
  // Picks out one format and keeps the order, so events of other formats cannot disturb a
  // comparison.
  std::vector<AdEventKind> Kinds(AdFormat f) const {
    std::vector<AdEventKind> out;
    for (const AdEvent& e : heard)
      if (e.format == f) out.push_back(e.kind);
    return out;
  }
  // Loads straight through the backend and allows 0.8 s for it. The ASSERT leaves only this
  // helper, not the test that called it.
  void Loaded(AdFormat f, const std::string& unit) {
    Client::backend().Load(f, unit);
    Frames(8);
    ASSERT_TRUE(Client::backend().IsReady(f, unit));
  }
};

TEST(FillPolicyTest, ParsesPoliciesAndWalksEachFormatOnItsOwn) {
  struct Case {
    const char* text;
    // Once a sequence is used up, loads fill: "0 1 0" fails, fills, fails and then fills, so
    // neither the last word nor the whole sequence repeats. A single "never" keeps failing.
    std::vector<bool> interstitials;  // the first loads of one format
  } cases[] = {
      {"always", {true, true, true}},      {"never", {false, false, false}},      {"fail,fail,ok", {false, false, true, true}},
      {"FFS", {false, false, true, true}}, {"0 1 0", {false, true, false, true}}, {"Ok, Fail", {true, false, true}},
  };
  for (const Case& c : cases) {
    auto p = FillPolicy::Parse(c.text);
    ASSERT_TRUE(p) << c.text;
    for (size_t i = 0; i < c.interstitials.size(); ++i)
      EXPECT_EQ(p->Next(AdFormat::Interstitial), c.interstitials[i]) << c.text << " load " << i;
    // Rewarded loads start the sequence from its beginning.
    EXPECT_EQ(p->Next(AdFormat::Rewarded), c.interstitials[0]) << c.text;
  }
  // One good word does not rescue a text: "fail,,sometimes" gives no policy at all, not a partial
  // one.
  for (const char* bad : {"", "maybe", "fail,,sometimes", ","}) EXPECT_FALSE(FillPolicy::Parse(bad)) << bad;
}

TEST_F(LocalNetworkTest, NotificationsArriveOnALaterFrameInOrder) {
  Loaded(AdFormat::Interstitial, "i");
  // Drops the events of the load, so that what follows belongs to the show call.
  heard.clear();
  Client::ShowInterstitial("i");
  EXPECT_TRUE(heard.empty()) << "a handler ran inside the show call";
  // One frame is enough, because Frame pumps before it ticks.
  Frame();
  EXPECT_EQ(Kinds(AdFormat::Interstitial), (std::vector{AdEventKind::Displayed, AdEventKind::RevenuePaid}));
  EXPECT_FALSE(Client::IsInterstitialReady("i")) << "a shown ad is used up";
}

TEST_F(LocalNetworkTest, LoadsFailWithTheirReasons) {
  Net().SetFill(*FillPolicy::Parse("never"));
  Client::LoadInterstitial("i");
  Frames(8);
  // The fill policy is still "never" here, yet the next load reports NoNetwork: reachability is
  // checked before fill.
  net::SetReachableOverride(false);
  Client::LoadRewardedAd("r");
  Frames(8);
  // The network is still off, so InvalidAdUnit shows that the unit is checked first. Two frames
  // are enough for this answer, where the other loads get eight.
  Client::LoadRewardedAd("");
  Frames(2);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].error, ErrorCode::NoFill);
  EXPECT_EQ(heard[1].error, ErrorCode::NoNetwork);
  EXPECT_EQ(heard[2].error, ErrorCode::InvalidAdUnit);
  EXPECT_STREQ(ErrorCodeName(heard[0].error), "NO_FILL");
}

TEST_F(LocalNetworkTest, InterstitialCloseButtonComesAfterTwoSeconds) {
  Loaded(AdFormat::Interstitial, "i");
  Client::ShowInterstitial("i");
  Frames(19);  // 1.9 s
  // Before the two seconds are up the page refuses to close, and taps are swallowed without
  // reaching the game.
  EXPECT_FALSE(Net().ClosePage());
  EXPECT_TRUE(Net().Tap(10, 10, 1920, 1080)) << "a page takes every tap";
  EXPECT_TRUE(Net().page());
  Frames(1);
  // The button's place depends on the screen size, so CloseRect and Tap must be given the same
  // one.
  auto close = LocalAdNetwork::CloseRect(1920, 1080);
  EXPECT_TRUE(Net().Tap(close.x + close.w / 2, close.y + close.h / 2, 1920, 1080));
  EXPECT_FALSE(Net().page());
  Frame();
  EXPECT_EQ(Kinds(AdFormat::Interstitial).back(), AdEventKind::Hidden);
}

TEST_F(LocalNetworkTest, RewardedVideoPaysOnlyAfterItsCountdown) {
  Loaded(AdFormat::Rewarded, "r");
  Client::ShowRewardedAd("r");
  // The countdown lasts 5 s, which leaves 0.1 s and no reward yet.
  Frames(49);  // 4.9 s
  ASSERT_TRUE(Net().page());
  EXPECT_FALSE(Net().page()->rewardPaid);
  EXPECT_NEAR(Net().page()->countdown(), 0.1, 1e-6);
  // 0.1 has no exact binary form, so the second frame keeps the check clear of rounding at the 5 s
  // mark.
  Frames(2);
  EXPECT_TRUE(Net().page()->rewardPaid);
  EXPECT_TRUE(Net().ClosePage());
  Frame();
  auto kinds = Kinds(AdFormat::Rewarded);
  auto reward = std::find(kinds.begin(), kinds.end(), AdEventKind::ReceivedReward);
  auto hidden = std::find(kinds.begin(), kinds.end(), AdEventKind::Hidden);
  ASSERT_NE(reward, kinds.end());
  // The reward must come before Hidden, so a game that acts on the closing of the page already
  // knows about it.
  EXPECT_LT(reward, hidden);
}

TEST_F(LocalNetworkTest, RewardedVideoClosedEarlyPaysNothing) {
  Loaded(AdFormat::Rewarded, "r");
  Client::ShowRewardedAd("r");
  // 3 s of the 5 s countdown.
  Frames(30);
  EXPECT_TRUE(Net().ClosePage()) << "a rewarded video can be skipped";
  // Longer than the whole countdown, so a reward still being timed after the close would turn up
  // here.
  Frames(60);
  auto kinds = Kinds(AdFormat::Rewarded);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), AdEventKind::ReceivedReward), 0);
  EXPECT_EQ(kinds.back(), AdEventKind::Hidden);
}

TEST_F(LocalNetworkTest, FinishWatchesToTheEndAndCloses) {
  Loaded(AdFormat::Rewarded, "r");
  Client::ShowRewardedAd("r");
  // Almost the whole countdown is left, so the reward has to come from FinishPage itself.
  Frame();
  EXPECT_TRUE(Net().FinishPage());
  EXPECT_FALSE(Net().page());
  Frame();
  auto kinds = Kinds(AdFormat::Rewarded);
  // Compares only the last two events, since those of loading and showing come before them.
  EXPECT_EQ(std::vector(kinds.end() - 2, kinds.end()), (std::vector{AdEventKind::ReceivedReward, AdEventKind::Hidden}));
}

TEST_F(LocalNetworkTest, ShowingWhatIsNotLoadedFailsToDisplay) {
  Client::ShowRewardedAd("r");
  Frame();
  // heard was not cleared, so a count of one also shows that initialisation produced no ad events.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kind, AdEventKind::DisplayFailed);
  EXPECT_EQ(heard[0].error, ErrorCode::AdNotReady);
  EXPECT_FALSE(Net().page());
}

TEST_F(LocalNetworkTest, BannersAndRectangleSitWhereTheyAreAsked) {
  Client::CreateBanner("bottom", BannerPosition::BottomLeft);
  Client::CreateBanner("top", BannerPosition::TopCenter);
  Client::CreateMRec("rect", 0, 56);
  Frames(8);
  Client::ShowBanner("bottom");
  Client::ShowBanner("top");
  const int W = 1920, H = 1080;
  // The layout is 360 units high whatever the screen. At 1080 pixels a unit is 3, so the offset of
  // 56 is 168 pixels and the width of 300 is 900.
  const float u = H / 360.0f;
  ASSERT_EQ(Net().views().size(), 3u);
  // Views are kept in the order they were created, which these indices rely on.
  auto bottom = LocalAdNetwork::ViewRect(Net().views()[0], W, H);
  auto top = LocalAdNetwork::ViewRect(Net().views()[1], W, H);
  auto rect = LocalAdNetwork::ViewRect(Net().views()[2], W, H);
  EXPECT_FLOAT_EQ(bottom.x, 0);
  EXPECT_FLOAT_EQ(bottom.y + bottom.h, H);
  EXPECT_FLOAT_EQ(top.y, 0);
  EXPECT_FLOAT_EQ(top.x + top.w / 2, W / 2.0f);
  EXPECT_FLOAT_EQ(rect.y, 56 * u);
  EXPECT_FLOAT_EQ(rect.w, 300 * u);
  EXPECT_FALSE(Net().views()[2].visible) << "created views stay hidden until shown";

  // A tap on a visible banner is a click; elsewhere it passes to the game.
  heard.clear();
  EXPECT_TRUE(Net().Tap(bottom.x + 5, bottom.y + 5, W, H));
  EXPECT_FALSE(Net().Tap(W / 2.0f, H / 2.0f, W, H));
  Frame();
  EXPECT_EQ(Kinds(AdFormat::Banner), std::vector{AdEventKind::Clicked});

  Client::DestroyBanner("bottom");
  EXPECT_EQ(Net().views().size(), 2u);
}

TEST_F(LocalNetworkTest, AViewCreatedBeforeTheClientStartsLoadsWhenCreatedAgain) {
  // The game shows its banner at scene start, before the client has finished initialising.
  Client::SetBackend(std::make_unique<LocalAdNetwork>());
  heard.clear();
  // The new backend has not been initialised: the views are remembered, including the wish to show
  // the banner, but no load begins.
  Client::CreateBanner("early", BannerPosition::BottomLeft);
  Client::ShowBanner("early");
  Client::CreateMRec("rect", 0, 56);
  Frames(8);
  for (const AdView& v : Net().views()) EXPECT_FALSE(v.loaded || v.loading) << AdFormatName(v.format);

  Client::InitializeSdk();
  Frames(10);
  ASSERT_TRUE(Client::IsInitialized());
  heard.clear();
  // The same unit again updates the view that exists, here its position, and starts the load that
  // could not run earlier. The count of two below shows that no duplicate is made.
  Client::CreateBanner("early", BannerPosition::TopCenter);
  Client::CreateMRec("rect", 0, 56);
  Frames(8);
  // Loading alone brings RevenuePaid for a view: the rectangle is never shown in this test.
  for (AdFormat f : {AdFormat::Banner, AdFormat::MRec})
    EXPECT_EQ(Kinds(f), (std::vector{AdEventKind::Loaded, AdEventKind::RevenuePaid})) << AdFormatName(f);
  ASSERT_EQ(Net().views().size(), 2u);
  EXPECT_TRUE(Net().views()[0].loaded && Net().views()[0].visible) << "the banner shown early appears";
  EXPECT_EQ(Net().views()[0].position, BannerPosition::TopCenter);

  heard.clear();
  Client::CreateBanner("early", BannerPosition::BottomLeft);
  Frames(8);
  EXPECT_TRUE(Kinds(AdFormat::Banner).empty()) << "a loaded view is not loaded again";
}

TEST_F(LocalNetworkTest, OverlayDrawsViewsAndThePageOnTop) {
  Client::CreateBanner("bottom", BannerPosition::BottomLeft);
  Frames(8);
  ui::Draw2D d;
  d.Begin(1280, 720);
  clients::DrawOverlay(d);
  d.End();
  EXPECT_TRUE(d.data().vertices.empty()) << "a hidden banner draws nothing";

  Client::ShowBanner("bottom");
  // Loaded before the baseline is drawn, so the later growth in vertices comes from showing the
  // page and not from loading it.
  Loaded(AdFormat::Rewarded, "r");
  d.Begin(1280, 720);
  clients::DrawOverlay(d);
  d.End();
  size_t bannerOnly = d.data().vertices.size();
  EXPECT_GT(bannerOnly, 0u);

  Client::ShowRewardedAd("r");
  d.Begin(1280, 720);
  clients::DrawOverlay(d);
  d.End();
  EXPECT_GT(d.data().vertices.size(), bannerOnly);
  // The page's backdrop covers the whole screen.
  bool fullScreen = false;
  // Looks for a vertex in the top left corner and one in the bottom right, as a full-screen quad
  // would have.
  for (size_t i = 0; i + 2 < d.data().vertices.size(); ++i) {
    const auto& v = d.data().vertices[i];
    if (v.x == 0 && v.y == 0) {
      for (const auto& w : d.data().vertices)
        if (w.x == 1280 && w.y == 720) fullScreen = true;
    }
  }
  EXPECT_TRUE(fullScreen);
  EXPECT_TRUE(clients::OverlayCoversScreen());
}

// The seam for a real mediation SDK: the client forwards to whatever backend is installed.
class RecordingBackend final : public Backend {
 public:
  // Belongs to the test, while the client owns the backend, so the vector must outlive every call
  // forwarded here.
  std::vector<std::string>* calls;
  explicit RecordingBackend(std::vector<std::string>* c) : calls(c) {}
  std::string Name() const override { return "recording"; }
  void Initialize(const std::string& key, EventSink& sink) override {
    calls->push_back("init");
    initialized = true;
    // Goes through the sink, not straight to a handler, so the client decides when the game hears
    // of it.
    sink.PostInitialized({true, "recording", "", false});
  }
  bool initialized = false;
  bool IsInitialized() const override { return initialized; }
  SdkConfiguration Configuration() const override { return {}; }
  void Load(AdFormat f, const std::string& u) override { calls->push_back(Str("load ", AdFormatName(f), " ", u)); }
  // Never ready, yet the test expects Show to arrive: the client leaves that check to the backend.
  bool IsReady(AdFormat, const std::string&) const override { return false; }
  void Show(AdFormat f, const std::string& u, const std::string&, const std::string&) override {
    calls->push_back(Str("show ", AdFormatName(f), " ", u));
  }
  void CreateBanner(const std::string& u, BannerPosition p) override {
    calls->push_back(Str("banner ", u, " ", BannerPositionName(p)));
  }
  void CreateMRec(const std::string& u, float x, float y) override { calls->push_back(Str("mrec ", u, " ", x, " ", y)); }
  void ShowView(AdFormat f, const std::string& u) override { calls->push_back(Str("showview ", u)); }
  void HideView(AdFormat f, const std::string& u) override { calls->push_back(Str("hideview ", u)); }
  void DestroyView(AdFormat f, const std::string& u) override { calls->push_back(Str("destroy ", u)); }
};

TEST(AdClientSeamTest, ForwardsToTheInstalledBackend) {
  std::vector<std::string> calls;
  clients::ResetForTests();
  Client::SetBackend(std::make_unique<RecordingBackend>(&calls));
  EXPECT_EQ(LocalNetwork(), nullptr);
  int inits = 0;
  // Adds 1 only when the configuration reports success, so a failed start would leave the count at
  // 0.
  Client::OnSdkInitialized([&](const SdkConfiguration& c) { inits += c.initialized; });
  Client::SetSdkKey("secret-key");
  Client::InitializeSdk();
  Client::LoadRewardedAd("r1");
  Client::ShowInterstitial("i1");
  Client::CreateBanner("b1", BannerPosition::TopCenter);
  Client::CreateMRec("m1", 0, 56);
  // The backend has already been initialised at this point; only the notification waits for Pump.
  EXPECT_EQ(inits, 0);
  Client::Pump();
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "load rewarded r1", "show interstitial i1", "banner b1 top-center",
                                             "mrec m1 0 56"}));
  // The key is handed to the client but must not show up in the log.
  EXPECT_FALSE(logsink::Contains("secret-key"));
  // The handler holds inits by reference and the backend points at calls, so the client is reset
  // while both still exist.
  clients::ResetForTests();
}

}  // namespace
}  // namespace vz::ads
