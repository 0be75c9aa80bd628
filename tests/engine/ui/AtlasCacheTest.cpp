// The atlas files a window start reads instead of baking glyphs and painting pictures: a valid file is
// used as it is, and a missing, cut, damaged or stale one is refused with a log line and made again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/Font.h"
#include "engine/ui/Pictures.h"

namespace {

namespace fs = std::filesystem;
using vz::ui::FontSet;
using vz::ui::GlyphAtlas;
using vz::ui::Pictures;
namespace atlascache = vz::ui::atlascache;

// Stream buffer iterators take the bytes raw, without skipping whitespace. A file that cannot be
// opened gives an empty vector.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
// Truncating matters because damaged versions may be shorter than the file they replace. The
// temporary stream closes at the end of the statement, so the bytes are written out before the
// next read.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Gives each test an empty folder of its own and a cleared log capture, so neither files nor
// messages carry over from the test before.
class AtlasFiles : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    // The process id keeps parallel runs apart and the test name keeps tests within one run apart.
    // Leftovers under the same name are removed before the folder is made.
    dir = fs::temp_directory_path() /
          ("vz-atlas-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

// Damage done to a whole, valid file; the byte layout is magic (8), format (4), key length (4), key,
// payload size (8), CRC (4), payload.
struct Damage {
  // Shown in failure messages, and also the key by which the picture test picks its cases, so
  // renaming an entry means changing that list too.
  const char* name;
  // Changes the bytes of a complete file in place; several entries index fixed offsets and need
  // the full header to be there.
  std::function<void(std::vector<uint8_t>&)> apply;
  atlascache::Status expected;
};

// The header before the key takes 16 bytes. A cut to 11 ends inside the format field, and a cut to
// 20 leaves four bytes of key. Setting byte 15 to 0x7f turns a key length of 10 into 0x7f00000a,
// read as little-endian. Flipping 0x20 in byte 16 changes "test key 1" to "Test key 1", the same
// length but another key. The list is static, so pointers to its entries stay valid.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> list = {
      {"emptied", [](auto& b) { b.clear(); }, atlascache::Status::Truncated},
      {"cut in the header", [](auto& b) { b.resize(11); }, atlascache::Status::Truncated},
      {"cut in the key", [](auto& b) { b.resize(20); }, atlascache::Status::Truncated},
      {"cut in the payload", [](auto& b) { b.resize(b.size() > 7 ? b.size() - 7 : 0); }, atlascache::Status::Truncated},
      {"a byte too long", [](auto& b) { b.push_back(0); }, atlascache::Status::Corrupt},
      {"another file type", [](auto& b) { std::memcpy(b.data(), "PNG\r\n\x1a\n\0", 8); }, atlascache::Status::NotAnAtlas},
      {"another format", [](auto& b) { b[8] = uint8_t(atlascache::kFormat + 1); }, atlascache::Status::OtherFormat},
      {"a runaway key length", [](auto& b) { b[15] = 0x7f; }, atlascache::Status::NotAnAtlas},
      {"made for something else", [](auto& b) { b[16] ^= 0x20; }, atlascache::Status::Stale},
      {"a flipped payload bit", [](auto& b) { b[b.size() - 3] ^= 0x10; }, atlascache::Status::Corrupt},
  };
  return list;
}

TEST_F(AtlasFiles, AFileReadsBackOnlyWhole) {
  const std::string key = "test key 1";
  std::vector<uint8_t> payload(5000);
  // The step of 7 is odd, so the pattern runs through all 256 byte values before it repeats: index
  // 0 gives 3, index 36 gives 255 and index 37 wraps to 6.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i * 7 + 3);
  const fs::path path = dir / "a.vzatlas";
  std::string why;
  ASSERT_TRUE(atlascache::Write(path.string(), key, payload, &why)) << why;
  // Written through a temporary name: only the file itself is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  const std::vector<uint8_t> whole = ReadAll(path);

  std::vector<uint8_t> got;
  EXPECT_EQ(atlascache::Read(path.string(), key, got), atlascache::Status::Ok);
  EXPECT_EQ(got, payload);
  // The vector still holds the payload from the read before, so finding it empty shows that Read
  // clears it even when there is no file.
  EXPECT_EQ(atlascache::Read((dir / "none.vzatlas").string(), key, got), atlascache::Status::Missing);
  EXPECT_TRUE(got.empty());

  for (const Damage& d : Damages()) {
    // Each round starts from the undamaged bytes, so damages never add up.
    std::vector<uint8_t> bytes = whole;
    d.apply(bytes);
    WriteAll(path, bytes);
    // Filler that a refused read has to clear away.
    got = {1, 2, 3};
    EXPECT_EQ(atlascache::Read(path.string(), key, got), d.expected) << d.name;
    EXPECT_TRUE(got.empty()) << d.name << ": a refused file hands back nothing";
  }
  // Writing over a damaged file mends it.
  ASSERT_TRUE(atlascache::Write(path.string(), key, payload, &why)) << why;
  EXPECT_EQ(atlascache::Read(path.string(), key, got), atlascache::Status::Ok);
}

TEST_F(AtlasFiles, AFileThatCannotBeWrittenIsReportedNotFatal) {
  // A regular file stands where a folder is needed, so the write fails whatever the user's
  // permissions, even for root.
  WriteAll(dir / "plain", {1, 2, 3});
  std::string why;
  EXPECT_FALSE(atlascache::Write((dir / "plain" / "a.vzatlas").string(), "k", {1, 2}, &why));
  EXPECT_FALSE(why.empty());
}

// ---- glyphs ----

class GlyphAtlasFile : public AtlasFiles {
 protected:
  std::string regular, bold;
  void SetUp() override {
    AtlasFiles::SetUp();
    // An empty path means the font was not found. Skipping in SetUp also keeps the test body from
    // running.
    regular = FontSet::FindFontFile("DejaVuSans.ttf");
    bold = FontSet::FindFontFile("DejaVuSans-Bold.ttf");
    if (regular.empty() || bold.empty()) GTEST_SKIP() << "the DejaVu fonts are not installed";
  }
  std::string File() const { return (dir / FontSet::kCacheFileName).string(); }
  // Acts out one program start: the cache path is given before bitmaps are enabled, and on return
  // the glyphs come from the file or have been baked and the file written. Swapping the faces uses
  // the same two fonts in opposite roles, which makes an existing file stale.
  std::unique_ptr<FontSet> Start(bool swapFaces = false) {
    auto set = swapFaces ? std::make_unique<FontSet>(bold, regular) : std::make_unique<FontSet>(regular, bold);
    set->SetCacheFile(File());
    set->EnableBitmaps();
    return set;
  }
};

// Expects exact equality, also for positions and texture coordinates, since values read from the
// file should not drift. Only the second set is checked for being baked, as it is the one under
// test.
void ExpectSameGlyph(FontSet& a, FontSet& b, bool bold, uint32_t cp) {
  const vz::ui::Glyph& x = a.Face(bold)->Get(cp);
  const vz::ui::Glyph& y = b.Face(bold)->Get(cp);
  EXPECT_EQ(x.index, y.index) << cp;
  EXPECT_EQ(x.advance, y.advance) << cp;
  EXPECT_EQ(x.hasBitmap, y.hasBitmap) << cp;
  EXPECT_TRUE(y.baked) << cp;
  for (auto [p, q] :
       {std::pair{x.x0, y.x0}, {x.y0, y.y0}, {x.x1, y.x1}, {x.y1, y.y1}, {x.u0, y.u0}, {x.v0, y.v0}, {x.u1, y.u1}, {x.v1, y.v1}})
    EXPECT_EQ(p, q) << cp;
}

TEST_F(GlyphAtlasFile, AValidFileStandsInForBaking) {
  // The counters belong to the whole process and keep their values between tests, so only
  // differences from these starting values mean anything.
  const int baked = GlyphAtlas::BakeCount(), loads = FontSet::CacheLoads();
  auto first = Start();
  EXPECT_GT(GlyphAtlas::BakeCount(), baked);
  EXPECT_EQ(FontSet::CacheLoads(), loads);
  EXPECT_TRUE(vz::logsink::Contains("glyph atlas file")) << "a missing file is said";
  ASSERT_TRUE(fs::exists(File()));

  const int bakedBefore = GlyphAtlas::BakeCount();
  auto second = Start();
  EXPECT_EQ(GlyphAtlas::BakeCount(), bakedBefore) << "nothing baked: the file had it all";
  EXPECT_EQ(FontSet::CacheLoads(), loads + 1);
  // The atlas has one byte per pixel, so this compares the full image and not just the glyphs
  // sampled below.
  EXPECT_EQ(std::memcmp(first->atlas().pixels(), second->atlas().pixels(), size_t(GlyphAtlas::kSize) * GlyphAtlas::kSize), 0);
  // Takes both ends of printable ASCII, space and '~', two letters between them, and the
  // replacement character U+FFFD.
  for (uint32_t cp : {uint32_t('W'), uint32_t('g'), uint32_t(' '), uint32_t('~'), 0xFFFDu}) {
    ExpectSameGlyph(*first, *second, false, cp);
    ExpectSameGlyph(*first, *second, true, cp);
  }
  // A character the file does not hold is baked as before, into room after the file's glyphs.
  const vz::ui::Glyph& e = second->Face(false)->Get(0x00E9);
  EXPECT_EQ(GlyphAtlas::BakeCount(), bakedBefore + 1);
  ASSERT_TRUE(e.hasBitmap);
  const vz::ui::Glyph& w = second->Face(true)->Get('~');
  // Starting at or past the other glyph's end in either direction is enough to keep the two
  // rectangles apart.
  EXPECT_TRUE(e.v0 >= w.v1 || e.u0 >= w.u1) << "the new glyph lands on one from the file";
}

TEST_F(GlyphAtlasFile, ABadOrStaleFileIsRefusedLoggedAndMadeAgain) {
  Start();  // writes a valid file
  const std::vector<uint8_t> whole = ReadAll(File());
  std::vector<std::pair<std::string, std::function<void()>>> cases;
  for (const Damage& d : Damages()) {
    // The damage is copied into the closure because it runs after this loop has ended; the file
    // bytes are only referred to, and they outlive the list.
    cases.emplace_back(d.name, [&, d] {
      std::vector<uint8_t> bytes = whole;
      d.apply(bytes);
      WriteAll(File(), bytes);
    });
  }
  cases.emplace_back("removed", [&] { fs::remove(File()); });
  for (auto& [name, damage] : cases) {
    damage();
    vz::logsink::ClearCapture();
    // Read after the damage and just before the start, so the differences belong to this case
    // alone.
    const int baked = GlyphAtlas::BakeCount(), loads = FontSet::CacheLoads();
    auto set = Start();
    EXPECT_EQ(FontSet::CacheLoads(), loads) << name;
    EXPECT_GT(GlyphAtlas::BakeCount(), baked) << name;
    EXPECT_TRUE(set->Face(false)->Get('W').baked) << name;
    EXPECT_TRUE(vz::logsink::Contains("the glyph atlas file")) << name << ": refused without a word";
    // Comparing byte for byte also requires that baking the same fonts twice gives identical
    // output. It leaves a valid file behind for the next case.
    EXPECT_EQ(ReadAll(File()), whole) << name << ": the file was not made again";
  }
  // Fonts other than the file's (the faces swapped here) make it stale.
  vz::logsink::ClearCapture();
  const int loads = FontSet::CacheLoads();
  auto swapped = Start(true);
  EXPECT_EQ(FontSet::CacheLoads(), loads);
  EXPECT_TRUE(vz::logsink::Contains("made for other fonts"));
  // A second start with the swapped faces must load, which shows that the stale file was replaced
  // and not merely ignored.
  auto again = Start(true);
  EXPECT_EQ(FontSet::CacheLoads(), loads + 1) << "the remade file is for the fonts now in use";
}

TEST_F(GlyphAtlasFile, AnUnwritablePlaceStillDraws) {
  // With a plain file as its parent, the cache can be neither read nor written, so the glyphs must
  // come from baking in memory.
  WriteAll(dir / "plain", {1});
  FontSet set(regular, bold);
  set.SetCacheFile((dir / "plain" / FontSet::kCacheFileName).string());
  set.EnableBitmaps();
  EXPECT_TRUE(set.Face(false)->Get('W').baked);
  EXPECT_GT(set.Face(false)->Get('W').u1, 0);
}

// ---- pictures ----

class PictureAtlasFile : public AtlasFiles {
 protected:
  std::string File() const { return (dir / Pictures::kCacheFileName).string(); }
};

TEST_F(PictureAtlasFile, AValidFileStandsInForPaintingAndABadOneIsRemade) {
  const int painted = Pictures::PaintCount(), loads = Pictures::CacheLoads();
  Pictures first(File());
  const std::vector<uint8_t> pixels = first.pixels();
  const std::vector<uint8_t> mips = first.mipmaps();
  EXPECT_EQ(Pictures::PaintCount(), painted + 1);
  ASSERT_TRUE(fs::exists(File()));
  size_t expected = 0;
  // Adds up four bytes per texel for each level below the base, which the mipmap data leaves out.
  // Clamping to 1 lets the longer side go on shrinking after the shorter one is done.
  for (int w = first.width(), h = first.height(); w > 1 || h > 1;) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    expected += size_t(w) * h * 4;
  }
  EXPECT_EQ(mips.size(), expected);
  // Halving 1024 ten times reaches 1, and the base level makes eleven.
  EXPECT_EQ(first.mipLevels(), 11);  // 1024 wide down to 1 x 1

  Pictures second(File());
  EXPECT_EQ(second.pixels(), pixels);
  EXPECT_EQ(second.mipmaps(), mips);
  EXPECT_EQ(Pictures::PaintCount(), painted + 1) << "nothing painted: the file had it all";
  EXPECT_EQ(Pictures::CacheLoads(), loads + 1);

  const std::vector<uint8_t> whole = ReadAll(File());
  // One case for each of four refusals: truncated, corrupt, other format and stale. The names must
  // match entries in Damages() exactly; the assertion on the pointer catches one that does not.
  for (const char* name : {"cut in the payload", "a flipped payload bit", "another format", "made for something else"}) {
    const Damage* d = nullptr;
    for (const Damage& x : Damages())
      if (std::string(x.name) == name) d = &x;
    ASSERT_NE(d, nullptr);
    std::vector<uint8_t> bytes = whole;
    d->apply(bytes);
    WriteAll(File(), bytes);
    vz::logsink::ClearCapture();
    const int before = Pictures::PaintCount();
    Pictures p(File());
    // A refused file must not change what is drawn: the repainted pixels equal those of the first
    // start.
    EXPECT_EQ(p.pixels(), pixels) << name;
    EXPECT_EQ(Pictures::PaintCount(), before + 1) << name;
    EXPECT_TRUE(vz::logsink::Contains("the picture atlas file")) << name;
    EXPECT_EQ(ReadAll(File()), whole) << name << ": the file was not made again";
  }
}

// Each mipmap texel is the rounded mean of the 2x2 texels above it.
TEST_F(PictureAtlasFile, MipmapsAverageTheLevelAbove) {
  Pictures pics;
  const auto& base = pics.pixels();
  const auto& mips = pics.mipmaps();
  // The half width is the row length of the first mipmap level, which sits at the very start of
  // the mipmap data, so no offset is needed.
  const int w = pics.width(), nw = w / 2;
  // Index 511 is the last column of the 512 wide level and reads base texels 1022 and 1023, so the
  // far edge is covered too.
  for (int y : {0, 17, 300, 511})
    for (int x : {0, 33, 250, 511})
      for (int k = 0; k < 4; ++k) {
        auto at = [&](int xx, int yy) { return unsigned(base[(size_t(yy) * w + xx) * 4 + k]); };
        unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        // Adding 2 before dividing by 4 rounds to nearest, with halves going up: a sum of 9 gives
        // 2 and a sum of 10 gives 3. The sum can reach 1020, which is why the bytes are widened
        // first.
        EXPECT_EQ(unsigned(mips[(size_t(y) * nw + x) * 4 + k]), (sum + 2) / 4) << x << "," << y;
      }
}

}  // namespace
