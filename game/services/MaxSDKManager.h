// The game's one ad manager: interstitials, rewarded videos, banners, the medium rectangle, the app-open return.
//
// A single instance survives scene loads (later copies remove themselves). It initialises the ad
// client once per run when the internet is reachable and keeps one interstitial and one rewarded video
// loaded, retrying failed loads after 2, 4, 8, 16, 32, 64, 64... seconds of real time. The game's
// time scale is 0 while an interstitial is on screen and 1 after. A rewarded video that pays stores
// "WatchYes" = 1 and then runs the caller's completion. The client key and ad unit ids are settings
// ("ads.sdkKey", "ads.interstitialId", "ads.rewardedId", "ads.bannerId", "ads.banner2Id",
// "ads.mrecId") and are never logged.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

class MaxSDKManager : public vz::Component {
 public:
  using Action = std::function<void()>;

  static inline vz::Ref<MaxSDKManager> instance;
  // Set when the player leaves the game because of one of its own ads: the next return shows no
  // app-open ad.
  static inline bool chk = false;
  // The client is initialised once per run, whichever copy of the manager asks first.
  static inline bool sdkInitRequested = false;

  // Completions: capture handles (vz::Ref), not raw pointers; the scene that asked may be gone.
  Action CallBack;          // runs when a rewarded video pays
  Action InGameAdCallBack;  // runs when an interstitial is dismissed

  std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId, BannerAdUnitId2, MRecAdUnitId;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int i = 0;
  std::string toastString;

  static constexpr const char* kNotLoadedToast = "Rewarded Video Not Loaded! Please Try Again Later";
  // Seconds before the next load after `attempts` consecutive failures: 2, 4, ... 64.
  static float RetryDelay(int attempts);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- offered to the rest of the game ----
  void ShowInterstitial(Action completion = {});
  void ShowRewardedAd(Action completion);
  void showbanner();
  void showbanner2();
  void hidebanner();   // switches to the top-centre banner
  void hidebanner2();  // switches to the bottom-left banner
  void ShowNative();
  void HideNative();
  void LoadInterstitial();
  void LoadRewardedAd();
  bool IsInterLoaded() const;
  void MyShowToastMethod();

  // By-name forms for buttons and scripts (no completion).
  void ShowInterstitialNoAction() { ShowInterstitial(); }
  void ShowRewardedAdNoAction() { ShowRewardedAd({}); }

 private:
  bool duplicate_ = false;
  std::vector<int> subscriptions_;

  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds(bool first);
  void InitializeMRecAds();
  void Subscribe(int format, int kind, std::function<void(MaxSDKManager&)> fn);
  vz::Coroutine RetryLoad(bool interstitial, float delay);
};
