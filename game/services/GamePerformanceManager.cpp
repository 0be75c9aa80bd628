// Telemetry start-up and loading annotations.
#include "game/services/GamePerformanceManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

// Starts the telemetry client and tags its data with the scene and loading state. MarkAsLoading
// does not depend on StartupSequence having run, and neither of them checks initialized_.
void GamePerformanceManager::Initialize() { initialized_ = true; }

vz::Coroutine GamePerformanceManager::StartupSequence() {
  co_await vz::EndOfFrame{};
  vz::telemetry::StartStatus status = vz::telemetry::Start();
  vz::telemetry::EnableLocalEndpoint();
  vz::Log("Telemetry started: ", vz::telemetry::StartStatusName(status));
  vz::telemetry::AddUploadListener([](const std::string& name) { vz::Log("Telemetry uploaded with request name: ", name); });
}

void GamePerformanceManager::MarkAsLoading(bool isLoading) {
  vz::Log("Marking game as loading: ", isLoading ? "True" : "False");
  int index = vz::World::Current() ? vz::SceneManager::ActiveSceneIndex() : -1;
  // Shifted by one so that 0 can mean no scene: build index 0 gives 1, while -1 gives 0.
  tuner.annotation.scene = index >= 0 ? index + 1 : 0;
  tuner.annotation.loadingState = isLoading ? vz::telemetry::kLoading : vz::telemetry::kNotLoading;
  vz::telemetry::SetCurrentAnnotation(tuner.annotation);
}
