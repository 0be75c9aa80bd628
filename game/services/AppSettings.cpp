// App settings: the frame-rate request and the loading marks for telemetry.
#include "game/services/AppSettings.h"

#include "engine/reflect/Reflect.h"

// Fronts the performance manager it owns: the loading calls become marks on it, and StartTelemetry
// runs its start-up coroutine on this component.
void AppSettings::Initialize() {
  Instance = this;
  targetFrameRate = 300;
  gamePerformanceManager->Initialize();
}

void AppSettings::LoadScene(int buildIndex, int mode) { gamePerformanceManager->MarkAsLoading(true); }

void AppSettings::CleanupLoadingScreen() { gamePerformanceManager->MarkAsLoading(false); }

void AppSettings::StartTelemetry() {
  // Initialize also sets Instance and targetFrameRate, so the first telemetry start changes those
  // too.
  if (!gamePerformanceManager->initialized()) Initialize();
  StartCoroutine(gamePerformanceManager->StartupSequence(), "TelemetryStartup");
}

void AppSettings::OnDestroy() {
  // Destroying another copy must not clear the reference to the current one.
  if (Instance.get() == this) Instance = nullptr;
}

VZ_REFLECT(AppSettings) {
  t.Static("targetFrameRate", &AppSettings::targetFrameRate);
  t.Op("Initialize", &AppSettings::Initialize);
  t.Op("CleanupLoadingScreen", &AppSettings::CleanupLoadingScreen);
  t.Op("StartTelemetry", &AppSettings::StartTelemetry);
}
