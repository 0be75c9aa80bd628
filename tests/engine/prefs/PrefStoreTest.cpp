// Tests of the saved-progress store: values and types, persistence, crashes, damaged and read-only files.
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <algorithm>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace vz {
namespace {
namespace fs = std::filesystem;

// Runs PrefStore against real files and checks that saved values outlive closing, killed
// processes, locks, damage and folders that refuse writes. PrefStore is one process-wide store, so
// the fixture closes it after each test, and Reopen makes later reads come from the file. Messages
// are checked through the captured log, which tests clear before the step they count. Work that
// needs a kill, a resource limit or another user runs in a forked child, and the store must be
// closed before such a fork.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The folder must already exist, since a stream does not create one;
// the file is closed on return, so it can be opened at once.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Counts log records, not occurrences: a record that has the text twice still adds one.
int CountLogLines(std::string_view text) {
  int n = 0;
  for (const auto& r : logsink::Captured()) n += r.text.find(text) != std::string::npos;
  return n;
}

// "prefs.db.damaged-YYYYMMDD-HHMMSS"
bool IsDatedName(const std::string& name) {
  // A '0' in the form stands for any digit, and other characters must match exactly. Comparing the
  // lengths first keeps name[i] in range.
  const std::string form = "prefs.db.damaged-00000000-000000";
  if (name.size() != form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i)
    if (form[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != form[i]) return false;
  return true;
}

// Runs sql on a database file of its own making (a file that is not one of ours).
void RawSql(const fs::path& file, const char* sql) {
  // sqlite3_open creates the file when it is absent, but not its folder.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // err stays null when the statement succeeds, and sqlite3_free accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Runs fn in a child process (optionally as an unprivileged user); an empty answer means it passed.
// Answers std::nullopt when the child could not drop its privileges.
std::optional<std::string> RunInChild(const std::function<std::string()>& fn, bool dropToNobody = false) {
  // The pipe carries fn's answer back, because memory changed in the child is not seen by the
  // parent.
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The group goes first: once the user id is no longer root, the process may not change its
    // group. Exit code 77 tells the parent that this step failed.
    if (dropToNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    std::string answer = fn();
    ssize_t ignored = write(fds[1], answer.data(), answer.size());
    (void)ignored;
    // _exit skips exit handlers and inherited output buffers, so the child does not repeat the
    // parent's pending test output.
    _exit(0);
  }
  // The parent must drop its own write end, or read would never see the end of the pipe and the
  // loop below would hang.
  close(fds[1]);
  std::string answer;
  char buf[512];
  // Read to the end before waiting: a child with an answer larger than the pipe's buffer would
  // block in write while the parent blocked in waitpid.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  // A signal or a non-zero exit code counts as a failure, with whatever text arrived before it.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child died: " + answer;
  return answer;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    std::string templ = (fs::temp_directory_path() / "vz-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    // The folder below does not exist yet: Open must create it.
    file = dir / "data" / "vadazu" / "prefs.db";
  }
  void TearDown() override {
    // Comes before the folder is removed, so the store no longer has its files open.
    PrefStore::Close();
    std::error_code ec;
    // A test may stop while its folders are read-only, and entries cannot be removed from a folder
    // without write permission. The owner's rights are put back first.
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
      if (e.is_directory(ec)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // Throws away what the store holds in memory, so the reads that follow prove what reached the
  // file.
  void Reopen() {
    PrefStore::Close();
    ASSERT_TRUE(PrefStore::Open(file.string()));
  }
  // Skips names with "-wal", so a journal moved aside with its store does not count as a second
  // copy. The store's folder must exist, because this form of directory_iterator throws otherwise.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(file.parent_path()))
      if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos)
        found.push_back(e.path());
    return found;
  }

  // Temporary root of one test; file lies three levels below it.
  fs::path dir;
  fs::path file;
};

TEST_F(PrefStoreTest, AbsentKeysAnswerTheDefault) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  EXPECT_TRUE(PrefStore::IsPersistent());
  EXPECT_EQ(PrefStore::Path(), file.string());
  EXPECT_EQ(PrefStore::GetInt("Quest"), 0);
  EXPECT_EQ(PrefStore::GetInt("PlayerCounter", 7), 7);
  EXPECT_EQ(PrefStore::GetString("Firstdate"), "");
  EXPECT_EQ(PrefStore::GetString("Scene", "MainMenu"), "MainMenu");
  // Reading with a default must not store it: after the reads above the key is still absent and
  // the key list empty.
  EXPECT_FALSE(PrefStore::HasKey("Quest"));
  EXPECT_TRUE(PrefStore::Keys().empty());
}

TEST_F(PrefStoreTest, ValuesAndTheirTypesSurviveCloseAndOpen) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  const std::string longText(100000, 'x');
  PrefStore::SetInt("Quest", 3);
  PrefStore::SetInt("Quest", 4);  // the last write wins
  PrefStore::SetInt("UnlockedObjects", -1);
  PrefStore::SetInt("min", INT_MIN);
  PrefStore::SetInt("max", INT_MAX);
  PrefStore::SetInt("zero", 0);
  PrefStore::SetString("FreeModeLock", "unlocked");
  PrefStore::SetString("empty", "");
  PrefStore::SetString("long", longText);
  PrefStore::SetString("utf8", "Größe ✓ 手");

  // The first pass reads the live store; the Reopen at the end of the loop makes the second pass
  // read the same values from the file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
    EXPECT_EQ(PrefStore::GetInt("Quest"), 4);
    EXPECT_EQ(PrefStore::GetInt("UnlockedObjects"), -1);
    EXPECT_EQ(PrefStore::GetInt("min"), INT_MIN);
    EXPECT_EQ(PrefStore::GetInt("max"), INT_MAX);
    EXPECT_TRUE(PrefStore::HasKey("zero"));
    EXPECT_EQ(PrefStore::GetString("FreeModeLock"), "unlocked");
    EXPECT_TRUE(PrefStore::HasKey("empty"));
    // A stored empty text is a value, so the default "d" is not used.
    EXPECT_EQ(PrefStore::GetString("empty", "d"), "");
    EXPECT_EQ(PrefStore::GetString("long"), longText);
    EXPECT_EQ(PrefStore::GetString("utf8"), "Größe ✓ 手");
    // Each key says what it holds, an empty text and a zero too; an absent key holds neither.
    for (const char* k : {"Quest", "min", "zero"}) {
      EXPECT_TRUE(PrefStore::HoldsInt(k)) << k;
      EXPECT_FALSE(PrefStore::HoldsText(k)) << k;
    }
    for (const char* k : {"FreeModeLock", "empty", "utf8"}) {
      EXPECT_TRUE(PrefStore::HoldsText(k)) << k;
      EXPECT_FALSE(PrefStore::HoldsInt(k)) << k;
    }
    EXPECT_FALSE(PrefStore::HoldsInt("never-written"));
    EXPECT_FALSE(PrefStore::HoldsText("never-written"));
    // Read as the other type, a key answers the absent value.
    EXPECT_EQ(PrefStore::GetString("Quest", "d"), "d");
    EXPECT_EQ(PrefStore::GetInt("FreeModeLock", 9), 9);
    // Keys are sorted by byte, which puts capitals before small letters: "UnlockedObjects" comes
    // before "empty".
    EXPECT_EQ(PrefStore::Keys(), (std::vector<std::string>{"FreeModeLock", "Quest", "UnlockedObjects", "empty", "long", "max",
                                                           "min", "utf8", "zero"}));
    Reopen();
  }
}

// A script's throwaway store skips the syncs, nothing else: the same file, the same values, readable as a store.
TEST_F(PrefStoreTest, AScratchStoreKeepsItsValuesLikeAnyStore) {
  ASSERT_TRUE(PrefStore::OpenScratch(file.string()));
  EXPECT_TRUE(PrefStore::IsPersistent());
  EXPECT_EQ(PrefStore::Path(), file.string());
  PrefStore::SetInt("Quest", 5);
  PrefStore::SetString("Scene", "MainScene");
  PrefStore::DeleteKey("Quest");
  PrefStore::SetInt("Coins", 120);
  PrefStore::Close();
  // Opened as scratch again first and then, through Reopen, as a normal store: both ways read the
  // same file.
  ASSERT_TRUE(PrefStore::OpenScratch(file.string()));
  EXPECT_EQ(PrefStore::Keys(), (std::vector<std::string>{"Coins", "Scene"}));
  Reopen();
  EXPECT_EQ(PrefStore::GetInt("Coins"), 120);
  EXPECT_EQ(PrefStore::GetString("Scene"), "MainScene");
  EXPECT_FALSE(PrefStore::HasKey("Quest"));
}

TEST_F(PrefStoreTest, WritingTheOtherTypeIsRefusedAndChangesNothing) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  PrefStore::SetInt("Quest", 5);
  PrefStore::SetString("Scene", "MainScene");
  logsink::ClearCapture();
  PrefStore::SetString("Quest", "five");
  PrefStore::SetInt("Scene", 2);
  EXPECT_EQ(CountLogLines("refused"), 2);
  // The refusal has to hold in the file too, not just in memory.
  Reopen();
  EXPECT_EQ(PrefStore::GetInt("Quest"), 5);
  // Quest still holds the integer 5, so a text read answers the default.
  EXPECT_EQ(PrefStore::GetString("Quest", "d"), "d");
  EXPECT_EQ(PrefStore::GetString("Scene"), "MainScene");
  EXPECT_EQ(PrefStore::GetInt("Scene", -3), -3);
  // A deleted key's life is over: it may come back with the other type.
  PrefStore::DeleteKey("Quest");
  EXPECT_FALSE(PrefStore::HoldsInt("Quest"));
  PrefStore::SetString("Quest", "five");
  Reopen();
  EXPECT_EQ(PrefStore::GetString("Quest"), "five");
  EXPECT_TRUE(PrefStore::HoldsText("Quest"));
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  for (const char* k : {"SavedQuest", "Quest", "FreeModeLock", "PrivacyPolicy"}) PrefStore::SetInt(k, 1);
  PrefStore::DeleteKey("FreeModeLock");
  // Deleting a key that was never written is allowed and changes nothing.
  PrefStore::DeleteKey("never-written");
  Reopen();
  EXPECT_EQ(PrefStore::Keys(), (std::vector<std::string>{"PrivacyPolicy", "Quest", "SavedQuest"}));
  // The main menu's reset: wipe, then write the four keys that survive it.
  PrefStore::DeleteAll();
  EXPECT_TRUE(PrefStore::Keys().empty());
  // Written straight after the wipe. If the wipe reached the file later than these, they would be
  // gone after Reopen.
  for (const char* k : {"car1", "car2", "car3", "TotalScore"}) PrefStore::SetInt(k, 0);
  Reopen();
  EXPECT_EQ(PrefStore::Keys(), (std::vector<std::string>{"TotalScore", "car1", "car2", "car3"}));
  EXPECT_FALSE(PrefStore::HasKey("PrivacyPolicy"));
}

TEST_F(PrefStoreTest, KeysAndTextsAreStoredVerbatim) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  // These keys hold quotes, SQL, wildcards, a line break and a zero byte, and must come back byte
  // for byte. The length 10 keeps the zero byte in "nul\0inside"; cut off there, the key would
  // collide with "nul".
  const std::vector<std::string> keys = {
      "it's",
      "say \"hi\"",
      "a; b",
      "x'); DROP TABLE prefs; --",
      "' OR '1'='1",
      "DELETE FROM prefs",
      "%_*?[]",
      "line\nbreak",
      std::string("nul\0inside", 10),
      "nul",
      "",
  };
  std::map<std::string, std::string> expected;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The value contains its key, so two keys mixed up would show as a wrong value.
    std::string value = keys[i] + "'; UPDATE prefs SET value = 0; --";
    PrefStore::SetString(keys[i], value);
    expected[keys[i]] = value;
  }
  Reopen();
  // std::map orders std::string keys by byte, the same order Keys answers.
  std::vector<std::string> sorted;
  for (auto& [k, v] : expected) sorted.push_back(k);
  EXPECT_EQ(PrefStore::Keys(), sorted);
  for (auto& [k, v] : expected) EXPECT_EQ(PrefStore::GetString(k), v) << "key " << k;
  PrefStore::DeleteKey("x'); DROP TABLE prefs; --");
  Reopen();
  // One key fewer: the wildcards and SQL in the remaining keys did not widen the deletion.
  EXPECT_EQ(PrefStore::Keys().size(), keys.size() - 1);
}

// One writer killed after `killAfter` reported writes; true when every reported write is there after.
::testing::AssertionResult WritesSurviveAKill(const fs::path& file, int round, int killAfter, long& checked) {
  int fds[2];
  if (pipe(fds) != 0) return ::testing::AssertionFailure() << "no pipe";
  pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "no fork";
  if (pid == 0) {
    close(fds[0]);
    // Opened in the child, because an SQLite connection must not be carried across a fork.
    if (!PrefStore::Open(file.string())) _exit(3);
    for (int i = 0; i < 1000000; ++i) {
      PrefStore::SetInt(Str("k", i), round * 1000000 + i);
      PrefStore::SetString(Str("t", i), Str("text ", round, " ", i));
      // Reported after both calls have returned, so a number in the pipe is a promise that its
      // integer and its text are stored.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
  }
  // With the parent's write end closed, the child's death ends the reading loop.
  close(fds[1]);
  std::vector<int> reported;
  int i = 0;
  while (read(fds[0], &i, sizeof i) == sizeof i) {
    reported.push_back(i);
    // The equality sends the signal once. The loop goes on afterwards, because reports already in
    // the pipe count as promised writes too.
    if (int(reported.size()) == killAfter) kill(pid, SIGKILL);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Only a writer that died by a signal tests anything; an ordinary exit means that it failed or
  // finished early.
  if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "the writer ended before it was killed, status " << status;
  if (!PrefStore::Open(file.string())) return ::testing::AssertionFailure() << "the store did not open after the kill";
  bool damaged = logsink::Contains("damaged");
  for (int r : reported) {
    // The round is part of the value: write 17 of round 2 is 2000017. The keys repeat from round
    // to round, so a leftover 1000017 would show that the newer write was lost.
    if (PrefStore::GetInt(Str("k", r), -1) != round * 1000000 + r ||
        PrefStore::GetString(Str("t", r)) != Str("text ", round, " ", r))
      return ::testing::AssertionFailure() << "round " << round << ": write " << r << " of " << reported.size() << " is lost";
  }
  PrefStore::Close();
  checked += long(reported.size());
  if (damaged) return ::testing::AssertionFailure() << "round " << round << ": the store was damaged";
  return ::testing::AssertionSuccess();
}

TEST_F(PrefStoreTest, EveryWriteThatReturnedSurvivesSigkill) {
  // The parent may hold no open store while the rounds below fork.
  PrefStore::Close();
  // Kill moments spread by a fixed seed; a longer run: VZ_KILL_ROUNDS=1000.
  const char* env = std::getenv("VZ_KILL_ROUNDS");
  // atoi answers 0 for text that is no number, and max turns that into one round.
  const int rounds = env ? std::max(1, std::atoi(env)) : 30;
  std::mt19937 rng(7);
  long checked = 0;
  for (int round = 0; round < rounds; ++round) {
    // The remainder is 0 to 399, so the kill comes after 1 to 400 reported writes.
    int killAfter = 1 + int(rng() % 400);
    ASSERT_TRUE(WritesSurviveAKill(file, round, killAfter, checked)) << "killed after " << killAfter << " writes";
  }
  std::printf("%d kills: all %ld reported writes (an integer and a text each) survived, the store undamaged\n", rounds, checked);
}

// How each kind of damage is made from a healthy store file holding many values.
struct Damage {
  // Becomes part of the test's name, so it must be unique and made of characters googletest
  // accepts there.
  const char* name;
  // Gets the path of a closed store and changes or replaces that file in place.
  std::function<void(const fs::path&)> make;
};

// googletest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string PrintDamage(const testing::TestParamInfo<Damage>& info) { return info.param.name; }

// Takes the folder, the clean-up and the helpers from PrefStoreTest and adds the kind of damage as
// the parameter.
class DamagedFileTest : public PrefStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreIsUsed) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  // The letter follows from the key's number, so a recovered value can be checked from its key
  // alone: key27 holds 200 times 'b', as 27 % 26 is 1.
  for (int i = 0; i < 300; ++i) PrefStore::SetString(Str("key", i), std::string(200, char('a' + i % 26)));
  PrefStore::Close();
  // The damage is done to the main file alone, so the values must have left the journal by now.
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  GetParam().make(file);
  // Read after the damage, to compare with the copy that Open sets aside.
  const std::string damagedBytes = ReadBytes(file);
  logsink::ClearCapture();

  ASSERT_TRUE(PrefStore::Open(file.string()));
  EXPECT_TRUE(PrefStore::IsPersistent());
  // Whatever could still be read comes back, and only as it was written.
  for (const std::string& k : PrefStore::Keys()) {
    // Skips the three letters of "key" to reach the number. Where nothing could be recovered, the
    // loop has no keys to check.
    int i = std::atoi(k.c_str() + 3);
    EXPECT_EQ(PrefStore::GetString(k), std::string(200, char('a' + i % 26))) << k;
  }
  EXPECT_TRUE(logsink::Contains("Saved progress: recovered"));
  EXPECT_EQ(CountLogLines("is damaged"), 1);
  for (const auto& r : logsink::Captured()) EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
  std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(IsDatedName(copies[0].filename().string())) << copies[0];
  EXPECT_TRUE(logsink::Contains(copies[0].string()));
  EXPECT_EQ(ReadBytes(copies[0]), damagedBytes) << "the damaged file must be kept as it was";

  PrefStore::SetInt("Quest", 2);
  // The replacement must be a healthy store: opening it again keeps the new value and sets no
  // second copy aside.
  Reopen();
  EXPECT_EQ(PrefStore::GetInt("Quest"), 2);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

// The first three kinds spoil the bytes. The last two are sound SQLite databases whose tables are
// not the store's.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileTest,
    testing::Values(Damage{"NotADatabase", [](const fs::path& f) { WriteBytes(f, "Quest=3\nthis is not a database\n"); }},
                    Damage{"CorruptedHeader",
                           [](const fs::path& f) {
                             std::string b = ReadBytes(f);
                             // An SQLite file starts with a fixed 16-byte signature. The
                             // replacement is also 16 characters, so the rest of the file keeps
                             // its place.
                             b.replace(0, 16, "garbage-garbage!");
                             WriteBytes(f, b);
                           }},
                    Damage{"FailsTheIntegrityCheck",
                           [](const fs::path& f) {
                             std::string b = ReadBytes(f);
                             // Ensures that the overwritten range, which starts at byte 16384,
                             // lies inside the file with pages to spare behind it.
                             ASSERT_GT(b.size(), 6u * 4096);
                             b.replace(4 * 4096, 64, std::string(64, '\xff'));  // a table page's header
                             WriteBytes(f, b);
                           }},
                    Damage{"ForeignTables",
                           [](const fs::path& f) {
                             fs::remove(f);
                             RawSql(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
                           }},
                    Damage{"WrongColumns",
                           [](const fs::path& f) {
                             fs::remove(f);
                             // The table name fits, but the columns do not, so the name and the
                             // version number are not enough to accept a file.
                             RawSql(f, "CREATE TABLE prefs(name TEXT, data BLOB); PRAGMA user_version = 1;");
                           }}),
    PrintDamage);

TEST_F(PrefStoreTest, ADamagedPageLosesOnlyTheValuesOnIt) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  // Starting at 1000 gives the 300 keys equal length, key1000 to key1299, so the values spread
  // evenly over the pages.
  for (int i = 0; i < 300; ++i) PrefStore::SetString(Str("key", 1000 + i), std::string(200, 'v'));
  PrefStore::Close();
  std::string b = ReadBytes(file);
  ASSERT_GT(b.size(), 12u * 4096);
  // The page at offset 24576 ends before 28672, and the flips run from 24586 to 26536, so they
  // stay on it. XOR with a non-zero value changes each byte it touches.
  for (int i = 0; i < 40; ++i) b[6 * 4096 + 10 + i * 50] ^= 0x5a;  // 40 flipped bytes on one page
  WriteBytes(file, b);
  ASSERT_TRUE(PrefStore::Open(file.string()));
  EXPECT_TRUE(logsink::Contains("is damaged"));
  EXPECT_GT(PrefStore::Keys().size(), 250u) << "a page holds about 18 of these values";
  // Fewer than 300 shows that the damage did hit stored values and that the recovery was really
  // needed.
  EXPECT_LT(PrefStore::Keys().size(), 300u);
  Reopen();
  EXPECT_GT(PrefStore::Keys().size(), 250u) << "what was recovered is in the new file";
}

TEST_F(PrefStoreTest, ALockedFileKeepsWritesInMemoryUntilItIsFree) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  PrefStore::SetInt("Quest", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // A second connection holds the file's exclusive lock, so the writes below cannot reach it and
  // stay pending.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 2; i <= 5; ++i) PrefStore::SetInt("Quest", i);
  EXPECT_EQ(PrefStore::GetInt("Quest"), 5);
  EXPECT_TRUE(PrefStore::HasPendingWrites());
  // Four writes met the lock, but it is reported once.
  EXPECT_EQ(CountLogLines("is locked by another program"), 1);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The retry is throttled; written once the file is free, without another change.
  for (int tries = 0; tries < 400 && !PrefStore::RetryPending(); ++tries) usleep(5000);
  EXPECT_FALSE(PrefStore::HasPendingWrites());
  EXPECT_TRUE(logsink::Contains("is written again"));
  Reopen();
  EXPECT_EQ(PrefStore::GetInt("Quest"), 5);
}

// Another process that takes the file's write lock when told and lets go when told. Forked before the
// store is opened: SQLite connections must not cross a fork.
class OtherProgram {
 public:
  // The child waits for one-byte commands: 'l' opens the file and takes the lock, anything else
  // commits and closes. It replies 'y' or 'n' to each. If a pipe cannot be made, pid_ stays -1 and
  // Lock and LetGo answer false.
  explicit OtherProgram(const fs::path& file) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      sqlite3* db = nullptr;
      // read answers 0 once the parent has closed its end, which ends the loop and the child.
      for (char c = 0; read(down[0], &c, 1) == 1;) {
        if (c == 'l') {
          c = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK
                  ? 'y'
                  : 'n';
        } else {
          sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
          sqlite3_close(db);
          db = nullptr;
          c = 'y';
        }
        // Sent after the work is done, so a true from Lock means that the lock is already held.
        if (write(up[1], &c, 1) != 1) _exit(1);
      }
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    to_ = down[1];
    from_ = up[0];
  }
  ~OtherProgram() {
    // Must come before waitpid: the child ends when this pipe closes, and waiting first would
    // never return.
    close(to_);
    close(from_);
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
  }
  bool Lock() { return Tell('l'); }
  // Answers once the lock is gone.
  bool LetGo() { return Tell('u'); }

 private:
  // Sends the command, then blocks until the reply overwrites c. A failed step in the chain
  // answers false without trying the rest.
  bool Tell(char c) { return pid_ > 0 && write(to_, &c, 1) == 1 && read(from_, &c, 1) == 1 && c == 'y'; }
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

TEST_F(PrefStoreTest, WritesBlockedByAnotherProgramAreKeptAndLandWhenItLetsGo) {
  fs::create_directories(file.parent_path());
  OtherProgram other(file);
  ASSERT_TRUE(PrefStore::Open(file.string()));
  PrefStore::SetInt("Quest", 1);
  PrefStore::SetString("Firstdate", "12/24/2026 07:05:01");

  // Locked during play: every change answers from memory at once and waits for the retry.
  ASSERT_TRUE(other.Lock());
  // The last text for each car is the one that must survive: i = 48 goes to car0, 49 to car1 and
  // 47 to car2.
  for (int i = 0; i < 50; ++i) {
    PrefStore::SetInt("TotalScore", i);
    PrefStore::SetString(Str("car", i % 3), Str("unlocked ", i));
    // Retrying while the lock is held must neither lose a change nor log the lock again.
    PrefStore::RetryPending();
  }
  // A deletion waits like a write: memory forgets the key at once, the file when the lock is gone.
  PrefStore::DeleteKey("Firstdate");
  EXPECT_TRUE(PrefStore::HasPendingWrites());
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 49);
  EXPECT_FALSE(PrefStore::HasKey("Firstdate"));
  EXPECT_EQ(CountLogLines("is locked by another program"), 1);
  ASSERT_TRUE(other.LetGo());
  for (int tries = 0; tries < 400 && !PrefStore::RetryPending(); ++tries) usleep(5000);
  EXPECT_FALSE(PrefStore::HasPendingWrites());

  // Locked at exit: the changes still pending are written by Close once the lock goes.
  ASSERT_TRUE(other.Lock());
  PrefStore::SetInt("Quest", 2);
  PrefStore::SetString("car0", "sold");
  EXPECT_TRUE(PrefStore::HasPendingWrites());
  ASSERT_TRUE(other.LetGo());
  // No RetryPending has run since the lock went, so Close itself has to write the two changes.
  PrefStore::Close();
  EXPECT_FALSE(logsink::Contains("are lost"));

  ASSERT_TRUE(PrefStore::Open(file.string()));
  EXPECT_EQ(PrefStore::GetInt("Quest"), 2);
  EXPECT_EQ(PrefStore::GetInt("TotalScore"), 49);
  EXPECT_EQ(PrefStore::GetString("car0"), "sold");
  EXPECT_EQ(PrefStore::GetString("car1"), "unlocked 49");
  EXPECT_EQ(PrefStore::GetString("car2"), "unlocked 47");
  EXPECT_FALSE(PrefStore::HasKey("Firstdate"));
}

TEST_F(PrefStoreTest, TheJournalStaysSmallAfterManyWrites) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  for (int i = 0; i < 3000; ++i) PrefStore::SetString(Str("k", i % 50), std::string(500, char('a' + i % 26)));
  std::error_code ec;
  // The writes carry about 1.5 MB of text, so a journal that was never folded back into the store
  // would be far beyond this limit.
  EXPECT_LE(fs::file_size(file.string() + "-wal", ec), 400u * 1024) << "bounded by the checkpoints";
  PrefStore::Close();
  EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "folded back at close";
}

TEST_F(PrefStoreTest, AStoreFromANewerGameIsLeftUntouched) {
  fs::create_directories(file.parent_path());
  // The version number 2 is what marks the file as newer. Its foreign table must not make it count
  // as damaged.
  RawSql(file, "CREATE TABLE prefs2(k, v); PRAGMA user_version = 2;");
  const std::string bytes = ReadBytes(file);
  EXPECT_FALSE(PrefStore::Open(file.string()));
  EXPECT_FALSE(PrefStore::IsPersistent());
  EXPECT_TRUE(logsink::Contains("newer version"));
  // The store has fallen back to memory, so this value must not reach the file compared below.
  PrefStore::SetInt("Quest", 1);
  PrefStore::Close();
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PrefStoreTest, AFolderThatCannotBeCreatedFallsBackToMemory) {
  // A plain file takes the folder's name. Creating the folder then fails for root too, which a
  // permission change could not ensure.
  WriteBytes(dir / "data", "a file where the folder should be");
  EXPECT_FALSE(PrefStore::Open(file.string()));
  EXPECT_FALSE(PrefStore::IsPersistent());
  EXPECT_EQ(CountLogLines("Saved progress"), 1);
  EXPECT_TRUE(logsink::Contains("cannot create the folder"));
  PrefStore::SetInt("Quest", 6);
  EXPECT_EQ(PrefStore::GetInt("Quest"), 6);
  EXPECT_EQ(ReadBytes(dir / "data"), "a file where the folder should be");
}

// Checks the read-only fallback, in this process or in an unprivileged child; "" when it holds.
std::string CheckReadOnlyFolder(const fs::path& file) {
  // Failures are gathered as text and not as EXPECTs, because a googletest failure recorded in a
  // forked child would not reach the parent.
  logsink::SetStderr(false);
  logsink::ClearCapture();
  std::string errors;
  auto expect = [&](bool ok, const char* what) {
    if (!ok) errors += std::string(what) + "; ";
  };
  bool opened = PrefStore::Open(file.string());
  expect(!opened, "Open succeeded in a read-only folder");
  expect(!PrefStore::IsPersistent(), "store claims to be persistent");
  expect(CountLogLines("Saved progress") == 1, "expected exactly one log line");
  expect(logsink::Contains("cannot be written") && logsink::Contains("memory only"), "log line does not say why");
  // Open answered false, but the values in the readable file are loaded all the same.
  expect(PrefStore::GetInt("Quest") == 3, "the stored progress was not read");
  PrefStore::SetInt("Quest", 4);
  PrefStore::SetString("Scene", "MainScene");
  expect(PrefStore::GetInt("Quest") == 4 && PrefStore::GetString("Scene") == "MainScene", "values are not kept in memory");
  PrefStore::Close();
  logsink::ClearCapture();
  // A file that does not exist yet takes another path: there is nothing to read, and it cannot be
  // created.
  expect(!PrefStore::Open((file.parent_path() / "new.db").string()), "Open created a file in a read-only folder");
  expect(CountLogLines("cannot be written") == 1, "no clear log line for a new file");
  PrefStore::Close();
  return errors;
}

TEST_F(PrefStoreTest, AReadOnlyFolderFallsBackToMemory) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  PrefStore::SetInt("Quest", 3);
  PrefStore::Close();
  const fs::path folder = file.parent_path();
  const std::string bytes = ReadBytes(file);

  // Read and execute let the folder be listed and entered, but no file can be created in it, a
  // journal included.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(file, fs::perms::owner_read);
  // Root passes this check whatever the mode bits say, which is how the two cases are told apart.
  const bool chmodStopsWrites = access(folder.c_str(), W_OK) != 0;
  std::optional<std::string> result;
  if (chmodStopsWrites) {
    result = CheckReadOnlyFolder(file);
  } else {
    // Running as root, permissions do not stop writes: try as an unprivileged user instead.
    fs::permissions(folder, fs::perms(0755));
    // mkdtemp makes its folder for the owner alone, so each folder from the store's up to dir is
    // opened to others. The loop stops before the system's temp folder.
    for (fs::path p = folder; p != dir.parent_path(); p = p.parent_path()) fs::permissions(p, fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    result = RunInChild(
        [&]() -> std::string {
          // The folders above dir may still be closed to that user; this is then a reason to skip,
          // not a failure.
          if (access(file.c_str(), R_OK) != 0) return "skip: the unprivileged user cannot reach the temp folder";
          return CheckReadOnlyFolder(file);
        },
        /*dropToNobody=*/true);
    if (!result) GTEST_SKIP() << "running as root and cannot drop privileges: the folder stays writable";
    if (result->rfind("skip:", 0) == 0) GTEST_SKIP() << *result;
  }
  EXPECT_EQ(*result, "");
  // Write permission returns before TearDown has to delete the folder.
  fs::permissions(folder, fs::perms::owner_all);
  fs::permissions(file, fs::perms(0644));
  EXPECT_EQ(ReadBytes(file), bytes) << "the read-only file was changed";
  EXPECT_FALSE(fs::exists(folder / "new.db"));
}

TEST_F(PrefStoreTest, AFailedWriteIsLoggedOnceKeptInMemoryAndWrittenLater) {
  ASSERT_TRUE(PrefStore::Open(file.string()));
  PrefStore::SetInt("before", 1);
  // Closed before the fork in RunInChild; the child opens a store of its own.
  PrefStore::Close();
  const std::string big(1 << 20, 'b');

  // A file-size limit makes the child's writes fail as a full disk would.
  std::optional<std::string> result = RunInChild([&]() -> std::string {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    if (!PrefStore::Open(file.string())) return "cannot open";
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // an ordinary write error for the store to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the child may raise it again. A value of 1 MiB cannot fit
    // under 256 KiB.
    small.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    PrefStore::SetString("big", big);
    PrefStore::SetString("big2", big);
    PrefStore::DeleteKey("before");
    std::string errors;
    // Three changes fail, two texts and a deletion, and together they log one line.
    if (CountLogLines("cannot write") != 1) errors += Str(CountLogLines("cannot write"), " failure lines; ");
    if (PrefStore::GetString("big") != big || PrefStore::GetString("big2") != big || PrefStore::HasKey("before"))
      errors += "values not kept in memory; ";
    setrlimit(RLIMIT_FSIZE, &old);
    // The first change after the limit is lifted also brings out the ones still pending.
    PrefStore::SetInt("after", 1);
    if (!logsink::Contains("written again")) errors += "no recovery line; ";
    PrefStore::Close();
    return errors;
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "");
  // Back in the parent, which never saw the child's memory: what it reads comes from the file.
  ASSERT_TRUE(PrefStore::Open(file.string()));
  EXPECT_EQ(PrefStore::GetString("big"), big);
  EXPECT_EQ(PrefStore::GetString("big2"), big);
  EXPECT_EQ(PrefStore::GetInt("after"), 1);
  EXPECT_FALSE(PrefStore::HasKey("before"));
}

TEST_F(PrefStoreTest, InMemoryStoreWorksWithoutAFile) {
  PrefStore::OpenInMemory();
  EXPECT_FALSE(PrefStore::IsPersistent());
  EXPECT_EQ(PrefStore::Path(), "");
  PrefStore::SetInt("Quest", 2);
  PrefStore::SetString("Scene", "CutScene");
  // Refused, as in a store with a file: Quest already holds an integer.
  PrefStore::SetString("Quest", "x");
  EXPECT_EQ(PrefStore::GetInt("Quest"), 2);
  EXPECT_EQ(PrefStore::Keys(), (std::vector<std::string>{"Quest", "Scene"}));
  PrefStore::DeleteAll();
  EXPECT_TRUE(PrefStore::Keys().empty());
}

TEST_F(PrefStoreTest, DefaultPathFollowsTheDataFolder) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before setenv can invalidate the getenv pointers, which afterwards only tell whether
  // the variables were set.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/data/user", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(PrefStore::DefaultPath(), "/data/user/vadazu/prefs.db");
  // A relative path is passed over as if the variable were unset, so the answer is built from
  // HOME.
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(PrefStore::DefaultPath(), "/home/player/.local/share/vadazu/prefs.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PrefStore::DefaultPath(), "/home/player/.local/share/vadazu/prefs.db");
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
}  // namespace vz
