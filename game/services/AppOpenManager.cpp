// The app-open ad's load, show and reload.
#include "game/services/AppOpenManager.h"

#include "engine/clients/AdClient.h"
#include "engine/clients/Reachability.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/Reflect.h"

using vz::ads::Client;

void AppOpenManager::Awake() {
  // A live one stays: a copy that arrives with a removed duplicate of the ad manager must not take
  // its place and then vanish with it.
  if (AppOpenManager* live = Instance.get(); live && live != this && !live->isDestroying() && !live->gameObject()->isDestroying())
    return;
  Instance = this;
  AppOpenAdUnitId = vz::platform::Settings::Get("ads.appOpenId", "local-appopen");
}

void AppOpenManager::Start() {
  vz::Ref<AppOpenManager> self(this);
  // The next return finds one ready: each shown ad is replaced once it is closed.
  subscriptions_.push_back(Client::On(vz::ads::AdFormat::AppOpen, vz::ads::AdEventKind::Hidden, [self](const vz::ads::AdEvent&) {
    if (AppOpenManager* a = self.get()) Client::LoadAppOpenAd(a->AppOpenAdUnitId);
  }));
  // The client may still be starting: load once it is up, or now if it already is.
  subscriptions_.push_back(Client::OnSdkInitialized([self](const vz::ads::SdkConfiguration&) {
    if (AppOpenManager* a = self.get()) Client::LoadAppOpenAd(a->AppOpenAdUnitId);
  }));
  if (Client::IsInitialized()) Client::LoadAppOpenAd(AppOpenAdUnitId);
}

void AppOpenManager::OnDestroy() {
  for (int id : subscriptions_) Client::Remove(id);
  subscriptions_.clear();
  if (Instance.get() == this) Instance = nullptr;
}

void AppOpenManager::ShowAdIfReady() {
  if (Client::IsAppOpenAdReady(AppOpenAdUnitId)) Client::ShowAppOpenAd(AppOpenAdUnitId);
  else Client::LoadAppOpenAd(AppOpenAdUnitId);
}

VZ_REFLECT(AppOpenManager) { t.Op("ShowAdIfReady", &AppOpenManager::ShowAdIfReady); }
