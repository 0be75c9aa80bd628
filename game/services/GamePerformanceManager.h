// Annotates the frame-timing telemetry with the scene and whether the game is loading.
//
// Owned by AppSettings. Nothing in the game's flows starts it; the app's --telemetry option starts
// the telemetry client directly.
#pragma once
#include "engine/clients/Telemetry.h"
#include "engine/core/Coroutine.h"

class GamePerformanceManager {
 public:
  // The telemetry client as the game sees it: one fidelity field, a two-field annotation.
  struct Tuner {
    struct FidelityParameters {
      int level = 0;
    } fidelity;
    vz::telemetry::Annotation annotation;
  } tuner;

  // Only prepares the start-up sequence; StartupSequence() is what runs it.
  void Initialize();
  bool initialized() const { return initialized_; }
  // Waits for the end of the frame, starts the telemetry client with its local endpoint, logs the
  // status and listens to uploads. Run it as a sequence of a component.
  vz::Coroutine StartupSequence();
  // Logs "Marking game as loading: True|False" and sets the annotation: scene build index + 1,
  // loading state 6 while loading, 7 otherwise.
  void MarkAsLoading(bool isLoading);

 private:
  bool initialized_ = false;
};
