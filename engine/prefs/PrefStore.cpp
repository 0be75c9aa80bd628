// The saved-progress store: an in-memory map in front of one SQLite file.
//
// Sections: state and helpers, opening (checks, moving a damaged file aside, read-only loading),
// writing (with retry of failed writes), the public operations.
#include "engine/prefs/PrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"

namespace vz {
namespace {
namespace fs = std::filesystem;

// Keeps integer and text values under string keys in memory and writes each change through to a
// SQLite table. Opening checks the file, loads its rows into the map and leaves a connection with
// prepared statements in the one shared Store; reads are then answered from the map alone. A
// setter changes the map first and then has the key written, because the write takes its value
// from the map. A write that fails leaves its key in a pending set, flushed by the next change, by
// RetryPending or by Close. With no connection the same operations work in memory, and nothing
// here locks the shared state, so calls must not overlap between threads.
constexpr int kSchemaVersion = 1;
constexpr const char* kMemoryOnly = "progress this session is kept in memory only";
// Opening may wait for another program's lock; a write during play may not hold a frame up, so a
// locked file makes it wait in memory instead, without sleeping: even a 3 ms busy wait held frames up
// 9 ms on a loaded machine, the sleeps waking late. At exit the last changes get a longer, bounded wait.
constexpr int kOpenBusyMs = 2000;
// Zero turns SQLite's busy handler off: a locked file answers SQLITE_BUSY at once and the change
// goes to the pending set.
constexpr int kPlayBusyMs = 0;
constexpr int kExitBusyMs = 1500;
// The write-ahead journal is folded back into the file every 64 pages and cut back to 256 KiB, so it
// cannot fill a nearly full disk.
constexpr const char* kJournalBounds = "PRAGMA wal_autocheckpoint = 64; PRAGMA journal_size_limit = 262144;";

// ---- state and helpers ----

struct KeyHash {
  using is_transparent = void;
  // std::hash gives a string_view and a std::string of the same characters the same hash. Together
  // with equal_to<> this lets find take a string_view without building a string for each lookup.
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// isInt tells which of i and s counts. A key keeps its kind until it is deleted; the setters
// refuse to change it.
struct Value {
  bool isInt = true;
  int i = 0;
  std::string s;
};

// The map is the truth and the file follows it. pending holds only keys, not values: a retry
// writes what the map holds by then, so ten failed changes of one key cost one write.
struct Store {
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  // Keys whose last change did not reach the file (disk full, locked); written again as soon as it can.
  std::set<std::string, std::less<>> pending;
  // The table must be emptied before the pending keys are written: they were changed after the
  // wipe that failed.
  bool pendingWipe = false;
  bool failureLogged = false;
  bool scratch = false;  // the file is thrown away after the run: never synced to disk
  // Starts at the clock's epoch. ReportFailure moves it forward, and only RetryPending looks at
  // it.
  std::chrono::steady_clock::time_point nextRetry{};

  // Only closes the connection. Pending changes are flushed by PrefStore::Close, which has to run
  // before the static Store is destroyed at exit.
  ~Store() { CloseDb(); }
  void CloseDb() {
    // Statements go before their connection. Finalizing a null statement does nothing, so this
    // also serves a half-finished open, where some were never prepared, and a second call.
    for (sqlite3_stmt** st : {&upsert, &del, &delAll}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
};

// Built on first use and shared by all the public operations, which is why a second Open has to
// close the first store.
Store& S() {
  static Store s;
  return s;
}

// Extended result codes keep the primary code in the low eight bits: SQLITE_BUSY_SNAPSHOT is 517,
// and 517 & 0xff is 5, SQLITE_BUSY. TryOpen turns extended codes on, so comparisons have to go
// through here.
int Primary(int rc) { return rc & 0xff; }

bool IsDamage(int rc) { return Primary(rc) == SQLITE_NOTADB || Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_FORMAT; }

// A bare file name such as "prefs.db" has an empty parent path, which access() would reject; "."
// stands for the same folder.
std::string DirOf(const std::string& path) {
  fs::path p = fs::path(path).parent_path();
  return p.empty() ? std::string(".") : p.string();
}

// Whether this process may change the file and create its journal beside it.
bool Writable(const std::string& path) {
  // SQLite creates its journals beside the file, so write permission on the file alone is not
  // enough. A file that does not exist yet counts as writable when its folder is.
  if (access(DirOf(path).c_str(), W_OK | X_OK) != 0) return false;
  return access(path.c_str(), F_OK) != 0 || access(path.c_str(), R_OK | W_OK) == 0;
}

std::string Quoted(std::string_view key) { return Str("'", key, "'"); }

// Finalizes on every way out of a scope. An early return may close the connection while a
// Statement is still alive; that works because sqlite3_close_v2 keeps the connection until its
// last statement is finalized. With sqlite3_close the call would fail instead.
struct Statement {
  sqlite3_stmt* st = nullptr;
  int rc = SQLITE_OK;
  Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Statement() { sqlite3_finalize(st); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// ---- opening ----

enum class Outcome { Ok, Damaged, ReadOnly, Newer, Failed };

// A default-made Attempt means success, which is what TryOpen's closing "return {}" relies on.
struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

// Sorts a failed SQLite call into damage (move the file aside) or a place we cannot write.
Attempt Classify(int rc, sqlite3* db, const std::string& path) {
  // The message belongs to the connection, so this has to run before the connection is closed. The
  // handle is null when SQLite could not even allocate it; the code's general text is used then.
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (IsDamage(rc)) return {Outcome::Damaged, why};
  // A file without read permission in a folder we may change is treated as damaged, since renaming
  // needs rights on the folder only and a fresh store can then take its place.
  if (Primary(rc) == SQLITE_CANTOPEN && access(path.c_str(), F_OK) == 0 && access(path.c_str(), R_OK) != 0 &&
      access(DirOf(path).c_str(), W_OK | X_OK) == 0)
    return {Outcome::Damaged, "the file cannot be read"};
  // Asked only after damage is ruled out. In a read-only place many different SQLite errors can
  // come up, and the permissions explain them better than the code does.
  if (!Writable(path)) {
    bool folder = access(DirOf(path).c_str(), W_OK | X_OK) != 0;
    return {Outcome::ReadOnly, folder ? "its folder is read-only" : "the file is write-protected"};
  }
  return {Outcome::Failed, why};
}

// SQLite's reports may span lines; a log line must not.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Checks the file, creates the schema in a new one and loads every value. Only reads the file until it is known
// to be a healthy store of ours, so a damaged file is moved aside exactly as it was found.
Attempt TryOpen(Store& s, const std::string& path) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's own locking of the connection, so it must be used by one thread at
  // a time. Even a failed open can hand back a handle, which fail below closes.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](Attempt a) {
    if (s.db) s.CloseDb();
    else if (db) sqlite3_close_v2(db);
    s.values.clear();
    return a;
  };
  if (rc != SQLITE_OK) return fail(Classify(rc, db, path));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyMs);
  // Before the schema is made: creating it alone synced the file a dozen times.
  if (s.scratch && (rc = sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(Classify(rc, db, path));
  // SQLite falls back to a read-only connection when the file is write-protected, and the open
  // still succeeds. Without this question the trouble would show only at the first write.
  if (sqlite3_db_readonly(db, "main") == 1) return fail({Outcome::ReadOnly, "the file is write-protected"});

  {
    Statement check(db, "PRAGMA integrity_check");
    if (check.rc != SQLITE_OK) return fail(Classify(check.rc, db, path));
    rc = sqlite3_step(check.st);
    if (rc != SQLITE_ROW) return fail(Classify(rc, db, path));
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.st, 0));
    if (verdict != "ok") return fail({Outcome::Damaged, "integrity check failed: " + OneLine(verdict)});
  }
  int version = 0;
  {
    Statement v(db, "PRAGMA user_version");
    // rc holds the step's result only when the prepare succeeded, hence the choice between the two
    // codes.
    if (v.rc != SQLITE_OK || (rc = sqlite3_step(v.st)) != SQLITE_ROW) return fail(Classify(v.rc ? v.rc : rc, db, path));
    version = sqlite3_column_int(v.st, 0);
  }
  bool hasTables = false;
  {
    Statement t(db, "SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'");
    if (t.rc != SQLITE_OK || (rc = sqlite3_step(t.st)) != SQLITE_ROW) return fail(Classify(t.rc ? t.rc : rc, db, path));
    hasTables = sqlite3_column_int(t.st, 0) > 0;
  }
  // Version 2 stops here and the file stays where it is. Version 0 with tables is some other
  // database and is moved aside; version 0 without tables is a new or empty file and gets the
  // schema; version 1 goes on to loading.
  if (version > kSchemaVersion) return fail({Outcome::Newer, Str("schema version ", version)});
  if (version < 0 || (version == 0 && hasTables)) return fail({Outcome::Damaged, "it holds other data than saved progress"});
  if (version == 0) {
    // Table and version are committed together. A table left behind with version 0 would be taken
    // for foreign data on the next start. The value column has no declared type, so SQLite
    // converts nothing and the integer 5 and the text "5" stay distinct. The version written must
    // equal kSchemaVersion.
    rc = sqlite3_exec(db,
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                      "PRAGMA user_version = 1;"
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(Classify(rc, db, path));
    }
  }

  // From here the Store owns the connection, and fail closes it through CloseDb together with
  // whatever statements were prepared.
  s.db = db;
  // The statements double as the schema check: a table without these columns or key fails here.
  const char* upsertSql = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  rc = sqlite3_prepare_v3(db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.del, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.delAll, nullptr);
  if (rc != SQLITE_OK) {
    Attempt a = Classify(rc, db, path);
    // A plain SQLITE_ERROR while preparing means the SQL does not fit the tables, for instance a
    // missing column or no unique key for ON CONFLICT. That counts as damage; locks and I/O errors
    // keep Classify's answer.
    if (Primary(rc) == SQLITE_ERROR) a = {Outcome::Damaged, "wrong schema: " + a.reason};
    return fail(a);
  }

  {
    Statement rows(db, "SELECT key, value FROM prefs");
    if (rows.rc != SQLITE_OK) return fail({Outcome::Damaged, Str("wrong schema: ", sqlite3_errmsg(db))});
    while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 0)), size_t(sqlite3_column_bytes(rows.st, 0)));
      Value v;
      switch (sqlite3_column_type(rows.st, 1)) {
        case SQLITE_INTEGER: {
          std::int64_t n = sqlite3_column_int64(rows.st, 1);
          // 2147483647 is still loaded, 2147483648 is skipped. Cutting it to an int would show the
          // player a wrong number.
          if (n < INT32_MIN || n > INT32_MAX) {
            LogWarning("Saved progress: key ", Quoted(key), " holds ", n, ", beyond a 32-bit integer; it reads as absent");
            continue;
          }
          v.i = int(n);
          break;
        }
        case SQLITE_TEXT:
          v.isInt = false;
          v.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 1)), size_t(sqlite3_column_bytes(rows.st, 1)));
          break;
        default:
          LogWarning("Saved progress: key ", Quoted(key), " holds neither an integer nor a text; it reads as absent");
          continue;
      }
      s.values.insert_or_assign(std::move(key), std::move(v));
    }
    // The loop also ends on an error. Accepting a partial load would make the unread keys look
    // absent, so the whole attempt fails and fail empties the map.
    if (rc != SQLITE_DONE) return fail(Classify(rc, db, path));
  }

  // Only now, with the file known to be ours, switch it to the write-ahead journal.
  {
    Statement j(db, "PRAGMA journal_mode = WAL");
    rc = j.rc == SQLITE_OK ? sqlite3_step(j.st) : j.rc;
    if (rc != SQLITE_ROW) return fail(Classify(rc, db, path));
    std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(j.st, 0));
    if (mode != "wal") LogWarning("Saved progress: ", path, " cannot use a write-ahead journal; using ", mode);
  }
  // FULL syncs the journal at each commit, so a finished write outlives a power cut. A scratch
  // file gives that up for speed.
  rc = sqlite3_exec(db, s.scratch ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kJournalBounds, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(Classify(rc, db, path));
  // Last, because the steps above may wait for another program's lock while later writes may not.
  sqlite3_busy_timeout(db, kPlayBusyMs);
  return {};
}

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the damaged file (and its journals, which belong to it) to a dated name beside it.
// Returns the new name, or "" with the reason in error.
std::string MoveAside(const std::string& path, std::string& error) {
  std::string base = path + ".damaged-" + LocalStamp();
  std::string aside = base;
  std::error_code ec;
  // Two damaged files within one second would get the same name, and a rename would replace the
  // older one. The second gets "-2", the third "-3". A leftover "-wal" also blocks a name, since
  // it would be attached to the wrong file.
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = Str(base, "-", n);
  // The main file goes first: if this fails nothing has moved yet, and the caller can leave
  // everything in place.
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  // SQLite finds journals by name. Left behind, they would be matched with the fresh store;
  // renamed with the same suffix, they stay with the old file. A failure here is only logged, as
  // the main file has already moved.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    if (ec) LogWarning("Saved progress: cannot move ", path, suffix, " aside (", ec.message(), ")");
  }
  return aside;
}

// Builds a file: URI so that options can be appended after "?". A "?", "#" or "%" in the path
// itself would be read as URI syntax, so bytes outside the plain set are escaped: a space, 0x20,
// gives hex[2] and hex[0], "%20". The unsigned char keeps UTF-8 bytes from becoming negative in
// isalnum and in the shifts.
std::string UriFor(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// Best effort for a file we may not change: show the player the progress it holds.
void LoadReadOnly(Store& s, const std::string& path) {
  // Fills only the map and leaves s.db null, so later changes stay in memory. Where nothing can be
  // read the map stays empty and the game starts with default values.
  if (access(path.c_str(), R_OK) != 0) return;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = nullptr;
    // The second try ignores the journal, which a read-only folder may not let SQLite open.
    std::string name = attempt == 0 ? UriFor(path) + "?mode=ro" : UriFor(path) + "?immutable=1";
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    bool loaded = false;
    if (rc == SQLITE_OK) {
      Statement v(db, "PRAGMA user_version");
      if (v.rc == SQLITE_OK && sqlite3_step(v.st) == SQLITE_ROW && sqlite3_column_int(v.st, 0) == kSchemaVersion) {
        Statement rows(db, "SELECT key, value FROM prefs");
        if (rows.rc == SQLITE_OK) {
          // Rows are collected apart and handed over only when the scan reached its end, so a
          // first try that broke off leaves nothing for the second to mix with.
          decltype(s.values) values;
          while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 0)),
                            size_t(sqlite3_column_bytes(rows.st, 0)));
            Value val;
            if (sqlite3_column_type(rows.st, 1) == SQLITE_INTEGER) {
              std::int64_t n = sqlite3_column_int64(rows.st, 1);
              if (n < INT32_MIN || n > INT32_MAX) continue;
              val.i = int(n);
            } else if (sqlite3_column_type(rows.st, 1) == SQLITE_TEXT) {
              val.isInt = false;
              val.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 1)),
                           size_t(sqlite3_column_bytes(rows.st, 1)));
            } else {
              continue;
            }
            values.insert_or_assign(std::move(key), std::move(val));
          }
          if (rc == SQLITE_DONE) {
            s.values = std::move(values);
            loaded = true;
          }
        }
      }
    }
    sqlite3_close_v2(db);
    if (loaded) return;
  }
}

// Reads whatever rows of a damaged store can still be read: forwards until the damage, then backwards
// from the end, so only the rows on damaged pages are lost.
std::vector<std::pair<std::string, Value>> ReadableRows(const std::string& path) {
  std::vector<std::pair<std::string, Value>> out;
  // Keeps the backward pass from adding a row twice. With keys a to e and c unreadable, the
  // forward pass gives a and b, the backward one e and d. If the first pass reached the end, the
  // second adds nothing.
  std::set<std::string, std::less<>> seen;
  sqlite3* db = nullptr;
  std::string name = UriFor(path) + "?immutable=1";
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    for (const char* sql : {"SELECT key, value FROM prefs ORDER BY key", "SELECT key, value FROM prefs ORDER BY key DESC"}) {
      Statement rows(db, sql);
      if (rows.rc != SQLITE_OK) break;
      while (sqlite3_step(rows.st) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(rows.st, 0);
        // A damaged row may give no key text, and a std::string must not be built from a null
        // pointer.
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(rows.st, 0)));
        if (seen.count(key)) continue;
        Value v;
        if (sqlite3_column_type(rows.st, 1) == SQLITE_INTEGER) {
          std::int64_t n = sqlite3_column_int64(rows.st, 1);
          if (n < INT32_MIN || n > INT32_MAX) continue;
          v.i = int(n);
        } else if (sqlite3_column_type(rows.st, 1) == SQLITE_TEXT) {
          v.isInt = false;
          v.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows.st, 1)), size_t(sqlite3_column_bytes(rows.st, 1)));
        } else {
          continue;
        }
        seen.insert(key);
        out.emplace_back(std::move(key), std::move(v));
      }
    }
  }
  sqlite3_close_v2(db);
  return out;
}

// ---- writing ----

bool StepWrite(sqlite3_stmt* st, int& rc) {
  // The result is taken from the step before the reset. Without the reset the statement could not
  // be run again with new values; clearing the bindings drops pointers into the caller's strings,
  // which may not outlive the call.
  rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

// Writes the key's current value, or removes it when it is absent.
bool WriteKey(Store& s, std::string_view key, int& rc) {
  // The map decides what is written. A key set and then deleted while the file was locked is
  // pending once and absent from the map, so the retry runs the DELETE; deleting a row that never
  // reached the file also succeeds.
  auto it = s.values.find(key);
  sqlite3_stmt* st = it == s.values.end() ? s.del : s.upsert;
  // SQLITE_STATIC makes no copy. That holds because StepWrite runs the statement and clears the
  // bindings before key or the map entry can change.
  sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (it != s.values.end()) {
    const Value& v = it->second;
    if (v.isInt) sqlite3_bind_int(st, 2, v.i);
    else sqlite3_bind_text(st, 2, v.s.data(), int(v.s.size()), SQLITE_STATIC);
  }
  return StepWrite(st, rc);
}

bool IsLocked(int rc) { return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED; }

void ReportFailure(Store& s, int rc) {
  // Spaces out RetryPending, which can thus be called often, to one try per 250 ms. A new change
  // does not wait for this; Persist flushes at once.
  s.nextRetry = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  // One message per run of failures: the flag stays set until a flush succeeds, or the store is
  // closed.
  if (s.failureLogged) return;
  s.failureLogged = true;
  if (IsLocked(rc))
    LogWarning("Saved progress: ", s.path,
               " is locked by another program; changes are kept in memory and written when it is free");
  else
    LogError("Saved progress: cannot write to ", s.path, " (", sqlite3_errstr(rc),
             "); changes are kept in memory and written as soon as it can");
}

// Writes every change that failed before, and the latest one, in one transaction.
bool FlushPending(Store& s) {
  // IMMEDIATE takes the write lock at the start, so a locked file is noticed before any row is
  // written.
  int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  bool ok = rc == SQLITE_OK;
  // The wipe comes before the keys. The other way round it would delete the values just written.
  if (ok && s.pendingWipe) ok = StepWrite(s.delAll, rc);
  for (auto k = s.pending.begin(); ok && k != s.pending.end(); ++k) ok = WriteKey(s, *k, rc);
  if (ok) ok = (rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr)) == SQLITE_OK;
  if (!ok) {
    // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is off
    // only while a transaction is still open, so ROLLBACK is sent just then. The pending set is
    // untouched, and the next try repeats all of it.
    if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    ReportFailure(s, rc);
    return false;
  }
  if (s.failureLogged) Log("Saved progress: ", s.path, " is written again");
  s.pending.clear();
  s.pendingWipe = false;
  s.failureLogged = false;
  return true;
}

void Persist(Store& s, std::string_view key) {
  if (!s.db) return;
  int rc = SQLITE_OK;
  // The usual case: nothing is owed, and the single statement commits by itself.
  if (s.pending.empty() && !s.pendingWipe) {
    if (WriteKey(s, key, rc)) return;
    s.pending.emplace(key);
    ReportFailure(s, rc);
    return;
  }
  // While a wipe is owed, writing this key alone would let the later wipe remove it. Joining the
  // pending set keeps the order and brings the older changes along in the same transaction.
  if (s.pending.find(key) == s.pending.end()) s.pending.emplace(key);
  FlushPending(s);
}

}  // namespace

// ---- the public operations ----

bool PrefStore::Open(const std::string& path) { return OpenFile(path, false); }

// For a file that is thrown away after the run: the same store, without syncing to disk.
bool PrefStore::OpenScratch(const std::string& path) { return OpenFile(path, true); }

// True means changes reach the file. On false the store can still be used in memory, sometimes
// with values loaded from a file that cannot be written.
bool PrefStore::OpenFile(const std::string& path, bool scratch) {
  // Flushes and closes the previous store. It has to come before path and scratch are set, since
  // Close clears both.
  Close();
  Store& s = S();
  s.path = path;
  s.scratch = scratch;
  if (path.empty()) {
    LogError("Saved progress: no folder to keep it in (no home folder known); ", kMemoryOnly);
    return false;
  }
  std::error_code ec;
  fs::path dir = fs::path(path).parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
      LogError("Saved progress: cannot create the folder ", dir.string(), " (", ec ? ec.message() : "not a folder", "); ",
               kMemoryOnly);
      return false;
    }
  }
  // A folder or a device of that name must be neither opened nor renamed as if it were a damaged
  // store.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    LogError("Saved progress: ", path, " is not a file; ", kMemoryOnly);
    return false;
  }

  Attempt a = TryOpen(s, path);
  if (a.outcome == Outcome::Damaged) {
    std::string error;
    std::string aside = MoveAside(path, error);
    if (aside.empty()) {
      LogError("Saved progress: ", path, " is damaged (", a.reason, ") and cannot be moved aside (", error, "); ", kMemoryOnly);
      return false;
    }
    LogWarning("Saved progress: ", path, " is damaged (", a.reason, "); moved it to ", aside, " and started a fresh store");
    // The path is free now, so this attempt creates an empty store. Rows are recovered only once
    // it has succeeded, as they need somewhere to go.
    a = TryOpen(s, path);
    if (a.outcome == Outcome::Ok) {
      auto rows = ReadableRows(aside);
      for (auto& [key, v] : rows) {
        // Recovered keys are marked pending and go through the ordinary flush, in one transaction.
        // If that fails they are still served from the map and written by a later retry.
        s.pending.insert(key);
        s.values.insert_or_assign(key, std::move(v));
      }
      if (!rows.empty()) FlushPending(s);
      Log("Saved progress: recovered ", rows.size(), " value", rows.size() == 1 ? "" : "s", " from the damaged file",
          rows.empty() ? " (none could be read)" : "");
    }
  }
  switch (a.outcome) {
    case Outcome::Ok:
      return true;
    case Outcome::ReadOnly:
      LoadReadOnly(s, path);
      LogError("Saved progress: ", path, " cannot be written (", a.reason, "); ", kMemoryOnly);
      return false;
    // The values are not loaded, so reads give their defaults for this session.
    case Outcome::Newer:
      LogError("Saved progress: ", path, " was written by a newer version of the game (", a.reason,
               "); it is left untouched and ", kMemoryOnly);
      return false;
    case Outcome::Damaged:
    case Outcome::Failed:
      LoadReadOnly(s, path);
      LogError("Saved progress: cannot open ", path, " (", a.reason, "); ", kMemoryOnly);
      return false;
  }
  return false;
}

void PrefStore::OpenInMemory() { Close(); }

void PrefStore::Close() {
  Store& s = S();
  // The longer wait is set only when something is still owed; with nothing pending, closing keeps
  // the zero timeout.
  if (s.db && (!s.pending.empty() || s.pendingWipe)) sqlite3_busy_timeout(s.db, kExitBusyMs);
  if (s.db && (!s.pending.empty() || s.pendingWipe) && !FlushPending(s))
    LogError("Saved progress: ", s.pending.size() + (s.pendingWipe ? 1 : 0), " changes could not be written to ", s.path,
             " and are lost");
  // Folds the journal into the main file and cuts it to zero length. The result is not checked:
  // rows already committed stay in the journal, and SQLite reads them at the next open.
  if (s.db) sqlite3_exec(s.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  s.CloseDb();
  s.values.clear();
  s.pending.clear();
  s.pendingWipe = false;
  s.failureLogged = false;
  s.scratch = false;
  s.path.clear();
}

// Tries an absolute XDG_DATA_HOME, then HOME, then the home folder in the user database. An empty
// result makes OpenFile report the problem and stay in memory.
std::string PrefStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and is to be ignored.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "vadazu" / "prefs.db").string();
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home) return "";
  return (fs::path(home) / ".local" / "share" / "vadazu" / "prefs.db").string();
}

// A key holding text gives the default, just like an absent one; HoldsText tells the two apart.
int PrefStore::GetInt(std::string_view key, int defaultValue) {
  const auto& values = S().values;
  auto it = values.find(key);
  return it != values.end() && it->second.isInt ? it->second.i : defaultValue;
}

void PrefStore::SetInt(std::string_view key, int value) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (!it->second.isInt) {
      LogWarning("Saved progress: key ", Quoted(key), " holds a text; integer ", value, " refused");
      return;
    }
    // An unchanged value costs no write. A pending key goes on all the same, since the file does
    // not have that value yet and this call is a chance to write it.
    if (it->second.i == value && s.pending.find(key) == s.pending.end()) return;
    it->second.i = value;
  } else {
    s.values.emplace(std::string(key), Value{true, value, {}});
  }
  Persist(s, key);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
  const auto& values = S().values;
  auto it = values.find(key);
  return it != values.end() && !it->second.isInt ? it->second.s : std::string(defaultValue);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (it->second.isInt) {
      LogWarning("Saved progress: key ", Quoted(key), " holds an integer; text refused");
      return;
    }
    // As in SetInt, equal text is skipped unless the file still lacks it.
    if (it->second.s == value && s.pending.find(key) == s.pending.end()) return;
    it->second.s.assign(value);
  } else {
    s.values.emplace(std::string(key), Value{false, 0, std::string(value)});
  }
  Persist(s, key);
}

bool PrefStore::HasKey(std::string_view key) {
  const auto& values = S().values;
  return values.find(key) != values.end();
}

bool PrefStore::HoldsText(std::string_view key) {
  const auto& values = S().values;
  auto it = values.find(key);
  return it != values.end() && !it->second.isInt;
}

bool PrefStore::HoldsInt(std::string_view key) {
  const auto& values = S().values;
  auto it = values.find(key);
  return it != values.end() && it->second.isInt;
}

void PrefStore::DeleteKey(std::string_view key) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  // Must come before Persist: WriteKey chooses DELETE because the key is gone from the map.
  s.values.erase(it);
  Persist(s, key);
}

void PrefStore::DeleteAll() {
  Store& s = S();
  s.values.clear();
  if (!s.db) return;
  // The wipe covers whatever these keys still had to write. Kept, they would only delete rows that
  // are gone by then.
  s.pending.clear();
  // An earlier wipe is still owed, and flushing it does this one's work too.
  if (s.pendingWipe) {
    FlushPending(s);
    return;
  }
  int rc = SQLITE_OK;
  if (!StepWrite(s.delAll, rc)) {
    s.pendingWipe = true;
    ReportFailure(s, rc);
  }
}

std::vector<std::string> PrefStore::Keys() {
  std::vector<std::string> keys;
  keys.reserve(S().values.size());
  for (const auto& [k, v] : S().values) keys.push_back(k);
  // The hash map has no fixed order; sorting gives callers the same list each time.
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool PrefStore::RetryPending() {
  Store& s = S();
  // True means nothing is owed, which includes a store kept in memory only. False means changes
  // still wait, either because the 250 ms are not over or because the try failed.
  if (!s.db || (s.pending.empty() && !s.pendingWipe)) return true;
  if (std::chrono::steady_clock::now() < s.nextRetry) return false;
  return FlushPending(s);
}

bool PrefStore::HasPendingWrites() { return !S().pending.empty() || S().pendingWipe; }

bool PrefStore::IsPersistent() { return S().db != nullptr; }

std::string PrefStore::Path() { return S().path; }

}  // namespace vz
