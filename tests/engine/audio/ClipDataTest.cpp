// WAV decoding: the encodings the game accepts, and a clear error for every kind of bad file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/audio/ClipData.h"
#include "engine/core/Log.h"

using namespace vz::audio;

namespace {

// A WAV file image with a format chunk and a data chunk, fields overridable to make bad files.
struct WavSpec {
  // 1 is PCM and 3 is float. The tests fill these fields by position, so their order matters.
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::string data;
  int blockAlign = -1;         // -1: consistent
  int64_t dataSizeField = -1;  // -1: the real size
};

// WAV numbers are little-endian, so the low byte goes first whatever the host: 8000 (0x1F40)
// becomes 40 1F.
void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, uint16_t(v));
  Put16(s, uint16_t(v >> 16));
}

// The size field holds the true body length, and an odd body gets one pad byte that isn't counted:
// "abc" is stored with size 3 but takes up 4 bytes.
std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Put32(s, uint32_t(body.size()));
  s += body;
  if (body.size() & 1) s.push_back(0);
  return s;
}

std::string FmtBody(const WavSpec& w) {
  std::string f;
  Put16(f, w.format);
  Put16(f, w.channels);
  Put32(f, w.rate);
  // Bytes per frame, such as 2 * 16 / 8 = 4 for 16-bit stereo, unless a test overrides it. The
  // byte rate below follows from the same value.
  uint16_t align = w.blockAlign >= 0 ? uint16_t(w.blockAlign) : uint16_t(w.channels * w.bits / 8);
  Put32(f, w.rate * align);
  Put16(f, align);
  Put16(f, w.bits);
  return f;
}

std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  // The RIFF size covers the "WAVE" tag (4 bytes) and the chunks, but not the 8 bytes of the tag
  // and size in front.
  Put32(s, uint32_t(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

// Writes the data chunk by hand instead of through Chunk, so that its size field can claim more
// than is there.
std::string Wav(const WavSpec& w) {
  std::string data = "data";
  Put32(data, w.dataSizeField >= 0 ? uint32_t(w.dataSizeField) : uint32_t(w.data.size()));
  data += w.data;
  return Riff(Chunk("fmt ", FmtBody(w)) + data);
}

std::string Samples16(std::initializer_list<int> v) {
  std::string s;
  // Going through int16_t keeps the two's complement bits of negative samples: -2 is stored as
  // 0xFFFE.
  for (int x : v) Put16(s, uint16_t(int16_t(x)));
  return s;
}

ClipResult Decode(const std::string& bytes, const char* name = "test") { return DecodeWav(bytes.data(), bytes.size(), name); }

}  // namespace

TEST(ClipData, DecodesEachEncodingTo16Bit) {
  struct Case {
    const char* what;
    WavSpec spec;
    size_t frames;
    std::vector<int16_t> first;
  };
  float half = 0.5f, minusOne = -1.0f;
  std::string f32;
  f32.append(reinterpret_cast<const char*>(&half), 4);
  f32.append(reinterpret_cast<const char*>(&minusOne), 4);
  // 8-bit samples are unsigned around 0x80, so 0x80 gives 0, 0xFF gives 127 * 256 and 0x00 gives
  // -128 * 256. 24-bit samples lose their lowest byte: 00 34 12 becomes 0x1234. Floats scale by
  // 32767, so 0.5 rounds to 16384. The byte strings state their length because a zero byte would
  // otherwise end them.
  const Case cases[] = {
      {"16-bit mono", {1, 1, 8000, 16, Samples16({1000, -2000, 3})}, 3, {1000, -2000, 3}},
      {"16-bit stereo", {1, 2, 22050, 16, Samples16({1, 2, 3, 4})}, 2, {1, 2, 3, 4}},
      {"8-bit unsigned", {1, 1, 11025, 8, std::string("\x80\xFF\x00", 3)}, 3, {0, 127 << 8, -32768}},
      {"24-bit keeps the top bits", {1, 1, 48000, 24, std::string("\x00\x34\x12\xFF\xFF\xFF", 6)}, 2, {0x1234, -1}},
      {"float clamps to full scale", {3, 1, 44100, 32, f32}, 2, {16384, -32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClipResult r = Decode(Wav(c.spec));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels, c.spec.channels);
    EXPECT_EQ(r.clip->sampleRate, int(c.spec.rate));
    // A frame is one sample for each channel, so the four stereo samples make two frames.
    EXPECT_EQ(r.clip->frames(), c.frames);
    EXPECT_FLOAT_EQ(r.clip->length(), float(c.frames) / float(c.spec.rate));
    EXPECT_EQ(r.clip->samples, c.first);
    // The same bytes at an odd address (a file read into any buffer) decode the same.
    std::string shifted = " " + Wav(c.spec);
    // Catches a decoder that reads numbers through cast pointers and so depends on alignment.
    ClipResult odd = DecodeWav(shifted.data() + 1, shifted.size() - 1, "odd");
    ASSERT_TRUE(odd) << odd.error;
    EXPECT_EQ(odd.clip->samples, c.first);
  }
}

TEST(ClipData, BadFilesGiveAClearError) {
  WavSpec good{1, 1, 8000, 16, Samples16({1, 2})};
  std::string fmtOnly = Riff(Chunk("fmt ", FmtBody(good)));
  std::string dataOnly = Riff(Chunk("data", good.data));
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // Each copy differs from the good file in one respect, so the error can only come from that. The
  // six-channel copy also gets six samples, to hold one whole frame.
  WavSpec adpcm = good, surround = good, odd = good, empty = good, misaligned = good, lowRate = good;
  adpcm.format = 2;
  surround.channels = 6;
  surround.data = Samples16({1, 2, 3, 4, 5, 6});
  odd.bits = 12;
  empty.data.clear();
  misaligned.blockAlign = 3;
  lowRate.rate = 10;
  // Explicit lengths keep the zero bytes inside the literals. The last case promises 16 bytes of
  // format but holds 2.
  const Case cases[] = {
      {"empty", "", "empty file"},
      {"short", "RIFF", "too short"},
      {"not a wav", std::string("RIFF\x10\0\0\0AVI LIST\0\0\0\0", 20), "not a RIFF/WAVE file"},
      {"no format", dataOnly, "no format chunk"},
      {"no data", fmtOnly, "no data chunk"},
      {"compressed", Wav(adpcm), "unsupported encoding 2"},
      {"six channels", Wav(surround), "unsupported channel count 6"},
      {"12-bit", Wav(odd), "unsupported sample size 12"},
      {"no samples", Wav(empty), "holds no samples"},
      {"block size", Wav(misaligned), "inconsistent block size"},
      {"rate", Wav(lowRate), "unsupported sample rate 10"},
      {"format chunk cut", Riff(std::string("fmt \x10\0\0\0\x01\0", 10)), "format chunk too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClipResult r = Decode(c.bytes, "sounds/bad.wav");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // Searching backwards from position 0 can match only at the start, so the message must open
    // with the file's name.
    EXPECT_EQ(r.error.rfind("sounds/bad.wav: ", 0), 0u) << r.error;
  }
}

TEST(ClipData, CutOffDataPlaysWhatItHoldsWithAWarning) {
  vz::logsink::SetStderr(false);
  // Drops earlier messages, so the warning found below must come from this decode.
  vz::logsink::ClearCapture();
  WavSpec w{1, 1, 8000, 16, Samples16({5, 6, 7})};
  // Claims 600 bytes where 6 are present, which leaves three 16-bit mono frames.
  w.dataSizeField = 600;
  ClipResult r = Decode(Wav(w), "cut");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->frames(), 3u);
  EXPECT_TRUE(vz::logsink::Contains("cut: data chunk is cut off"));
}

TEST(ClipData, SkipsUnknownChunksAndExtensibleFormat) {
  WavSpec w{1, 2, 8000, 16, Samples16({9, -9})};
  std::string fmt = FmtBody(w);
  std::string ext = fmt;
  // Overwrites the format tag with 0xFFFE, low byte first, which marks the extensible layout. The
  // real encoding then stands in the extension.
  ext[0] = char(0xFE);
  ext[1] = char(0xFF);
  Put16(ext, 22);  // extension size
  Put16(ext, 16);  // valid bits
  Put32(ext, 3);   // channel mask
  Put16(ext, 1);   // sub-format: PCM
  // Fills the sub-format up to 16 bytes, so the extension comes to 2 + 4 + 16 = 22, as its size
  // field says.
  ext.append(14, '\0');
  // The odd-length chunk comes first, so a reader that forgets the pad byte would miss the format
  // chunk after it.
  std::string bytes = Riff(Chunk("LIST", "abc") + Chunk("fmt ", ext) + Chunk("data", w.data));
  ClipResult r = Decode(bytes);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->channels, 2);
  EXPECT_EQ(r.clip->samples, (std::vector<int16_t>{9, -9}));
}

TEST(ClipData, FilesRoundTripAndAreNamedByTheirStem) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("vz_clip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "Police Siren 2.wav").string();
  // Includes both ends of the 16-bit range, which must come back unscaled. The name "x" doesn't
  // survive: a loaded clip takes its name from the file.
  Clip c = MakeClip("x", 2, 16000, {1, -1, 300, -300, 32767, -32768});
  ASSERT_TRUE(WriteWav(path, *c));
  ClipResult r = LoadWav(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->name, "Police Siren 2");
  EXPECT_EQ(r.clip->samples, c->samples);
  EXPECT_EQ(r.clip->sampleRate, 16000);

  ClipResult missing = LoadWav((dir / "nope.wav").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("cannot open file"), std::string::npos);
  std::filesystem::remove_all(dir);
}
