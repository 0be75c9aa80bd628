// Tests of the analytics store (order, parameters, restarts, torn lines) and the uploader against loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/clients/Analytics.h"
#include "engine/clients/Http.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/engine/clients/LoopbackServer.h"

namespace vz::analytics {
namespace {
namespace fs = std::filesystem;

// Drives the process-wide analytics client with events and checks what comes back from memory,
// from a line-per-event store file in a temporary folder and from a loopback HTTP server. Events
// can be recorded and stored before initialization; the uploader tests then call Init and wait for
// its worker to send them. Set-up and tear-down both reset the client, since its state outlives a
// test. Restart resets it in the middle of a test but keeps the file, so what is seen afterwards
// must have come from disk.
class AnalyticsTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::string store;

  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    platform::ResetForTests();
    Client::Reset();
    // The process id and the test name keep test processes running side by side out of each
    // other's folder.
    dir = fs::temp_directory_path() /
          ("vz-analytics-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    store = (dir / "analytics.jsonl").string();
    Client::SetStorePath(store);
  }
  void TearDown() override {
    // The client lets go of the store before its folder is deleted.
    Client::Reset();
    fs::remove_all(dir);
  }
  // An app restart: everything in memory is gone, the file stays.
  void Restart() {
    Client::Reset();
    Client::SetStorePath(store);
  }
  // An ASSERT in a helper returns from the helper only: if initialization fails, the test is
  // marked failed but its body still goes on.
  void Init() {
    auto t = Client::Initialize();
    Client::Pump();
    ASSERT_TRUE(t->done && t->ok);
  }
  // Waits (bounded) for a condition the worker thread brings about.
  template <class F>
  bool WaitFor(F f, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (f()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return f();
  }
};

TEST_F(AnalyticsTest, EventsKeepTheirOrderAndParametersAcrossARestart) {
  Client::RecordEvent("Button_Pressed", {{"buttonName", std::string("Play_Button")}});
  Client::RecordEvent("Story_Mode_Level", {{"Start", int64_t(1)}});
  Client::RecordEvent("Level Play0");
  // The newline inside the value would break a store of one event per line unless it is escaped.
  // 0.25 has an exact binary form, so it can be compared for equality after the round trip.
  Client::RecordEvent("Mixed", {{"ratio", 0.25}, {"ok", true}, {"quote", std::string("a \"b\"\n;c")}});
  ASSERT_EQ(Client::RecordedThisRun().size(), 4u);

  Restart();
  EXPECT_TRUE(Client::RecordedThisRun().empty());
  std::vector<Event> stored = Client::ReadStored();
  ASSERT_EQ(stored.size(), 4u);
  std::vector<std::string> names;
  for (const Event& e : stored) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Button_Pressed", "Story_Mode_Level", "Level Play0", "Mixed"}));
  // std::get throws if the variant holds another type, so these lines also check that the type
  // survived the file: Start must come back as an integer, not as a double or a bool.
  EXPECT_EQ(std::get<std::string>(stored[0].params.at("buttonName")), "Play_Button");
  EXPECT_EQ(std::get<int64_t>(stored[1].params.at("Start")), 1);
  EXPECT_TRUE(stored[2].params.empty());
  EXPECT_EQ(std::get<double>(stored[3].params.at("ratio")), 0.25);
  EXPECT_EQ(std::get<bool>(stored[3].params.at("ok")), true);
  EXPECT_EQ(std::get<std::string>(stored[3].params.at("quote")), "a \"b\"\n;c");
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].seq, i + 1);
  EXPECT_EQ(stored[0].time.size(), 19u) << stored[0].time;

  // The next run goes on numbering and adds to the same file.
  Client::RecordEvent("Level Success");
  stored = Client::ReadStored();
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[4].seq, 5u);
  // The sequence number runs on across runs, so it is the session that tells the two runs apart.
  EXPECT_NE(stored[4].session, stored[0].session);
}

TEST_F(AnalyticsTest, ATornLastLineIsSkippedAndNeverSwallowsTheNextEvent) {
  Client::RecordEvent("First");
  Restart();
  {
    // The fragment is added after Restart has set the store path, so the client has to notice the
    // torn tail later than that call. It ends without a newline: an event simply appended would
    // join it on one line, and both would be unreadable.
    std::ofstream out(store, std::ios::app | std::ios::binary);
    out << "{\"seq\":2,\"name\":\"Cut";  // a crash in the middle of a write
  }
  Client::RecordEvent("Second", {{"n", int64_t(2)}});
  std::vector<Event> stored = Client::ReadStored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "First");
  EXPECT_EQ(stored[1].name, "Second");
  EXPECT_TRUE(logsink::Contains("cut short"));
  EXPECT_TRUE(logsink::Contains("skipped 1 unreadable line"));
}

TEST_F(AnalyticsTest, AStoreThatCannotBeWrittenKeepsEventsInMemory) {
  std::string blocker = (dir / "file").string();
  fs::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the file exists before the
  // store path goes through it.
  std::ofstream(blocker) << "x";
  Client::SetStorePath(blocker + "/analytics.jsonl");  // a folder inside a file
  Client::RecordEvent("Kept");
  EXPECT_EQ(Client::RecordedThisRun().size(), 1u);
  EXPECT_TRUE(logsink::Contains("kept in memory"));
  // With no file behind them, events dropped from memory at its cap are lost, and counted.
  platform::Settings::Set("analytics.memoryEvents", "100");
  for (int i = 0; i < 500; ++i) Client::RecordEvent("E");
  EXPECT_LE(Client::RecordedThisRun().size(), 100u);
  // 501 is "Kept" plus the 500 events of the loop. The size is read back rather than taken as 100,
  // because trimming may go below the cap: with 80 left in memory, 421 must be counted as dropped.
  EXPECT_EQ(Client::DroppedEvents(), 501u - Client::RecordedThisRun().size());
}

TEST(AnalyticsLineTest, RejectsLinesThatAreNotEvents) {
  // Besides text that is not a JSON object, a line is refused if it lacks the sequence number or
  // the name, or if a parameter holds a list, which is not a parameter type.
  for (const char* bad :
       {"", "not json", "[1,2]", "{\"name\":\"x\"}", "{\"seq\":1}", "{\"seq\":1,\"name\":\"x\",\"params\":{\"a\":[1]}}"})
    EXPECT_FALSE(FromJsonLine(bad)) << bad;
  Event e;
  e.seq = 7;
  e.name = "Named";
  e.params["v"] = int64_t(-3);
  std::string line = ToJsonLine(e);
  // A raw newline here would split one event into two store lines.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  auto back = FromJsonLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seq, 7u);
  EXPECT_EQ(std::get<int64_t>(back->params.at("v")), -3);
}

// A missing port becomes 80 for http and 443 for https, a missing path becomes "/", and an IPv6
// host loses its brackets. Port 99999 is refused because ports end at 65535, and "80a" because the
// whole port text must be a number.
TEST(HttpUrlTest, ParsesWhatTheUploaderAccepts) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"http://127.0.0.1:8080/events", true, "127.0.0.1", 8080, "/events"},
      {"http://localhost", true, "localhost", 80, "/"},
      {"https://collector.invalid/v1", true, "collector.invalid", 443, "/v1"},
      {"http://[::1]:9000/x", true, "::1", 9000, "/x"},
      {"ftp://host/x", false, "", 0, ""},
      {"http://:80/x", false, "", 0, ""},
      {"http://host:99999/", false, "", 0, ""},
      {"http://host:80a/", false, "", 0, ""},
      {"http://user@host/", false, "", 0, ""},
      {"http://host/a b", false, "", 0, ""},
      {"127.0.0.1:80", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::string err;
    auto u = net::ParseHttpUrl(c.url, &err);
    ASSERT_EQ(bool(u), c.ok) << c.url << ": " << err;
    // A refused URL has no parts to compare; the host, port and path in its row are fillers.
    if (!u) continue;
    EXPECT_EQ(u->host, c.host);
    EXPECT_EQ(u->port, c.port);
    EXPECT_EQ(u->path, c.path);
  }
}

TEST_F(AnalyticsTest, MemoryAndTheStoreFileStayWithinTheirCapsDroppingTheOldest) {
  platform::Settings::Set("analytics.memoryEvents", "100");
  platform::Settings::Set("analytics.maxFileKiB", "16");
  Init();
  const std::string padding(100, 'x');
  // The padding alone makes 200,000 bytes against a cap of 16,384, so the store has to be
  // compacted on the way. Fewer than 164 such events fit, which leaves the great majority dropped.
  for (int i = 0; i < 2000; ++i) Client::RecordEvent("E", {{"pad", padding}});
  EXPECT_LE(Client::RecordedThisRun().size(), 100u);
  EXPECT_EQ(Client::RecordedThisRun().back().seq, 2000u) << "the newest stay";
  EXPECT_LE(fs::file_size(store), 16u * 1024);
  auto stored = Client::ReadStored();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back().seq, 2000u);
  EXPECT_GT(stored.front().seq, 1u) << "the oldest went first";
  // Lost means gone from both: one dropped from memory that the file still holds does not count.
  EXPECT_EQ(Client::DroppedEvents(), 2000u - stored.size());
  EXPECT_TRUE(logsink::Contains("reached its size limit"));

  // The sequence goes on across a restart from the compacted store.
  Restart();
  Init();
  Client::RecordEvent("After");
  // 2001 follows the last number that survived compaction; counting the remaining lines instead
  // would give a much lower one.
  EXPECT_EQ(Client::ReadStored().back().seq, 2001u);
}

// Adds an endpoint on a loopback port where nothing listens until a test starts a server there, so
// a test can begin with the endpoint down and bring it up later. Flush and retry times are cut
// short so that several attempts fit into WaitFor's five seconds.
class UploaderTest : public AnalyticsTest {
 protected:
  int port = 0;
  void SetUp() override {
    // The base set-up resets the platform, so the settings are made after it.
    AnalyticsTest::SetUp();
    port = testing::FreeLoopbackPort();
    platform::Settings::Set("analytics.endpoint", Str("http://127.0.0.1:", port, "/events"));
    platform::Settings::Set("analytics.flushSeconds", "0");
    platform::Settings::Set("analytics.retrySeconds", "0.05");
    platform::Settings::Set("analytics.retryMaxSeconds", "0.2");
    platform::Settings::Set("analytics.timeoutSeconds", "1");
    platform::Settings::Set("analytics.batchSize", "3");
  }
  void TearDown() override {
    AnalyticsTest::TearDown();
    // The library name is process-wide and one test changes it. Putting it back here also covers
    // that test ending early on a failed ASSERT.
    net::UseHttpLibrary("libcurl.so.4");
  }
  // Joins the sequence numbers of all bodies in order of arrival: bodies with events 1, 2, 3 and
  // 4, 5 give {1, 2, 3, 4, 5}. Nothing is sorted or merged, so an event accepted twice or out of
  // order shows up in the comparison. A body without "events" makes at() throw, which fails the
  // test.
  static std::vector<uint64_t> Seqs(const std::vector<std::string>& bodies) {
    std::vector<uint64_t> out;
    for (const std::string& b : bodies) {
      auto j = nlohmann::json::parse(b);
      for (auto& e : j.at("events")) out.push_back(e.at("seq").get<uint64_t>());
    }
    return out;
  }
};

TEST_F(UploaderTest, NothingIsDroppedWhileTheEndpointIsDown) {
  Init();
  for (int i = 0; i < 5; ++i) Client::RecordEvent("E", {{"i", int64_t(i)}});
  // Waiting for a logged failure makes sure an upload was really tried before the pending count is
  // read.
  ASSERT_TRUE(WaitFor([] { return logsink::Contains("Analytics upload failed"); }));
  EXPECT_EQ(Client::PendingUploads(), 5);

  testing::LoopbackServer server(port);
  ASSERT_TRUE(server.ok());
  ASSERT_TRUE(WaitFor([] { return Client::PendingUploads() == 0; })) << Client::PendingUploads();
  EXPECT_EQ(Seqs(server.bodies()), (std::vector<uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_LE(server.bodies().size(), 2u) << "sent in batches of three";
  ASSERT_FALSE(server.heads().empty());
  EXPECT_NE(server.heads()[0].find("POST /events HTTP/1.1"), std::string::npos);
  EXPECT_TRUE(logsink::Contains("answers again"));

  // After a restart only what is new goes out.
  Restart();
  Init();
  Client::RecordEvent("After");
  ASSERT_TRUE(WaitFor([] { return Client::PendingUploads() == 0; }));
  // The server still holds the bodies from before the restart, so resending an old event would
  // make this list longer.
  EXPECT_EQ(Seqs(server.bodies()), (std::vector<uint64_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(UploaderTest, ARefusedBatchIsSentAgain) {
  testing::LoopbackServer server(port, {500, 503});
  ASSERT_TRUE(server.ok());
  Init();
  Client::RecordEvent("A");
  Client::RecordEvent("B");
  ASSERT_TRUE(WaitFor([] { return Client::PendingUploads() == 0; }));
  // Two refusals and at least one success make three. There may be more, as "A" can go out alone
  // before "B" is recorded.
  EXPECT_GE(server.requests(), 3);
  EXPECT_EQ(Seqs(server.bodies()), (std::vector<uint64_t>{1, 2}));
}

TEST_F(UploaderTest, EventsLeftFromAnEarlierRunAreSentAtStart) {
  Client::RecordEvent("Offline1");
  Client::RecordEvent("Offline2");
  // Clears memory, so the two events can reach the server only by way of the file.
  Restart();
  testing::LoopbackServer server(port);
  ASSERT_TRUE(server.ok());
  Init();
  EXPECT_EQ(Client::PendingUploads(), 2);
  ASSERT_TRUE(WaitFor([] { return Client::PendingUploads() == 0; }));
  EXPECT_EQ(Seqs(server.bodies()), (std::vector<uint64_t>{1, 2}));
}

TEST_F(UploaderTest, AnHttpsEndpointThatShowsNoTrustedCertificateGetsNothing) {
  // A peer that does not speak TLS stands for any peer without a certificate this machine trusts.
  testing::LoopbackServer server(port);
  ASSERT_TRUE(server.ok());
  platform::Settings::Set("analytics.endpoint", Str("https://127.0.0.1:", port, "/events"));
  Init();
  Client::RecordEvent("Local");
  // Without a failed attempt first, the empty server below would prove nothing.
  ASSERT_TRUE(WaitFor([] { return logsink::Contains("Analytics upload failed"); }));
  EXPECT_EQ(Client::PendingUploads(), 1) << "the event waits in the store";
  EXPECT_TRUE(server.bodies().empty()) << "nothing was sent in the clear";
  EXPECT_EQ(Client::ReadStored().size(), 1u);
}

TEST_F(UploaderTest, AFullyUploadedStoreIsEmptiedAndTheNextEventsStillGoOut) {
  // With batches of three the 400 events would need 134 requests; with 200 they can go in two.
  platform::Settings::Set("analytics.batchSize", "200");
  testing::LoopbackServer server(port);
  ASSERT_TRUE(server.ok());
  Init();
  const std::string padding(200, 'x');
  for (int i = 0; i < 400; ++i) Client::RecordEvent("E", {{"pad", padding}});
  // Generous bounds: a loaded machine may take seconds; a pass returns at once.
  ASSERT_TRUE(WaitFor([] { return Client::PendingUploads() == 0; }, 60));
  // Emptying the file is waited for separately from the last upload. file_size throws for a
  // missing file, so the store has to be truncated, not deleted.
  ASSERT_TRUE(WaitFor([&] { return fs::file_size(store) == 0; }, 60)) << fs::file_size(store);
  Client::RecordEvent("Later");
  ASSERT_TRUE(WaitFor([&] { return Seqs(server.bodies()).size() == 401u; }, 60));
  EXPECT_EQ(Seqs(server.bodies()).back(), 401u);
  EXPECT_EQ(Client::DroppedEvents(), 0u);

  // The emptied store keeps its numbering across a restart: a receiver must not see 1 again.
  ASSERT_TRUE(WaitFor([&] { return fs::file_size(store) == 0; }, 60));
  Restart();
  Init();
  Client::RecordEvent("AfterRestart");
  ASSERT_TRUE(WaitFor([&] { return Seqs(server.bodies()).size() == 402u; }, 60));
  EXPECT_EQ(Seqs(server.bodies()).back(), 402u);
}

// A machine without libcurl: the POSTs fail with the reason in the log and nothing is lost; once the
// library can be opened the waiting events go out.
TEST_F(UploaderTest, WithoutTheHttpLibraryEventsWaitInTheStoreUntilItCanBeOpened) {
  testing::LoopbackServer server(port);
  ASSERT_TRUE(server.ok());
  net::UseHttpLibrary("libvz-no-such-http.so.4");
  Init();
  for (int i = 0; i < 4; ++i) Client::RecordEvent("E", {{"i", int64_t(i)}});
  ASSERT_TRUE(WaitFor([] { return logsink::Contains("Analytics upload failed"); }));
  EXPECT_TRUE(logsink::Contains("the HTTP library libvz-no-such-http.so.4 could not be loaded"));
  // Retried for a while (the backoff is short here): still nothing lost, nothing sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Client::PendingUploads(), 4);
  EXPECT_EQ(Client::ReadStored().size(), 4u);
  // The server was listening all along, so the missing library alone held the events back.
  EXPECT_EQ(server.requests(), 0);

  // There is no restart here: the running uploader has to try opening the library again, so one
  // failed load must not be final.
  net::UseHttpLibrary("libcurl.so.4");
  ASSERT_TRUE(WaitFor([] { return Client::PendingUploads() == 0; })) << Client::PendingUploads();
  EXPECT_EQ(Seqs(server.bodies()), (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST_F(UploaderTest, NoEndpointMeansNoUploader) {
  platform::Settings::Set("analytics.endpoint", "");
  Init();
  Client::RecordEvent("Local");
  // -1 stands for no uploader at all, as opposed to 0, an uploader with nothing waiting.
  EXPECT_EQ(Client::PendingUploads(), -1);
}

}  // namespace
}  // namespace vz::analytics
