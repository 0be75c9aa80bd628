// The analytics client: the JSON-lines store, the asynchronous calls and the upload worker.
#include "engine/clients/Analytics.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/clients/Http.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"

namespace vz::analytics {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Records events as JSON lines in an append-only store and, when an endpoint is set, uploads them
// from a worker thread. RecordEvent opens the store on demand, writes and flushes the line, then
// tells the Uploader, which reads lines back from the file by byte offset; event data passes
// between the threads only through that file. A cursor file beside the store remembers how far
// uploading got, so unsent events survive a restart. Initialize and the consent check only queue
// tasks, which Pump completes. State has no lock of its own, so Client calls belong on one thread.
std::string ValueText(const Value& v) {
  struct V {
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return Str(d); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}

std::string ToJsonLine(const Event& e) {
  Json j;
  j["seq"] = e.seq;
  j["session"] = e.session;
  j["time"] = e.time;
  j["t"] = e.appTime;
  j["name"] = e.name;
  Json p = Json::object();
  for (const auto& kv : e.params) std::visit([&](const auto& x) { p[kv.first] = x; }, kv.second);
  j["params"] = std::move(p);
  // Invalid UTF-8 in a name or value is replaced rather than refused: the event still counts.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A string name and an unsigned seq are required; the other fields keep their defaults when
// missing or of the wrong type. A parameter that is null, an array or an object rejects the whole
// event. Parsing is told not to throw, so a damaged line gives nullopt.
std::optional<Event> FromJsonLine(std::string_view line) {
  Json j = Json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  Event e;
  auto name = j.find("name");
  auto seq = j.find("seq");
  if (name == j.end() || !name->is_string() || seq == j.end() || !seq->is_number_unsigned()) return std::nullopt;
  e.name = name->get<std::string>();
  e.seq = seq->get<uint64_t>();
  if (auto it = j.find("session"); it != j.end() && it->is_string()) e.session = it->get<std::string>();
  if (auto it = j.find("time"); it != j.end() && it->is_string()) e.time = it->get<std::string>();
  if (auto it = j.find("t"); it != j.end() && it->is_number()) e.appTime = it->get<double>();
  if (auto it = j.find("params"); it != j.end() && it->is_object()) {
    for (auto& [k, v] : it->items()) {
      // Integers are tested before the general number check, which would accept them too and turn
      // 3 into 3.0.
      if (v.is_boolean()) e.params[k] = v.get<bool>();
      else if (v.is_number_integer()) e.params[k] = v.get<int64_t>();
      else if (v.is_number()) e.params[k] = v.get<double>();
      else if (v.is_string()) e.params[k] = v.get<std::string>();
      else return std::nullopt;
    }
  }
  return e;
}

namespace {

using Clock = std::chrono::steady_clock;

std::string IsoTime(const platform::DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

std::string NewSession() {
  std::random_device rd;
  uint64_t r = (uint64_t(rd()) << 32) ^ rd() ^ uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(r));
  return buf;
}

// Reads the complete lines of a file from a byte offset (at most maxLines), with the offset after them.
struct Chunk {
  std::vector<std::string> lines;
  uint64_t end = 0;
  bool shrunk = false;
};

Chunk ReadLines(const std::string& path, uint64_t from, size_t maxLines) {
  Chunk c;
  c.end = from;
  std::ifstream in(path, std::ios::binary);
  if (!in) return c;
  in.seekg(0, std::ios::end);
  uint64_t size = uint64_t(in.tellg());
  if (from > size) {
    c.shrunk = true;
    from = 0;
    c.end = 0;
  }
  in.seekg(std::streamoff(from));
  std::string line;
  while (c.lines.size() < maxLines && std::getline(in, line)) {
    // If the file holds ab, a newline and cd, reading from 0 gives one line and end is 3; a later
    // read starts at cd once its newline is there.
    if (in.eof()) break;  // no newline yet: the line is still being written (or torn)
    c.end += line.size() + 1;
    c.lines.push_back(std::move(line));
  }
  return c;
}

// The store file is appended on the main thread and read, and compacted, by the upload worker; each
// holds this only for a file operation, never across a network call.
std::mutex& FileMutex() {
  static std::mutex m;
  return m;
}

// Bounds on what the events may take: the oldest are dropped first, and counted.
size_t MemoryCap() { return size_t(std::clamp(platform::Settings::GetInt("analytics.memoryEvents", 10000), 10, 10000000)); }
uint64_t FileCap() { return uint64_t(std::clamp(platform::Settings::GetInt("analytics.maxFileKiB", 4096), 16, 1 << 20)) * 1024; }

// Rewrites the store with only the lines from byte `from` on, keeping at most `keepBytes` of them (the
// newest). Returns how many unsent lines were dropped, or -1 when the file could not be rewritten.
int64_t CompactStore(const std::string& path, uint64_t from, uint64_t keepBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  in.seekg(0, std::ios::end);
  uint64_t size = uint64_t(in.tellg());
  if (from > size) from = 0;
  in.seekg(std::streamoff(from));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!in.eof()) lines.push_back(std::move(line));
  uint64_t bytes = 0;
  size_t first = lines.size();
  while (first > 0 && bytes + lines[first - 1].size() + 1 <= keepBytes) bytes += lines[--first].size() + 1;
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    for (size_t i = first; i < lines.size(); ++i) out << lines[i] << '\n';
    if (!out) return -1;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) return -1;
  return int64_t(first);
}

// ---- the upload worker ----

class Uploader {
 public:
  struct Config {
    net::HttpUrl url;
    std::string storePath;
    size_t batch = 50;
    double flushSeconds = 5;
    double retryMin = 2, retryMax = 120;
    double timeout = 3;
  };

  explicit Uploader(Config c) : cfg_(std::move(c)) {
    // Cursor and count are settled before the thread starts; from then on the worker alone uses
    // offset_, so it needs no lock.
    LoadCursor();
    pending_ = CountAfterCursor();
    // Events left from an earlier run go out at the first batch time.
    if (pending_ > 0) dirtySince_ = Clock::now();
    thread_ = std::thread([this] { Run(); });
  }
  ~Uploader() { Stop(); }

  // Sets the flag under the lock so a worker about to wait cannot miss it. A send in progress is
  // finished first, so this can block for an HTTP call. A second call finds nothing to join.
  void Stop() {
    {
      std::lock_guard<std::mutex> lk(m_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // Only a full batch wakes the worker; a smaller one is noticed by its polling, at most 250 ms
  // apart, once flushSeconds has passed.
  void Recorded() {
    pending_++;
    bool full;
    {
      std::lock_guard<std::mutex> lk(m_);
      full = pending_ >= int64_t(cfg_.batch);
      if (!dirtySince_) dirtySince_ = Clock::now();
    }
    if (full) cv_.notify_all();
  }
  void Flush() {
    {
      std::lock_guard<std::mutex> lk(m_);
      flushNow_ = true;
    }
    cv_.notify_all();
  }
  int64_t pending() const { return pending_; }

  // With the file mutex held: the store was rewritten to begin at its first unsent line.
  void StoreCompacted(int64_t droppedUnsent) {
    offset_ = 0;
    SaveCursor();
    pending_ -= droppedUnsent;
    if (pending_ < 0) pending_ = 0;
  }

 private:
  Config cfg_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false, flushNow_ = false;
  std::optional<Clock::time_point> dirtySince_;
  std::atomic<int64_t> pending_{0};
  uint64_t offset_ = 0;
  uint64_t lastSeq_ = 0;  // the newest event sent: the sequence goes on after the store is emptied
  bool failing_ = false;

  std::string CursorPath() const { return cfg_.storePath + ".sent"; }

  void LoadCursor() {
    std::ifstream in(CursorPath());
    uint64_t off = 0, seq = 0;
    if (in && (in >> off)) offset_ = off;
    if (in && (in >> seq)) lastSeq_ = seq;
  }

  void SaveCursor() {
    std::string tmp = CursorPath() + ".tmp";
    {
      std::ofstream out(tmp, std::ios::trunc);
      out << offset_ << " " << lastSeq_ << "\n";
      if (!out) return;
    }
    std::error_code ec;
    fs::rename(tmp, CursorPath(), ec);
  }

  // Counts complete lines whether readable or not, because SendBatch subtracts them the same way.
  int64_t CountAfterCursor() {
    int64_t n = 0;
    uint64_t at = offset_;
    for (;;) {
      Chunk c = ReadLines(cfg_.storePath, at, 4096);
      if (c.shrunk) offset_ = 0;
      n += int64_t(c.lines.size());
      if (c.lines.empty()) break;
      at = c.end;
    }
    return n;
  }

  void Run() {
    double backoff = cfg_.retryMin;
    Clock::time_point retryAt = Clock::now();
    std::unique_lock<std::mutex> lk(m_);
    while (!stop_) {
      auto now = Clock::now();
      bool due = pending_ > 0 && now >= retryAt &&
                 (flushNow_ || pending_ >= int64_t(cfg_.batch) ||
                  (dirtySince_ && now - *dirtySince_ >= std::chrono::duration<double>(cfg_.flushSeconds)) || failing_);
      if (!due) {
        auto wake = now + std::chrono::milliseconds(250);
        if (pending_ > 0 && retryAt > now) wake = std::min(wake, retryAt);
        cv_.wait_until(lk, wake);
        continue;
      }
      flushNow_ = false;
      lk.unlock();
      bool ok = SendBatch();
      lk.lock();
      if (ok) {
        backoff = cfg_.retryMin;
        retryAt = Clock::now();
        if (pending_ <= 0) dirtySince_.reset();
      } else {
        retryAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(backoff));
        backoff = std::min(backoff * 2, cfg_.retryMax);
      }
    }
  }

  // One batch: true when it was accepted (or there was nothing to send).
  bool SendBatch() {
    Chunk c;
    {
      std::lock_guard<std::mutex> file(FileMutex());
      c = ReadLines(cfg_.storePath, offset_, cfg_.batch);
      if (c.shrunk) {
        LogWarning("Analytics: the store file is shorter than the upload cursor; uploading it from the start");
        offset_ = 0;
        c = ReadLines(cfg_.storePath, 0, cfg_.batch);
      }
    }
    std::string body = "{\"events\":[";
    size_t good = 0;
    uint64_t batchSeq = lastSeq_;
    for (const std::string& l : c.lines) {
      auto e = FromJsonLine(l);
      if (!e) continue;  // a torn or foreign line is not sent
      batchSeq = std::max(batchSeq, e->seq);
      if (good++) body += ",";
      body += l;
    }
    body += "]}";
    if (c.lines.empty()) {
      pending_ = 0;
      return true;
    }
    if (good > 0) {
      net::HttpResult r = net::HttpPost(cfg_.url, "application/json", body, cfg_.timeout);
      if (!r.ok) {
        if (!failing_) LogWarning("Analytics upload failed (", r.error, "); the events wait in the store and are retried");
        failing_ = true;
        return false;
      }
      if (failing_) Log("Analytics upload: the endpoint answers again");
      failing_ = false;
    }
    std::lock_guard<std::mutex> file(FileMutex());
    offset_ = c.end;
    lastSeq_ = batchSeq;
    SaveCursor();
    pending_ -= int64_t(c.lines.size());
    if (pending_ < 0) pending_ = 0;
    // Everything sent: what was uploaded need not stay on the phone.
    if (pending_ == 0 && offset_ > 0) {
      std::error_code ec;
      // Cut in place: the main thread's handle appends, so the file must stay the same file.
      if (fs::file_size(cfg_.storePath, ec) == offset_ && !ec) {
        fs::resize_file(cfg_.storePath, 0, ec);
        if (!ec) {
          offset_ = 0;
          SaveCursor();
        }
      }
    }
    return true;
  }
};

// ---- the client's state ----

struct PendingTask {
  std::shared_ptr<Task> task;
  enum { Init, Consents } kind;
};

struct State {
  std::string pathOverride;
  std::string path;  // the store in use; "" = memory only
  bool opened = false;
  bool initialized = false;
  FILE* file = nullptr;
  uint64_t seq = 0;
  std::string session = NewSession();
  std::vector<Event> thisRun;
  // One flag per event of thisRun: true when the store file did not take it, so dropping it loses it.
  std::vector<bool> onlyInMemory;
  bool trimLogged = false;
  uint64_t droppedFromMemory = 0, droppedFromFile = 0;
  uint64_t fileBytes = 0;
  std::vector<PendingTask> tasks;
  std::unique_ptr<Uploader> uploader;
  ~State() {
    uploader.reset();
    if (file) std::fclose(file);
  }
};

State& S() {
  static State s;
  return s;
}

std::string DefaultStorePath() {
  std::string fromSetting = platform::Settings::Get("analytics.path", "");
  if (!fromSetting.empty()) return fromSetting;
  // Next to the preference store; a store in memory (tests, scripts) keeps the events in memory too.
  std::string prefs = PrefStore::Path();
  if (prefs.empty() || !PrefStore::IsPersistent()) return "";
  return (fs::path(prefs).parent_path() / "analytics.jsonl").string();
}

// Reads only the last 64 KiB: in a file of 100000 bytes it starts at 34464 and drops the first
// line. Lines that cannot be parsed are passed over, and a missing file gives 0.
uint64_t LastSeq(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  in.seekg(0, std::ios::end);
  int64_t size = int64_t(in.tellg());
  int64_t from = std::max<int64_t>(0, size - 65536);
  in.seekg(from);
  std::string line;
  uint64_t last = 0;
  bool first = from > 0;  // the first line of a tail may be cut
  while (std::getline(in, line)) {
    if (first) {
      first = false;
      continue;
    }
    if (auto e = FromJsonLine(line)) last = std::max(last, e->seq);
  }
  return last;
}

// An emptied store leaves its last number with the upload cursor ("offset seq").
uint64_t LastSentSeq(const std::string& path) {
  std::ifstream cursor(path + ".sent");
  uint64_t offset = 0, sent = 0;
  return (cursor >> offset >> sent) ? sent : 0;
}

void OpenStore() {
  State& s = S();
  if (s.opened) return;
  s.opened = true;
  s.path = s.pathOverride.empty() ? DefaultStorePath() : s.pathOverride;
  if (s.path.empty()) return;
  std::error_code ec;
  fs::path dir = fs::path(s.path).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  s.seq = std::max(LastSeq(s.path), LastSentSeq(s.path));
  // A torn last line must not swallow the next event: start on a fresh line.
  bool needNewline = false;
  {
    std::ifstream in(s.path, std::ios::binary);
    if (in) {
      in.seekg(0, std::ios::end);
      if (in.tellg() > 0) {
        in.seekg(-1, std::ios::end);
        needNewline = in.get() != '\n';
      }
    }
  }
  s.file = std::fopen(s.path.c_str(), "ab");
  auto size = fs::file_size(s.path, ec);
  s.fileBytes = ec ? 0 : uint64_t(size);
  if (!s.file) {
    LogWarning("Analytics: cannot write ", s.path, "; events are kept in memory for this run");
    s.path.clear();
    return;
  }
  if (needNewline) {
    LogWarning("Analytics: the last stored event was cut short; it is skipped");
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
}

void StartUploader() {
  State& s = S();
  std::string endpoint = platform::Settings::Get("analytics.endpoint", "");
  if (endpoint.empty() || s.uploader) return;
  std::string err;
  auto url = net::ParseHttpUrl(endpoint, &err);
  if (!url) {
    LogWarning("analytics.endpoint: ", err, "; the uploader stays off");
    return;
  }
  if (s.path.empty()) {
    LogWarning("Analytics uploader: no store file to upload from (events are in memory only); the uploader stays off");
    return;
  }
  Uploader::Config c;
  c.url = *url;
  c.storePath = s.path;
  c.batch = size_t(std::clamp(platform::Settings::GetInt("analytics.batchSize", 50), 1, 1000));
  c.flushSeconds = std::max(0.0f, platform::Settings::GetFloat("analytics.flushSeconds", 5));
  c.retryMin = std::max(0.01f, platform::Settings::GetFloat("analytics.retrySeconds", 2));
  c.retryMax = std::max(c.retryMin, double(platform::Settings::GetFloat("analytics.retryMaxSeconds", 120)));
  c.timeout = std::clamp(double(platform::Settings::GetFloat("analytics.timeoutSeconds", 3)), 0.1, 30.0);
  Log("Analytics uploader on (", url->host, ":", url->port, ")");
  s.uploader = std::make_unique<Uploader>(c);
  // The worker is joined before the log and the other statics it uses are torn down.
  static bool atExit = false;
  if (!atExit) {
    atExit = true;
    std::atexit([] { Client::Shutdown(); });
  }
}

// With the file mutex held: the store passed its cap. Sent lines go, then the oldest unsent ones,
// down to half the cap, so this runs rarely.
void KeepFileUnderCap() {
  State& s = S();
  uint64_t sent = 0;
  {
    std::ifstream cursor(s.path + ".sent");
    if (!(cursor >> sent)) sent = 0;
  }
  std::fclose(s.file);
  s.file = nullptr;
  int64_t dropped = CompactStore(s.path, s.uploader ? sent : 0, FileCap() / 2);
  if (dropped < 0) {
    LogOnce("analytics-compact", "Analytics: ", s.path, " could not be compacted; it keeps growing");
  } else {
    if (s.uploader) s.uploader->StoreCompacted(dropped);
    else std::filesystem::remove(s.path + ".sent");
    if (dropped > 0) {
      s.droppedFromFile += uint64_t(dropped);
      LogWarning("Analytics: the store reached its size limit; ", dropped, " oldest unsent event(s) dropped (", s.droppedFromFile,
                 " this run)");
    }
  }
  s.file = std::fopen(s.path.c_str(), "ab");
  std::error_code ec;
  s.fileBytes = s.file ? uint64_t(fs::file_size(s.path, ec)) : 0;
  if (!s.file) LogWarning("Analytics: cannot write ", s.path, " after compacting; events are kept in memory for this run");
}

}  // namespace

// The task is not done on return; Pump fills it in, so the caller keeps the pointer and polls it.
std::shared_ptr<const Task> Client::Initialize() {
  State& s = S();
  auto t = std::make_shared<Task>();
  s.tasks.push_back({t, PendingTask::Init});
  return t;
}

bool Client::IsInitialized() { return S().initialized; }

std::shared_ptr<const Task> Client::CheckForRequiredConsents() {
  auto t = std::make_shared<Task>();
  S().tasks.push_back({t, PendingTask::Consents});
  return t;
}

void Client::RecordEvent(std::string_view name, const Params& params) {
  State& s = S();
  OpenStore();
  Event e;
  e.seq = ++s.seq;
  e.session = s.session;
  e.time = IsoTime(platform::Now());
  e.appTime = platform::AppTime();
  e.name = std::string(name);
  e.params = params;
  bool stored = false;
  if (s.file) {
    std::string line = ToJsonLine(e);
    line += '\n';
    std::lock_guard<std::mutex> file(FileMutex());
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
      LogOnce("analytics-write", "Analytics: writing ", s.path, " failed; events may be missing from it");
    } else {
      s.fileBytes += line.size();
      stored = true;
      if (s.uploader) s.uploader->Recorded();
      if (s.fileBytes > FileCap()) KeepFileUnderCap();
    }
  }
  s.thisRun.push_back(std::move(e));
  s.onlyInMemory.push_back(!stored);
  // Dropped a quarter at a time, so recording stays cheap at the cap. An event the file holds is not lost.
  size_t cap = MemoryCap();
  if (s.thisRun.size() > cap) {
    auto drop = std::ptrdiff_t(s.thisRun.size() - cap + cap / 4);
    s.thisRun.erase(s.thisRun.begin(), s.thisRun.begin() + drop);
    auto lost = std::count(s.onlyInMemory.begin(), s.onlyInMemory.begin() + drop, true);
    s.onlyInMemory.erase(s.onlyInMemory.begin(), s.onlyInMemory.begin() + drop);
    if (!s.trimLogged)
      Log("Analytics: more than ", cap, " events this run; the oldest are dropped from memory",
          lost ? " (not in the store: lost)" : " (kept in the store)");
    s.trimLogged = true;
    s.droppedFromMemory += uint64_t(lost);
  }
}

uint64_t Client::DroppedEvents() { return S().droppedFromMemory + S().droppedFromFile; }

void Client::RecordEvent(std::string_view name) { RecordEvent(name, Params{}); }

const std::vector<Event>& Client::RecordedThisRun() { return S().thisRun; }

std::vector<Event> Client::ReadStored(const std::string& path) {
  std::string p = path.empty() ? StorePath() : path;
  std::vector<Event> out;
  if (p.empty()) return out;
  std::ifstream in(p, std::ios::binary);
  std::string line;
  int bad = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (auto e = FromJsonLine(line)) out.push_back(std::move(*e));
    else ++bad;
  }
  if (bad) LogWarning("Analytics: skipped ", bad, " unreadable line(s) in ", p);
  return out;
}

// The new path is opened by the next call that needs it. The worker is tied to the old path, so it
// is stopped, and uploading resumes only after another Initialize and Pump.
void Client::SetStorePath(const std::string& path) {
  State& s = S();
  s.uploader.reset();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.opened = false;
  s.pathOverride = path;
}

std::string Client::StorePath() {
  OpenStore();
  return S().path;
}

void Client::Pump() {
  State& s = S();
  auto tasks = std::move(s.tasks);
  s.tasks.clear();
  for (auto& pt : tasks) {
    if (pt.kind == PendingTask::Init) {
      OpenStore();
      StartUploader();
      s.initialized = true;
      pt.task->ok = true;
    } else {
      // The local store needs no consent beyond the game's privacy panel.
      pt.task->ok = true;
    }
    pt.task->done = true;
  }
}

int64_t Client::PendingUploads() {
  State& s = S();
  return s.uploader ? s.uploader->pending() : -1;
}

void Client::FlushUploads() {
  if (S().uploader) S().uploader->Flush();
}

// Tasks still queued are finished as failed so that a caller polling them does not wait forever.
// The path override, session and recorded events stay, and a later RecordEvent reopens the store.
void Client::Shutdown() {
  State& s = S();
  s.uploader.reset();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.opened = false;
  s.initialized = false;
  for (auto& pt : s.tasks) {
    pt.task->done = true;
    pt.task->ok = false;
    pt.task->error = "the analytics client was shut down";
  }
  s.tasks.clear();
}

void Client::Reset() {
  Shutdown();
  State& s = S();
  s.pathOverride.clear();
  s.path.clear();
  s.seq = 0;
  s.thisRun.clear();
  s.onlyInMemory.clear();
  s.trimLogged = false;
  s.droppedFromMemory = s.droppedFromFile = 0;
  s.session = NewSession();
}

}  // namespace vz::analytics
