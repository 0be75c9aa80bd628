// A real OpenAL output, the wave-file driver: sound is heard, a lost device goes on silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

using namespace vz::audio;
namespace fs = std::filesystem;

namespace {

// Plays a generated tone through OpenAL Soft's wave-file driver, which writes the output to a file
// that a test can read back. Environment variables point the library at a settings file in a
// per-process directory, and they must be set before the first device opens. The tests skip
// themselves when no output can be opened. They advance voices by hand with Update, so the length
// of a voice follows the time passed in and not the real playback.
fs::path Dir() { return fs::temp_directory_path() / ("vz_audio_out_" + std::to_string(::getpid())); }
fs::path WaveFile() { return Dir() / "out.wav"; }

// OpenAL Soft reads its settings once per process, when the first device opens.
const bool kConfigured = [] {
  // Runs while the program's globals are initialised, before main and so before a test can open a
  // device. The settings file itself is written later, in SetUpTestSuite.
  setenv("ALSOFT_CONF", (Dir() / "alsoft.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  unsetenv("VZ_NO_AUDIO");
  return true;
}();

Clip Tone(float seconds) {
  std::vector<int16_t> s(size_t(seconds * 8000));
  // A 440 Hz sine at 8000 samples per second, with a peak of 20000 out of 32767.
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(std::sin(double(i) * 2 * 3.14159 * 440 / 8000) * 20000);
  return MakeClip("tone", 1, 8000, std::move(s));
}

struct Output : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(kConfigured);
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
  }
  static void SetUpTestSuite() {
    fs::create_directories(Dir());
    std::ofstream(Dir() / "alsoft.conf") << "[general]\ndrivers = wave\n[wave]\nfile = " << WaveFile().string() << "\n";
  }
  static void TearDownTestSuite() { fs::remove_all(Dir()); }
};

}  // namespace

TEST_F(Output, PlaysThroughTheDeviceAndTheClockStillRules) {
  Clip tone = Tone(1.5f);
  {
    // The inner block closes the device at its end, which has to happen before the file is read.
    AudioDevice dev;
    if (!dev.hasOutput()) GTEST_SKIP() << "no OpenAL wave driver here: " << dev.outputName();
    VoiceId v = dev.Start(tone, {.volume = 1});
    // Real time has to pass for the output to write some of the tone. Update then tells the device
    // the same amount of game time.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    dev.Update(0.4f);
    EXPECT_TRUE(dev.IsAlive(v));
    // Game time now adds up to 1.5 s, the whole tone, though only about 0.4 s have really gone by.
    dev.Update(1.1f);
    EXPECT_FALSE(dev.IsAlive(v)) << "the game clock, not the output, ends the voice";
  }
  // Closing the device finished the file: the tone reached it.
  std::ifstream f(WaveFile(), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  int loud = 0;
  // Starts after 44 bytes, the size of a plain WAV header, and joins byte pairs, low byte first,
  // into 16-bit samples.
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    loud += std::abs(int(s)) > 2000;
  }
  EXPECT_GT(loud, 100) << "expected the tone in the output file";
}

TEST_F(Output, ALostDeviceIsLoggedOnceAndPlayGoesOnSilently) {
  AudioDevice dev;
  if (!dev.hasOutput()) GTEST_SKIP() << "no OpenAL wave driver here: " << dev.outputName();
  Clip tone = Tone(1.5f);
  VoiceId v = dev.Start(tone, {});
  dev.Update(0.5f);
  dev.DropOutput("unplugged");
  // Dropping an output that is already gone must not log a second line.
  dev.DropOutput("unplugged");
  EXPECT_FALSE(dev.hasOutput());
  EXPECT_EQ(dev.outputName(), "lost");
  int lines = 0;
  for (const auto& r : vz::logsink::Captured()) lines += r.text.find("output lost (unplugged)") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(dev.IsAlive(v));
  // The voice keeps its place when the output goes, so the remaining 1.0 s below ends it at 1.5 s.
  EXPECT_NEAR(dev.Time(v), 0.5f, 1e-4);
  dev.Update(1.0f);
  EXPECT_FALSE(dev.IsAlive(v));
}

TEST_F(Output, ReconfiguringKeepsTheVoicesGoing) {
  AudioDevice dev;
  if (!dev.hasOutput()) GTEST_SKIP() << "no OpenAL wave driver here: " << dev.outputName();
  Clip tone = Tone(1.5f);
  VoiceId loop = dev.Start(tone, {.loop = true});
  dev.Update(0.7f);
  // Going silent and back to a real output must carry the looping voice across with its time
  // unchanged.
  dev.Reconfigure({.silent = true});
  EXPECT_FALSE(dev.hasOutput());
  dev.Reconfigure({});
  EXPECT_TRUE(dev.hasOutput());
  EXPECT_TRUE(dev.IsAlive(loop));
  EXPECT_NEAR(dev.Time(loop), 0.7f, 1e-4);
  // The same clip again shares the uploaded buffer; many voices and clips in turn stay sound.
  for (int i = 0; i < 200; ++i) {
    // Even rounds make a new 0.05 s clip and odd rounds reuse the long tone, so new and known
    // clips alternate over 2 s of game time.
    dev.Start(i % 2 ? tone : Tone(0.05f), {}, true);
    dev.Update(0.01f);
  }
  EXPECT_TRUE(dev.IsAlive(loop));
}

// The shared device lives for the whole process; at exit what it opened is closed before OpenAL's
// own clean-up looks for devices left open (which it reports on standard error).
TEST_F(Output, TheSharedDeviceIsClosedAtExit) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 2);
    setenv("ALSOFT_LOGLEVEL", "3", 1);
    AudioDevice& dev = AudioDevice::Shared();
    if (!dev.hasOutput()) std::_Exit(3);
    dev.Start(Tone(0.5f), {});
    dev.Update(0.1f);
    std::exit(0);
  }
  ::close(fds[1]);
  std::string err;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no OpenAL wave driver here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(err.find("not closed"), std::string::npos) << err;
}
