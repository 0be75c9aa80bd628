// The mission flow's ad calls: the banner, the native panel, interstitials and rewarded videos.
//
// They go through the ad port (game/base/Services.h), which the services fill; without an ad manager
// in the scene each call is skipped with one log line.
#pragma once
#include <functional>

class MissionAds {
 public:
  static void HideBanner();
  static void ShowNative();
  static void HideNative();
  // An interstitial, only when one is loaded (the flow never waits for one).
  static void ShowInterstitialWhenReady();
  // A rewarded video; false (nothing shown) without an ad manager.
  static bool ShowRewarded(std::function<void()> reward);
};
