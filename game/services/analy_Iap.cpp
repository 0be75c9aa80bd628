// Reads the API level into the quality setting and starts the analytics services.
#include "game/services/analy_Iap.h"

#include "engine/clients/Analytics.h"
#include "engine/core/Log.h"
#include "engine/platform/Android.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"

int analy_Iap::QualityForApiLevel(int apiLevel) { return apiLevel <= 26 ? 2 : 0; }

void analy_Iap::Awake() {
  APIlvl = vz::platform::ApiLevel();
  vz::Log("API LEVEL: ", APIlvl);
  vz::platform::SetQualityLevel(QualityForApiLevel(APIlvl));
}

void analy_Iap::Start() { StartCoroutine(InitWithDefault(), "InitWithDefault"); }

vz::Coroutine analy_Iap::InitWithDefault() {
  auto init = vz::analytics::Client::Initialize();
  co_await vz::Until{[init] { return init->done; }};
  if (!init->ok) {
    vz::LogError("Analytics services failed to start: ", init->error);
    co_return;
  }
  auto consents = vz::analytics::Client::CheckForRequiredConsents();
  co_await vz::Until{[consents] { return consents->done; }};
  if (!consents->ok) vz::Log("Analytics consent check failed: ", consents->error);
}

VZ_REFLECT(analy_Iap) {
  t.Field("APIlvl", &analy_Iap::APIlvl);
  t.Op("InitWithDefault", &analy_Iap::InitWithDefault);
}
