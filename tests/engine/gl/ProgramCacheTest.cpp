// The program binaries file: a program linked once comes back from the file, and a file that is cut,
// damaged, of another format or for another driver, or a binary the driver refuses, costs only a link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/gl/GL.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/ProgramCache.h"
#include "tests/engine/ui/GLTestContext.h"

namespace {

namespace fs = std::filesystem;
namespace programcache = vz::gl::programcache;

// Draws a triangle with a program from LinkProgram and reads the middle pixel, while the
// programcache counters tell whether the program came from the file or from a link. The tests
// mostly follow one cycle: Start names the file, Draw asks for the program, Save writes the file,
// and another Start and Draw show what the file gives back. The damage tests edit the saved bytes
// between two starts, with Reseal making the checksum fit again where the edit has to get past it.
// The cache is shared by the tests, so TearDown takes the file name away again.
const std::string kVertex =
    "#version 330 core\nvoid main() { vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2); gl_Position = vec4(p * 2.0 - 1.0, "
    "0.0, "
    "1.0); }\n";
const std::string kRed = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0, 0.0, 0.0, 1.0); }\n";
const std::string kGreen = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(0.0, 1.0, 0.0, 1.0); }\n";

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
// The file's closing checksum (FNV-1a 64 of everything before it), so a test can edit a file the
// checksum still vouches for.
void Reseal(std::vector<uint8_t>& b) {
  uint64_t h = 1469598103934665603ull;
  // Stops eight bytes before the end, so the old checksum is not hashed into the new one.
  for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ b[i]) * 1099511628211ull;
  // Written low byte first, whatever the byte order of the machine.
  for (int i = 0; i < 8; ++i) b[b.size() - 8 + i] = uint8_t(h >> (8 * i));
}

class ProgramFile : public ::testing::Test {
 protected:
  vz::ui::test::GLTestContext gl;
  fs::path dir, file;
  GLuint vao = 0;
  void SetUp() override {
    // A skip here leaves SetUp early, yet TearDown still runs: that is why it checks vao and dir
    // before using them.
    if (!gl.ok()) GTEST_SKIP() << gl.skipReason();
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "this driver gives no program binaries";
    // Process id and test name together keep tests that run side by side out of each other's
    // files.
    dir = fs::temp_directory_path() / ("vz-programs-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "programs.vzcache";
    // A core profile context draws only with a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &vao);
  }
  void TearDown() override {
    programcache::SetFile("");
    if (vao) glDeleteVertexArrays(1, &vao);
    if (!dir.empty()) fs::remove_all(dir);
  }
  // A start: the file named again, read afresh on the first program.
  void Start() { programcache::SetFile(file.string()); }
  // Links and draws with the program; the colour of the middle pixel.
  std::vector<uint8_t> Draw(const std::string& fragment) {
    std::string error;
    GLuint p = vz::gl::LinkProgram("test", kVertex, fragment, &error);
    // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_NE(p, 0u) << error;
    gl.BindTarget(8, 8);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(p);
    glBindVertexArray(vao);
    // There is no vertex buffer: the shader turns gl_VertexID 0, 1 and 2 into the corners (-1,-1),
    // (3,-1) and (-1,3), a triangle that covers the whole target.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(0);
    glDeleteProgram(p);
    std::vector<uint8_t> px = gl.ReadPixels();
    // Pixel (4,4) of the 8 by 8 target, four bytes each: bytes 144 to 147.
    return {px.begin() + (4 * 8 + 4) * 4, px.begin() + (4 * 8 + 4) * 4 + 4};
  }
};

const std::vector<uint8_t> kRedPixel = {255, 0, 0, 255}, kGreenPixel = {0, 255, 0, 255};

TEST_F(ProgramFile, AProgramLinkedOnceComesBackFromTheFile) {
  Start();
  EXPECT_EQ(Draw(kRed), kRedPixel);
  EXPECT_EQ(programcache::GetStats().file, "missing");
  EXPECT_EQ(programcache::GetStats().misses, 1);
  ASSERT_TRUE(programcache::Save());
  ASSERT_TRUE(fs::exists(file));

  Start();
  EXPECT_EQ(Draw(kRed), kRedPixel) << "the program from the file draws as the linked one";
  EXPECT_EQ(programcache::GetStats().hits, 1);
  EXPECT_EQ(programcache::GetStats().misses, 0);
  EXPECT_EQ(programcache::GetStats().file, "valid, 1 programs");
  // Other sources are not taken for it.
  EXPECT_EQ(Draw(kGreen), kGreenPixel);
  EXPECT_EQ(programcache::GetStats().misses, 1);
  // This save must keep the red program, which came from the file, beside the newly linked green
  // one; the last start expects a hit for both.
  ASSERT_TRUE(programcache::Save());
  Start();
  Draw(kRed);
  Draw(kGreen);
  EXPECT_EQ(programcache::GetStats().hits, 2);
}

TEST_F(ProgramFile, ABadFileCostsALinkAndIsWrittenAgain) {
  Start();
  Draw(kRed);
  ASSERT_TRUE(programcache::Save());
  const std::vector<uint8_t> whole = ReadAll(file);
  ASSERT_GT(whole.size(), 40u);
  // Layout: magic (8), format (4), key length (4), key, count (4), entries, checksum (8).
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* said;
  };
  // Byte 8 is the format and byte 16 the first of the key. The wrong magic is not resealed and is
  // still named as such, ahead of any word on the checksum; the cases after it are resealed, so
  // only the changed field is at odds.
  const Case cases[] = {
      {"emptied", [](auto& b) { b.clear(); }, "cut short"},
      {"cut short", [](auto& b) { b.resize(b.size() / 2); }, "damaged"},
      {"a flipped bit", [](auto& b) { b[b.size() / 2] ^= 0x04; }, "damaged"},
      {"another file type", [](auto& b) { std::memcpy(b.data(), "SQLite f", 8); }, "not a program cache"},
      {"another format", [](auto& b) { b[8] = 9, Reseal(b); }, "another format"},
      {"another driver", [](auto& b) { b[16] ^= 0x20, Reseal(b); }, "stale"},
      {"a runaway count",
       [](auto& b) {
         // Joins the two low bytes of the length, enough for a key shorter than 65536 bytes.
         uint32_t keyLen = b[12] | b[13] << 8;
         // The highest byte of the count: one entry becomes 0x7f000001, over two billion.
         b[16 + keyLen + 3] = 0x7f;
         Reseal(b);
       },
       "damaged"},
  };
  for (const Case& c : cases) {
    // Each case starts from a copy of the good file, so damage does not add up from case to case.
    std::vector<uint8_t> bytes = whole;
    c.damage(bytes);
    WriteAll(file, bytes);
    Start();
    EXPECT_EQ(Draw(kRed), kRedPixel) << c.name;
    EXPECT_EQ(programcache::GetStats().hits, 0) << c.name;
    EXPECT_EQ(programcache::GetStats().misses, 1) << c.name;
    EXPECT_NE(programcache::GetStats().file.find(c.said), std::string::npos) << c.name << ": " << programcache::GetStats().file;
    ASSERT_TRUE(programcache::Save()) << c.name;
    Start();
    Draw(kRed);
    EXPECT_EQ(programcache::GetStats().hits, 1) << c.name << ": the file was not made again";
  }
}

TEST_F(ProgramFile, ABinaryTheDriverRefusesIsLinkedFromSource) {
  Start();
  Draw(kRed);
  ASSERT_TRUE(programcache::Save());
  std::vector<uint8_t> bytes = ReadAll(file);
  // Scramble the one binary (after its hash, format and length) and seal the file again.
  uint32_t keyLen = bytes[12] | bytes[13] << 8;
  // Header (16), key, count (4), then the entry's hash (8), format (4) and length (4): with a key
  // of 100 bytes the binary starts at 136.
  const size_t binary = 16 + keyLen + 4 + 8 + 4 + 4;
  ASSERT_LT(binary + 16, bytes.size() - 8);
  // The entry's own fields and the closing checksum stay out of the loop, so the file reads as
  // valid and the bad bytes get as far as the driver.
  for (size_t i = binary; i < bytes.size() - 8; ++i) bytes[i] = uint8_t(i * 131);
  Reseal(bytes);
  WriteAll(file, bytes);
  Start();
  EXPECT_EQ(Draw(kRed), kRedPixel);
  // A refused binary counts twice, as refused and as a miss, because it ends in a link.
  EXPECT_EQ(programcache::GetStats().refused, 1);
  EXPECT_EQ(programcache::GetStats().misses, 1);
  ASSERT_TRUE(programcache::Save());
  Start();
  Draw(kRed);
  EXPECT_EQ(programcache::GetStats().hits, 1);
}

TEST_F(ProgramFile, WithoutAFileNothingIsReadOrWritten) {
  programcache::SetFile("");
  EXPECT_EQ(Draw(kRed), kRedPixel);
  // With no file named, having nothing to write counts as success.
  EXPECT_TRUE(programcache::Save());
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
