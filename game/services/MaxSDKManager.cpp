// The ad manager's set-up, load retries, show calls, banner switches and the return-to-foreground rule.
#include "game/services/MaxSDKManager.h"

#include <algorithm>
#include <cmath>

#include "engine/clients/AdClient.h"
#include "engine/clients/Reachability.h"
#include "engine/core/Log.h"
#include "engine/platform/Android.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/services/AppOpenManager.h"

using vz::ads::AdEventKind;
using vz::ads::AdFormat;
using vz::ads::Client;

namespace {
// Runs the game's ads through one manager object that outlives scene changes. Start, when online,
// asks the ad client to initialise; the client's answer registers the handlers and requests the
// first ads. From then on client events drive the work: a failed load schedules a delayed retry,
// closing a full-screen ad requests the next, and the handlers run the action the caller passed.
// The static chk and the counter i let OnApplicationPause tell an absence caused by our own ad
// from a real return, which brings up the app-open ad.
bool Reachable() { return vz::net::IsReachable(); }
}  // namespace

// Seconds to wait, doubling with each failure in a row: 1 gives 2 s, 3 gives 8 s, and 6 or more
// stay at 64 s.
float MaxSDKManager::RetryDelay(int attempts) { return std::pow(2.0f, float(std::clamp(attempts, 0, 6))); }

void MaxSDKManager::Awake() {
  if (MaxSDKManager* other = instance.get(); other && other != this) {
    // Start and OnApplicationPause test this flag, so a copy on its way out neither initialises
    // the client nor shows ads.
    duplicate_ = true;
    vz::Destroy(gameObject());
    return;
  }
  instance = this;
  vz::DontDestroyOnLoad(gameObject());
  using vz::platform::Settings;
  // Defaults name the local network's units; a release build's settings hold the real ones.
  InterstitialAdUnitId = Settings::Get("ads.interstitialId", "local-interstitial");
  RewardedAdUnitId = Settings::Get("ads.rewardedId", "local-rewarded");
  BannerAdUnitId = Settings::Get("ads.bannerId", "local-banner-bottom");
  BannerAdUnitId2 = Settings::Get("ads.banner2Id", "local-banner-top");
  MRecAdUnitId = Settings::Get("ads.mrecId", "local-mrec");
}

void MaxSDKManager::Start() {
  if (duplicate_ || sdkInitRequested) return;
  if (!Reachable()) {
    vz::Log("Check internet connection");
    return;
  }
  // Set only after the network test, so an offline start does not use up the one request. The flag
  // is static and therefore holds across manager objects.
  sdkInitRequested = true;
  vz::Ref<MaxSDKManager> self(this);
  // Registered before InitializeSdk, so the answer cannot arrive before there is a handler for it.
  subscriptions_.push_back(Client::OnSdkInitialized([self](const vz::ads::SdkConfiguration&) {
    if (MaxSDKManager* m = self.get()) m->OnSdkInitialized();
  }));
  Client::SetSdkKey(vz::platform::Settings::Get("ads.sdkKey", ""));
  Client::InitializeSdk();
}

void MaxSDKManager::OnDestroy() {
  for (int id : subscriptions_) Client::Remove(id);
  subscriptions_.clear();
  // A duplicate being destroyed must not clear the reference to the live manager.
  if (instance.get() == this) instance = nullptr;
}

// Wraps a handler so that it does nothing once the manager is gone, and keeps its id for
// OnDestroy. Handlers get the manager as an argument and so need not capture it.
void MaxSDKManager::Subscribe(int format, int kind, std::function<void(MaxSDKManager&)> fn) {
  vz::Ref<MaxSDKManager> self(this);
  subscriptions_.push_back(Client::On(AdFormat(format), AdEventKind(kind), [self, fn](const vz::ads::AdEvent&) {
    if (MaxSDKManager* m = self.get()) fn(*m);
  }));
}

void MaxSDKManager::OnSdkInitialized() {
  vz::Log("Ad client initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds(true);
  InitializeBannerAds(false);
  InitializeMRecAds();
  // Comes after the banner set-up because the bottom banner must exist before it is shown; the top
  // one is created but not shown here.
  showbanner();
}

// ---- interstitials ----

void MaxSDKManager::InitializeInterstitialAds() {
  constexpr int F = int(AdFormat::Interstitial);
  Subscribe(F, int(AdEventKind::Loaded), [](MaxSDKManager& m) { m.interstitialRetryAttempt = 0; });
  Subscribe(F, int(AdEventKind::LoadFailed), [](MaxSDKManager& m) {
    // Counted before the delay is worked out, so the first failure waits 2 s rather than 1 s.
    m.interstitialRetryAttempt++;
    // Drops a retry still waiting, so at most one is pending for this format.
    m.StopCoroutine("RetryInterstitial");
    m.StartCoroutine(m.RetryLoad(true, RetryDelay(m.interstitialRetryAttempt)), "RetryInterstitial");
  });
  Subscribe(F, int(AdEventKind::DisplayFailed), [](MaxSDKManager& m) { m.LoadInterstitial(); });
  Subscribe(F, int(AdEventKind::Hidden), [](MaxSDKManager& m) {
    // Restores play even when the caller had paused the game before the ad.
    vz::Time::timeScale = 1;
    if (m.InGameAdCallBack) {
      // Runs from a copy, because the action may itself call ShowInterstitial and replace the
      // stored one while it is still executing.
      Action a = m.InGameAdCallBack;
      a();
    }
    m.LoadInterstitial();
  });
  Subscribe(F, int(AdEventKind::RevenuePaid), [](MaxSDKManager&) { Client::GetSdkConfiguration(); });
  LoadInterstitial();
}

void MaxSDKManager::LoadInterstitial() {
  // An ad that is already loaded is kept; the test also makes a late retry harmless when another
  // load has succeeded meanwhile.
  if (!Reachable() || Client::IsInterstitialReady(InterstitialAdUnitId)) return;
  vz::Log("Interstiasl load");
  Client::LoadInterstitial(InterstitialAdUnitId);
}

bool MaxSDKManager::IsInterLoaded() const { return Client::IsInterstitialReady(InterstitialAdUnitId); }

void MaxSDKManager::ShowInterstitial(Action completion) {
  if (!Reachable()) return;
  InGameAdCallBack = std::move(completion);
  if (IsInterLoaded()) {
    // Set before the ad opens, so the pause it causes is already counted as ours in
    // OnApplicationPause.
    chk = true;
    vz::Log("Interstiasl video");
    Client::ShowInterstitial(InterstitialAdUnitId);
  }
}

vz::Coroutine MaxSDKManager::RetryLoad(bool interstitial, float delay) {
  // Real time: a paused game (time scale 0) still gets its ads loaded.
  co_await vz::WaitRealtime{delay};
  if (interstitial) LoadInterstitial();
  else LoadRewardedAd();
}

// ---- rewarded videos ----

void MaxSDKManager::InitializeRewardedAds() {
  constexpr int F = int(AdFormat::Rewarded);
  Subscribe(F, int(AdEventKind::Loaded), [](MaxSDKManager& m) { m.rewardedRetryAttempt = 0; });
  Subscribe(F, int(AdEventKind::LoadFailed), [](MaxSDKManager& m) {
    m.rewardedRetryAttempt++;
    m.StopCoroutine("RetryRewarded");
    m.StartCoroutine(m.RetryLoad(false, RetryDelay(m.rewardedRetryAttempt)), "RetryRewarded");
  });
  Subscribe(F, int(AdEventKind::DisplayFailed), [](MaxSDKManager& m) { m.LoadRewardedAd(); });
  Subscribe(F, int(AdEventKind::Displayed), [](MaxSDKManager&) { chk = true; });
  // A click can send the player out to another app, so the notifications that follow are counted
  // as the ad's own.
  Subscribe(F, int(AdEventKind::Clicked), [](MaxSDKManager&) { chk = true; });
  // Closing the video only loads the next one; the caller's action belongs to ReceivedReward, so a
  // video closed without a reward does not run it.
  Subscribe(F, int(AdEventKind::Hidden), [](MaxSDKManager& m) { m.LoadRewardedAd(); });
  Subscribe(F, int(AdEventKind::ReceivedReward), [](MaxSDKManager& m) {
    // Stored before the caller's action, so the free-coin credit is there whatever the action does.
    vz::PrefStore::SetInt("WatchYes", 1);
    if (m.CallBack) {
      Action a = m.CallBack;
      a();
    }
  });
  Subscribe(F, int(AdEventKind::RevenuePaid), [](MaxSDKManager&) {
    vz::Log("Rewarded ad revenue paid");
    Client::GetSdkConfiguration();
  });
  // Pairs with the interstitial Hidden handler, which sets the time scale back to 1.
  Subscribe(int(AdFormat::Interstitial), int(AdEventKind::Displayed), [](MaxSDKManager&) {
    vz::Time::timeScale = 0;
    vz::Log("Stop");
  });
  LoadRewardedAd();
}

void MaxSDKManager::LoadRewardedAd() {
  if (!Reachable() || Client::IsRewardedAdReady(RewardedAdUnitId)) return;
  vz::Log("Rewardedad is loaded");
  Client::LoadRewardedAd(RewardedAdUnitId);
}

void MaxSDKManager::ShowRewardedAd(Action completion) {
  // Offline and not-yet-loaded are treated alike: the player gets the toast on Android, and the
  // completion passed in is dropped without running.
  if (!Reachable() || !Client::IsRewardedAdReady(RewardedAdUnitId)) {
    vz::Log("RewardedNotLoaded");
    MyShowToastMethod();
    return;
  }
  chk = true;
  CallBack = std::move(completion);
  Client::ShowRewardedAd(RewardedAdUnitId);
}

void MaxSDKManager::MyShowToastMethod() {
  if (!vz::platform::IsAndroidPlatform()) return;
  toastString = kNotLoadedToast;
  vz::Log("Running on UI thread");
  vz::platform::ShowToast(toastString);
}

// ---- banners and the medium rectangle ----

void MaxSDKManager::InitializeBannerAds(bool first) {
  constexpr int F = int(AdFormat::Banner);
  // Both set-ups register the same handlers; the client hears each notification once per handler,
  // so only the first registers them.
  if (first) {
    Subscribe(F, int(AdEventKind::Loaded), [](MaxSDKManager&) { vz::Log("Banner ad loaded"); });
    vz::Ref<MaxSDKManager> self(this);
    subscriptions_.push_back(Client::On(AdFormat::Banner, AdEventKind::LoadFailed, [self](const vz::ads::AdEvent& e) {
      if (self) vz::Log("Banner ad failed to load with error code: ", vz::ads::ErrorCodeName(e.error));
    }));
    Subscribe(F, int(AdEventKind::Clicked), [](MaxSDKManager&) { chk = true; });
    Subscribe(F, int(AdEventKind::RevenuePaid), [](MaxSDKManager&) {
      vz::Log("Banner ad revenue paid");
      Client::GetSdkConfiguration();
    });
  }
  // Tested after the handlers are registered, so a banner created later, by hidebanner for
  // example, still reports its events.
  if (!Reachable()) return;
  if (first) Client::CreateBanner(BannerAdUnitId, vz::ads::BannerPosition::BottomCenter);
  else Client::CreateBanner(BannerAdUnitId2, vz::ads::BannerPosition::TopCenter);
}

void MaxSDKManager::showbanner() {
  if (!Reachable()) return;
  Client::ShowBanner(BannerAdUnitId);
  vz::Log("show banner");
}

void MaxSDKManager::showbanner2() {
  if (!Reachable()) return;
  Client::ShowBanner(BannerAdUnitId2);
  vz::Log("show banner");
}

// Swaps rather than just hides: the bottom banner is destroyed and the top one takes its place.
// The top one is created again here because hidebanner2 destroys it.
void MaxSDKManager::hidebanner() {
  if (!Reachable()) return;
  vz::Log("hidebanner");
  Client::DestroyBanner(BannerAdUnitId);
  Client::CreateBanner(BannerAdUnitId2, vz::ads::BannerPosition::TopCenter);
  showbanner2();
}

// The reverse swap: the top banner goes and the bottom one returns.
void MaxSDKManager::hidebanner2() {
  if (!Reachable()) return;
  vz::Log("hidebanner");
  Client::DestroyBanner(BannerAdUnitId2);
  Client::CreateBanner(BannerAdUnitId, vz::ads::BannerPosition::BottomCenter);
  showbanner();
}

void MaxSDKManager::InitializeMRecAds() {
  Subscribe(int(AdFormat::MRec), int(AdEventKind::RevenuePaid), [](MaxSDKManager&) { Client::GetSdkConfiguration(); });
  // Only created here; it is not shown until ShowNative is called.
  if (Reachable()) Client::CreateMRec(MRecAdUnitId, 0, 56);
}

void MaxSDKManager::ShowNative() {
  if (!Reachable()) return;
  vz::Log("native");
  Client::ShowMRec(MRecAdUnitId);
}

void MaxSDKManager::HideNative() {
  if (!Reachable()) return;
  vz::Log("NoNative");
  Client::HideMRec(MRecAdUnitId);
}

// ---- return to the foreground ----

void MaxSDKManager::OnApplicationPause(bool paused) {
  if (duplicate_) return;
  if (chk) {
    // With i at 0, the first notification makes it 1 and leaves chk set; the second finds 1,
    // clears both and still returns, so coming back from our own ad does not open an app-open ad.
    // The next return does.
    int before = i;
    i++;
    // The second notification since our own ad took the player away: normally the return.
    if (before == 1) {
      vz::Log("NoOpenad");
      chk = false;
      i = 0;
    }
    return;
  }
  if (!paused) {
    vz::Log("ShowOpenAd");
    // When no app-open ad is ready, this call loads one for a later return instead.
    if (AppOpenManager* a = AppOpenManager::Instance.get()) a->ShowAdIfReady();
  }
}

VZ_REFLECT(MaxSDKManager) {
  VZ_FIELD(interstitialRetryAttempt);
  VZ_FIELD(rewardedRetryAttempt);
  VZ_FIELD(i);
  VZ_FIELD(toastString);
  // Both flags belong to the class, not to one object, so they are registered as statics rather
  // than fields.
  t.Static("chk", &MaxSDKManager::chk);
  t.Static("sdkInitRequested", &MaxSDKManager::sdkInitRequested);
  t.Op("ShowInterstitial", &MaxSDKManager::ShowInterstitialNoAction);
  t.Op("ShowRewardedAd", &MaxSDKManager::ShowRewardedAdNoAction);
  t.Op("showbanner", &MaxSDKManager::showbanner);
  t.Op("showbanner2", &MaxSDKManager::showbanner2);
  t.Op("hidebanner", &MaxSDKManager::hidebanner);
  t.Op("hidebanner2", &MaxSDKManager::hidebanner2);
  t.Op("ShowNative", &MaxSDKManager::ShowNative);
  t.Op("HideNative", &MaxSDKManager::HideNative);
  t.Op("LoadInterstitial", &MaxSDKManager::LoadInterstitial);
  t.Op("LoadRewardedAd", &MaxSDKManager::LoadRewardedAd);
  t.Op("MyShowToastMethod", &MaxSDKManager::MyShowToastMethod);
}
