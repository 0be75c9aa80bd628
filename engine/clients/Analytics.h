// The analytics client: custom events recorded in order, kept in the user's data folder, optionally uploaded.
//
// Every event is appended as one JSON line to the store file (setting "analytics.path", else
// "analytics.jsonl" beside the preference store), with its sequence number, local time, app time,
// session and parameters, and flushed before RecordEvent returns. The file only grows by whole lines;
// a torn last line (a crash mid-write) is skipped when read and never glued to the next event.
// With the setting "analytics.endpoint" = "https://host[:port]/path" (or http:) a worker thread posts
// the events that follow its saved cursor in batches (libcurl, certificates checked), retrying with
// back-off while the endpoint is down; it never blocks a frame. The file is its queue, bounded like the
// events kept in memory ("analytics.maxFileKiB", "analytics.memoryEvents"): the oldest go first, counted.
// The API is for the main thread; the asynchronous operations complete in Pump(), a frame later.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vz::analytics {

// A parameter's value: the client's dynamic value.
using Value = std::variant<int64_t, double, bool, std::string>;
using Params = std::map<std::string, Value>;
std::string ValueText(const Value& v);

struct Event {
  uint64_t seq = 0;     // 1, 2, ... across runs
  std::string session;  // one per app start
  std::string time;     // local "YYYY-MM-DDTHH:MM:SS"
  double appTime = 0;   // unscaled seconds since the app started
  std::string name;
  Params params;
};

// The result of an asynchronous call; done turns true in a later Pump.
struct Task {
  bool done = false;
  bool ok = false;
  std::string error;
  std::vector<std::string> consents;  // CheckForRequiredConsents
};

class Client {
 public:
  // Opens the store and starts the uploader when one is configured. Completes on the next Pump;
  // fails only when the client was shut down.
  static std::shared_ptr<const Task> Initialize();
  static bool IsInitialized();
  // The consents the services need before they may collect (none for the local store).
  static std::shared_ptr<const Task> CheckForRequiredConsents();

  // Fire and forget. An event recorded before Initialize is kept all the same.
  static void RecordEvent(std::string_view name, const Params& params);
  static void RecordEvent(std::string_view name);

  // Every event recorded since the app started (or the last Reset), oldest first: the runner's checks.
  static const std::vector<Event>& RecordedThisRun();
  // Events lost this run to the caps (oldest first): dropped from the store file, or from memory when the
  // file never took them. An event dropped from memory that the file still holds is not counted.
  static uint64_t DroppedEvents();
  // Reads the store file back, in order; bad lines are skipped with one log line. "" = the store in use.
  static std::vector<Event> ReadStored(const std::string& path = "");

  // The store file; set before the first event (tests). "" goes back to the default place.
  static void SetStorePath(const std::string& path);
  static std::string StorePath();
  // Completes asynchronous calls (the system calls it once a frame).
  static void Pump();
  // Events the uploader has not yet had accepted; -1 when no uploader runs.
  static int64_t PendingUploads();
  // Wakes the uploader now instead of at its next batch time.
  static void FlushUploads();
  // Stops the uploader (waiting for its request in flight, bounded by the socket timeout) and closes
  // the store. The app calls it at exit.
  static void Shutdown();
  // A fresh start for tests: shut down, memory cleared, default path.
  static void Reset();
};

// One event as a JSON line and back (the store and the upload format).
std::string ToJsonLine(const Event& e);
std::optional<Event> FromJsonLine(std::string_view line);

}  // namespace vz::analytics
