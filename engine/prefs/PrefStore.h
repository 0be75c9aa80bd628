// The persistent key-value store that holds everything the game remembers between runs.
//
// The store is one SQLite file, by default $XDG_DATA_HOME/vadazu/prefs.db (else
// ~/.local/share/vadazu/prefs.db), with one table `prefs(key, value)` and PRAGMA user_version 1.
// Values are signed 32-bit integers or texts; a key keeps the type of its first write until it is
// deleted. Every write is committed (WAL journal, synchronous FULL) before the call returns, and
// reads are answered from memory. A damaged file is renamed to "<file>.damaged-YYYYMMDD-HHMMSS"
// (with its -wal file) and play goes on with a fresh store holding every row that could still be
// read from it; a read-only place keeps play going in memory. A write that fails (a full disk) or
// would wait on another program's lock is kept in memory and written later, never holding a frame
// up for more than a few milliseconds; Close gives the last ones a bounded wait. Every problem is one log line; nothing is ever
// silently overwritten. Until Open is called the store lives in memory. It is used from the main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vz {

class PrefStore {
 public:
  // Opens (or creates) the store at path, creating its folder. Replaces whatever the store held.
  // False when the file cannot be used: the store then keeps working in memory (the reason is logged),
  // holding whatever could still be read from a read-only file.
  static bool Open(const std::string& path);
  // The same for a store whose file is deleted when the run ends (a script's fresh store): it behaves
  // exactly as Open's, but nothing is synced to disk, since no crash can lose what nobody keeps. Never
  // for the player's store.
  static bool OpenScratch(const std::string& path);
  // An empty store that lives in memory only (tests, tools).
  static void OpenInMemory();
  // Releases the file; the store is then an empty in-memory store. Every write was already committed.
  static void Close();
  // The store's place in the user's data folder ("" when neither XDG_DATA_HOME nor a home is known).
  static std::string DefaultPath();

  // An absent key, or a key holding text, answers defaultValue.
  static int GetInt(std::string_view key, int defaultValue = 0);
  // Refused (logged, nothing changes) when the key holds text.
  static void SetInt(std::string_view key, int value);
  // An absent key, or a key holding an integer, answers defaultValue.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  // Refused (logged, nothing changes) when the key holds an integer.
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // What a present key holds; both false for an absent key.
  static bool HoldsText(std::string_view key);
  static bool HoldsInt(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every key, sorted.
  static std::vector<std::string> Keys();
  // Writes changes that could not be written before (a locked file, a full disk); the engine calls it
  // every frame, and it tries at most four times a second. True when nothing waits any more.
  static bool RetryPending();
  static bool HasPendingWrites();
  // False while values live in memory only (OpenInMemory, or a file that could not be used).
  static bool IsPersistent();
  // The file given to the last Open, even when it fell back to memory; "" after OpenInMemory or Close.
  static std::string Path();

 private:
  static bool OpenFile(const std::string& path, bool scratch);
};

}  // namespace vz
