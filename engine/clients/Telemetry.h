// The frame-timing telemetry client: per-scene frame-time figures written to a local file.
//
// Once started, every frame's wall-clock time (from one frame's start to the next) is counted under
// the scene that was active, and under "<scene> (loading)" while the game marks itself as loading.
// The figures (frames, median, 95th and 99th percentile, worst, frames over 16.7 ms) are written as
// JSON to the file at each scene change, every 10 s and at Stop; each write is an "upload" that
// listeners hear. clients::Install starts it when the setting "telemetry.file" is set.
// Memory stays bounded: times are counted in 0.01 ms buckets up to 250 ms, longer ones exactly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz {
class World;
}

namespace vz::telemetry {

enum class StartStatus { Success, AlreadyStarted, NoFile, CannotWrite };
const char* StartStatusName(StartStatus s);

// Starts recording into file ("" = the setting "telemetry.file", which the app's --telemetry FILE
// sets, else "telemetry.json" beside the preference store). The file is written at once, so a bad
// place is known at start, then at each scene change, every 10 s and at exit.
StartStatus Start(const std::string& file = "");
// Writes the figures a last time and stops recording.
void Stop();
bool IsStarted();
const std::string& File();

// The game's tuner: figures go to the local file (the only endpoint this client has).
void EnableLocalEndpoint();
bool LocalEndpointEnabled();

// What the game says it is doing: scene build index + 1 (0 = unknown) and a loading state
// (kLoading while loading).
constexpr int kLoading = 6, kNotLoading = 7;
struct Annotation {
  int scene = 0;
  int loadingState = 0;
};
void SetCurrentAnnotation(const Annotation& a);
Annotation CurrentAnnotation();

// Heard after each write of the file, with the request's name ("frame-report").
int AddUploadListener(std::function<void(const std::string& requestName)> listener);
void RemoveUploadListener(int id);

struct SceneFigures {
  std::string scene;
  int64_t frames = 0;
  double medianMs = 0, p95Ms = 0, p99Ms = 0, maxMs = 0, meanMs = 0;
  int64_t over16ms = 0;  // frames longer than 16.7 ms
};

// Counts one frame of `ms` milliseconds under `scene` (the system calls this; tests may too).
void RecordFrame(const std::string& scene, double ms);
// The figures so far, in the order scenes were first seen.
std::vector<SceneFigures> Figures();
// Writes the file now (also done at each scene change and at Stop).
bool WriteReport();

// Adds the system that times frames and notices scene changes.
void Install(World& world);
// Stops without writing and forgets everything (tests).
void Reset();

}  // namespace vz::telemetry
