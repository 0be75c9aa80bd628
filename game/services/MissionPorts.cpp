// Fills the play folders' ad and analytics ports with the ad manager and the analytics events.
#include "game/base/Services.h"
#include "game/services/GameAnalytics.h"
#include "game/services/MaxSDKManager.h"

namespace {

// Passes calls made through the play folders' ports on to the ad manager and the analytics event
// functions. The ad manager is looked up afresh on each call, so the ports can be installed before
// a manager exists, and a call made while there is none does nothing. Both ports are static
// objects handed over by address, so they last as long as the program.
class AdManagerPort final : public ports::Ads {
 public:
  bool Present() const override { return MaxSDKManager::instance.get() != nullptr; }
  void HideBanner() override {
    if (MaxSDKManager* m = MaxSDKManager::instance.get()) m->hidebanner();
  }
  void HideBanner2() override {
    if (MaxSDKManager* m = MaxSDKManager::instance.get()) m->hidebanner2();
  }
  void ShowNative() override {
    if (MaxSDKManager* m = MaxSDKManager::instance.get()) m->ShowNative();
  }
  void HideNative() override {
    if (MaxSDKManager* m = MaxSDKManager::instance.get()) m->HideNative();
  }
  bool InterstitialLoaded() const override {
    MaxSDKManager* m = MaxSDKManager::instance.get();
    return m && m->IsInterLoaded();
  }
  void ShowInterstitial() override {
    if (MaxSDKManager* m = MaxSDKManager::instance.get()) m->ShowInterstitial();
  }
  // Without a manager the reward is dropped and never run, so a caller must not wait for it.
  void ShowRewarded(std::function<void()> reward) override {
    if (MaxSDKManager* m = MaxSDKManager::instance.get()) m->ShowRewardedAd(std::move(reward));
  }
};

class EventsPort final : public ports::Analytics {
 public:
  void ActionButtonPressed(std::string_view name) override { services::SendActionButtonPressedEvent(name); }
  void StoryModeLevel(std::string_view moment, int n) override { services::SendStoryModeLevel(moment, n); }
  void LevelPlay(int savedQuest) override { services::SendLevelPlay(savedQuest); }
  void LevelSuccess() override { services::SendLevelSuccess(); }
  void LevelFailed() override { services::SendLevelFailed(); }
};

// Both must stay above the installer: statics of one file are built in the order they are written.
AdManagerPort adPort;
EventsPort eventsPort;
// Installed with the program's static start-up, before any scene runs.
const bool installed = [] {
  ports::Install(&adPort, &eventsPort);
  return true;
}();

}  // namespace
