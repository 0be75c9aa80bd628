// Tests of the frame-time figures, the report file and the per-scene timing system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/clients/Telemetry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace vz::telemetry {
namespace {
namespace fs = std::filesystem;

// Records frame times per scene, directly or through a system in a World, and checks the computed
// figures and the JSON report. Start opens the report, scene changes and Stop bring it up to date,
// and the file is read back only after Stop. The recorder is process-wide, hence the Reset on both
// sides of each test.
class TelemetryTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    logsink::SetStderr(false);
    platform::ResetForTests();
    Reset();
    dir = fs::temp_directory_path() / ("vz-telemetry-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    Reset();
    fs::remove_all(dir);
  }
  static nlohmann::json Read(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
  }
};

TEST_F(TelemetryTest, FiguresAreNearestRankPercentiles) {
  for (int ms = 100; ms >= 1; --ms) RecordFrame("MainScene", ms);  // order must not matter
  RecordFrame("Loading", 300);                                     // past the buckets: kept exactly
  RecordFrame("Loading", 2);
  auto f = Figures();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].scene, "MainScene");
  EXPECT_EQ(f[0].frames, 100);
  // With 100 values the rank equals the percentile: the 50th is 50 ms, the 95th is 95 ms. The
  // tolerance allows for values kept in buckets.
  EXPECT_NEAR(f[0].medianMs, 50, 0.01);
  EXPECT_NEAR(f[0].p95Ms, 95, 0.01);
  EXPECT_NEAR(f[0].p99Ms, 99, 0.01);
  EXPECT_EQ(f[0].over16ms, 84);  // 17 .. 100
  EXPECT_DOUBLE_EQ(f[0].maxMs, 100);
  EXPECT_NEAR(f[1].p99Ms, 300, 1e-9);
  // Of two values the median is rank 1 (half of 2), so 2 ms, while p99 rounds 1.98 up to rank 2,
  // so 300 ms.
  EXPECT_NEAR(f[1].medianMs, 2, 0.01);
}

TEST_F(TelemetryTest, StartWritesTheFileAndRefusesBadPlaces) {
  // Neither folder exists yet; Start has to create both.
  fs::path file = dir / "sub" / "frames.json";
  ASSERT_EQ(Start(file.string()), StartStatus::Success);
  EXPECT_EQ(Start(file.string()), StartStatus::AlreadyStarted);
  EXPECT_TRUE(fs::exists(file));
  Stop();
  fs::create_directories(dir);
  std::ofstream(dir / "plain") << "x";
  // "plain" is a file, so no folder can be made in its place.
  EXPECT_EQ(Start((dir / "plain" / "frames.json").string()), StartStatus::CannotWrite);
  EXPECT_FALSE(IsStarted());
}

TEST_F(TelemetryTest, TheSystemTimesFramesPerSceneAndReportsOnSceneChanges) {
  World world;
  Install(world);
  // Accepts any scene name and builds nothing; only the scene change matters here.
  world.SetSceneBuilder([](World&, const std::string&) { return true; });
  fs::path file = dir / "frames.json";
  ASSERT_EQ(Start(file.string()), StartStatus::Success);
  int uploads = 0;
  std::string request;
  AddUploadListener([&](const std::string& name) {
    uploads++;
    request = name;
  });
  ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
  world.Run(10);
  // These 4 frames are booked under "MainMenu (loading)", apart from the 10 before them.
  SetCurrentAnnotation({5, kLoading});
  world.Run(4);
  SetCurrentAnnotation({5, kNotLoading});
  ASSERT_TRUE(world.LoadSceneNow("MainScene"));
  EXPECT_GE(uploads, 1);
  EXPECT_EQ(request, "frame-report");
  world.Run(5);
  Stop();
  nlohmann::json j = Read(file);
  // operator[] gives 0 for a scene missing from the report, so the checks below fail with a count
  // instead of throwing.
  std::map<std::string, int64_t> frames;
  for (auto& s : j.at("scenes")) {
    frames[s.at("scene").get<std::string>()] = s.at("frames").get<int64_t>();
    for (const char* k : {"medianMs", "p95Ms", "p99Ms", "framesOver16_7ms"}) EXPECT_TRUE(s.contains(k)) << k;
  }
  EXPECT_EQ(frames["MainMenu"] + frames["MainMenu (loading)"], 14);
  EXPECT_EQ(frames["MainMenu (loading)"], 4);
  // One less than the 5 frames run, leaving room for a frame at the scene change.
  EXPECT_GE(frames["MainScene"], 4);
}

}  // namespace
}  // namespace vz::telemetry
