// The ad, analytics and rate-us ports: what play asks of the layers above it, filled by them at start-up.
//
// The mission flow and the HUD sit below the services; they call these ports and never name the ad
// manager. Until the services install themselves (a build without them), every call is skipped.
#pragma once
#include <functional>
#include <string_view>

namespace ports {

// The scene's ad manager, as play sees it.
class Ads {
 public:
  virtual ~Ads() = default;
  // Whether an ad manager is in the scene; the other calls are skipped without one.
  virtual bool Present() const = 0;
  virtual void HideBanner() = 0;   // the top-centre banner
  virtual void HideBanner2() = 0;  // the bottom-left banner
  virtual void ShowNative() = 0;
  virtual void HideNative() = 0;
  virtual bool InterstitialLoaded() const = 0;
  virtual void ShowInterstitial() = 0;
  // A rewarded video; `reward` runs when the player has watched it.
  virtual void ShowRewarded(std::function<void()> reward) = 0;
};

// The game's analytics events (see game/services/GameAnalytics.h for their exact forms).
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void ActionButtonPressed(std::string_view buttonName) = 0;
  virtual void StoryModeLevel(std::string_view moment, int missionNumber) = 0;
  virtual void LevelPlay(int savedQuest) = 0;
  virtual void LevelSuccess() = 0;
  virtual void LevelFailed() = 0;
};

// The front end's rate-us panel, which the gameplay scene borrows after some missions.
class RateUs {
 public:
  virtual ~RateUs() = default;
  // Starts the panel's star animation (logged and skipped when no panel is in the scene).
  virtual void PlayStars() = 0;
};

// Installed once by the services and the front end; nullptr before.
void Install(Ads* ads, Analytics* analytics);
void InstallRateUs(RateUs* rateUs);
Ads* AdsPort();
Analytics* AnalyticsPort();
RateUs* RateUsPort();

}  // namespace ports
