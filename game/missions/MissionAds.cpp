// The mission flow's ad calls through the ad port.
#include "game/missions/MissionAds.h"

#include "engine/core/Log.h"
#include "game/base/Services.h"

namespace {
// The gate for the calls below: it answers null when the port is missing or reports no manager,
// and logs that once, so mission code can call them without checking first.
ports::Ads* Ads() {
  ports::Ads* ads = ports::AdsPort();
  if (!ads || !ads->Present()) {
    vz::LogOnce("QuestManager.ads", "No ad manager in the scene: ad calls skipped");
    return nullptr;
  }
  return ads;
}
}  // namespace

void MissionAds::HideBanner() {
  if (ports::Ads* ads = Ads()) ads->HideBanner();
}

void MissionAds::ShowNative() {
  if (ports::Ads* ads = Ads()) ads->ShowNative();
}

void MissionAds::HideNative() {
  if (ports::Ads* ads = Ads()) ads->HideNative();
}

void MissionAds::ShowInterstitialWhenReady() {
  if (ports::Ads* ads = Ads(); ads && ads->InterstitialLoaded()) ads->ShowInterstitial();
}

// True means only that the request was passed on; on false the reward is dropped without being
// run.
bool MissionAds::ShowRewarded(std::function<void()> reward) {
  ports::Ads* ads = Ads();
  if (!ads) return false;
  ads->ShowRewarded(std::move(reward));
  return true;
}
