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
  // The tasks live in locals; the waits capture plain pointers (g++ 12 destroys a co_await
  // temporary's captured shared_ptr twice).
  auto init = vz::analytics::Client::Initialize();
  const vz::analytics::Task* initTask = init.get();
  co_await vz::Until{[initTask] { return initTask->done; }};
  if (!init->ok) {
    vz::LogError("Analytics services failed to start: ", init->error);
    co_return;
  }
  auto consents = vz::analytics::Client::CheckForRequiredConsents();
  const vz::analytics::Task* consentTask = consents.get();
  co_await vz::Until{[consentTask] { return consentTask->done; }};
  if (!consents->ok) vz::Log("Analytics consent check failed: ", consents->error);
}

VZ_REFLECT(analy_Iap) {
  VZ_FIELD(APIlvl);
  t.Op("InitWithDefault", &analy_Iap::InitWithDefault);
}
