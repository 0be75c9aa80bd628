// App-wide performance settings and the telemetry annotations; present but not used by the game's flows.
#pragma once
#include <memory>

#include "engine/core/World.h"
#include "game/services/GamePerformanceManager.h"

class AppSettings : public vz::Component {
 public:
  static inline vz::Ref<AppSettings> Instance;
  // The frame rate the app asks for once Initialize runs (0: the platform's default).
  static inline int targetFrameRate = 0;
  std::unique_ptr<GamePerformanceManager> gamePerformanceManager = std::make_unique<GamePerformanceManager>();

  // Sets Instance, asks for 300 frames per second, prepares the telemetry start-up.
  void Initialize();
  // Marks the game as loading; loads nothing itself.
  void LoadScene(int buildIndex, int mode);
  void CleanupLoadingScreen();
  // Runs the telemetry start-up sequence on this component.
  void StartTelemetry();

  void OnDestroy() override;
};
