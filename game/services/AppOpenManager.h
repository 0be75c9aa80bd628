// The app-open ad: loaded at start, shown by the ad manager when the player comes back to the game.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

class AppOpenManager : public vz::Component {
 public:
  static inline vz::Ref<AppOpenManager> Instance;
  // The setting "ads.appOpenId" (never logged).
  std::string AppOpenAdUnitId;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Shows the loaded app-open ad, or loads one for the next return.
  void ShowAdIfReady();

 private:
  std::vector<int> subscriptions_;
};
