// Loads the interface faces with stb_truetype and bakes glyph distance fields into the shared atlas.
#include "engine/ui/Font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/GlyphStamp.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace vz::ui {

// ---- UTF-8 ----

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
  // sequence, such as a stray continuation byte.
  int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // i + n is the index of the last byte needed, so a sequence cut off by the end of the text
  // consumes one byte and yields the replacement character.
  if (n < 0 || i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte. For C3 A9, n is 1, cp starts as 3, and the loop makes
  // (3 << 6) | 0x29 = 0xE9.
  uint32_t cp = c & (n == 1 ? 0x1F : n == 2 ? 0x0F : 0x07);
  for (int k = 1; k <= n; ++k) {
    unsigned char cc = b(i + k);
    if ((cc & 0xC0) != 0x80) {
      // Stops on the offending byte rather than after it, because it may begin the next valid
      // character.
      i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += n + 1;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// ---- atlas ----

GlyphAtlas::GlyphAtlas() : pixels_(size_t(kSize) * kSize, 0) {}

// Packs bitmaps left to right on shelves, with a one-pixel gap between neighbours and along the
// atlas edge. The first bitmap lands at (1, 1); if it is 30 wide, the next starts at x = 32. Space
// is never given back.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kSize || h + 2 > kSize) return false;
  if (shelfX_ + w + 1 > kSize) {  // next shelf
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  // The tallest bitmap so far sets the shelf's height, and with it where the next shelf begins.
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// The caller must have got x and y from Place for the same w and h, since nothing is checked
// against the atlas bounds here. The source rows are tightly packed, w bytes each.
void GlyphAtlas::Write(int x, int y, int w, int h, const uint8_t* src) {
  for (int r = 0; r < h; ++r) std::memcpy(&pixels_[size_t(y + r) * kSize + x], src + size_t(r) * w, size_t(w));
  ++version_;
}

// ---- face ----

struct FontFace::Impl {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  float scale = 1;
};

FontFace::FontFace(std::vector<uint8_t> ttf, GlyphAtlas* atlas, std::string name)
    : impl_(std::make_unique<Impl>()), atlas_(atlas), name_(std::move(name)) {
  // The bytes must reach their final home before stbtt_InitFont, because the font info keeps a
  // pointer into them and reads them on every later lookup.
  impl_->data = std::move(ttf);
  // Any early return leaves ok_ false; FontSet::Load then throws the face away.
  if (impl_->data.size() < 12) return;
  int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) return;
  // Maps the em square, not ascent to descent, to kBaseSize: a font with 2048 units per em gets 40
  // / 2048, so an advance of 1024 units becomes 20 pixels.
  impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBaseSize);
  int a, d, g;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  ascent_ = a * impl_->scale;
  descent_ = d * impl_->scale;
  lineGap_ = g * impl_->scale;
  ok_ = true;
}

FontFace::~FontFace() = default;

// Works out advance and box without touching the atlas, so layout gives the same measures whether
// or not bitmaps are enabled.
Glyph FontFace::Measure(uint32_t cp) {
  Glyph g;
  int index = stbtt_FindGlyphIndex(&impl_->info, int(cp));
  // Index 0 means the face lacks the character. U+FFFD and '?' are exempt, which ends the
  // recursion through Get even in a face that has neither.
  if (index == 0 && cp != 0xFFFD && cp != '?') {
    // Copied, not re-baked, so missing characters share one bitmap.
    return Get(stbtt_FindGlyphIndex(&impl_->info, 0xFFFD) ? 0xFFFD : '?');
  }
  g.index = uint32_t(index);
  int adv, lsb;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
  g.advance = adv * impl_->scale;
  // The box the distance field will have: the ink's box grown by the padding.
  int ix0, iy0, ix1, iy1;
  stbtt_GetGlyphBitmapBoxSubpixel(&impl_->info, index, impl_->scale, impl_->scale, 0, 0, &ix0, &iy0, &ix1, &iy1);
  // An empty ink box, as for a space, leaves hasBitmap false, and Bake then skips the glyph.
  // Otherwise ink from x 2 to 20 gives a box from -4 to 26.
  if (ix0 != ix1 && iy0 != iy1) {
    g.x0 = float(ix0 - kPadding);
    g.y0 = float(iy0 - kPadding);
    g.x1 = float(ix1 + kPadding);
    g.y1 = float(iy1 + kPadding);
    g.hasBitmap = true;
  }
  return g;
}

void FontFace::Bake(Glyph& g) {
  // Set before anything can fail, so a glyph that finds no room is not computed again on every
  // Get.
  g.baked = true;
  if (!g.hasBitmap) return;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // Values fall by kDistScale per pixel away from the inside: the outline is 128, three pixels
  // inside is 128 + 3 * 21.33 = 192, and six pixels outside reaches 0.
  unsigned char* bmp =
      stbtt_GetGlyphSDF(&impl_->info, impl_->scale, int(g.index), kPadding, uint8_t(kOnEdge), kDistScale, &w, &h, &xoff, &yoff);
  ++GlyphAtlas::bakeCount_;
  int x, y;
  if (bmp && w > 0 && h > 0 && atlas_->Place(w, h, x, y)) {
    atlas_->Write(x, y, w, h, bmp);
    const float inv = 1.0f / GlyphAtlas::kSize;
    g.x0 = float(xoff);
    g.y0 = float(yoff);
    g.x1 = float(xoff + w);
    g.y1 = float(yoff + h);
    g.u0 = x * inv;
    g.v0 = y * inv;
    g.u1 = (x + w) * inv;
    g.v1 = (y + h) * inv;
  } else {
    // Without room the glyph still keeps its advance, so the text's layout does not shift; only
    // the picture is missing.
    g.hasBitmap = false;
    if (bmp) LogOnce("ui.glyphatlas.full", "Glyph atlas is full; some characters will not show");
  }
  if (bmp) stbtt_FreeSDF(bmp, nullptr);
}

// ASCII lives in a flat array and the rest in a map, each filled on first use. The reference
// points at the cached entry, which a later Get can still update when it bakes the glyph.
const Glyph& FontFace::Get(uint32_t cp) {
  Glyph* g;
  if (cp < 128) {
    if (!asciiReady_[cp]) {
      ascii_[cp] = Measure(cp);
      asciiReady_[cp] = true;
    }
    g = &ascii_[cp];
  } else {
    auto it = other_.find(cp);
    if (it == other_.end()) it = other_.emplace(cp, Measure(cp)).first;
    g = &it->second;
  }
  // Also catches glyphs measured before bitmaps were enabled; they are baked at their next use.
  if (!g->baked && atlas_->bitmaps()) {
    // A stand-in for a missing character shares the stand-in's bitmap.
    int own = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    if (own == 0 && cp != 0xFFFD && cp != '?') *g = Get(stbtt_FindGlyphIndex(&impl_->info, 0xFFFD) ? 0xFFFD : '?');
    else Bake(*g);
  }
  return *g;
}

void FontFace::Adopt(uint32_t cp, const Glyph& g) {
  if (cp < 128) {
    ascii_[cp] = g;
    asciiReady_[cp] = true;
  } else {
    other_[cp] = g;
  }
}

std::string FontFace::Identity() const {
  return Str(name_, ":", impl_->data.size(), ":", atlascache::Checksum(impl_->data.data(), impl_->data.size()));
}

// Takes glyph indices, not code points; 0 on either side means no kerning. The pair is ordered,
// and zero results are cached too, so each pair asks the font once.
float FontFace::Kern(uint32_t a, uint32_t b) {
  if (!a || !b) return 0;
  uint64_t key = (uint64_t(a) << 32) | b;
  auto it = kern_.find(key);
  if (it != kern_.end()) return it->second;
  float k = stbtt_GetGlyphKernAdvance(&impl_->info, int(a), int(b)) * impl_->scale;
  kern_.emplace(key, k);
  return k;
}

// ---- font set ----

namespace {
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  // One read of the whole file: a character-by-character stream took milliseconds of every start.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  // An empty file counts as a failure, as does a negative size from ftell.
  ok = ok && size > 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(size_t(size));
    ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}
}  // namespace

std::string FontSet::FindFontFile(std::string_view fileName) {
  std::error_code ec;
  // A set but empty variable counts as unset. A directory without the file does not end the
  // search; the next places are still tried.
  if (const char* env = std::getenv("VZ_FONT_DIR"); env && *env) {
    auto p = std::filesystem::path(env) / std::string(fileName);
    // The error_code overload reports an unreadable path as false instead of throwing.
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  // Then the game's content folders (a phone build ships its copy in content/fonts).
  std::string shipped = Resources::FindFile("fonts/" + std::string(fileName));
  if (!shipped.empty()) return shipped;
  std::vector<std::filesystem::path> dirs;
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/TTF");
  dirs.emplace_back("/usr/local/share/fonts");
  for (const auto& d : dirs) {
    auto p = d / std::string(fileName);
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

FontSet& FontSet::Shared() {
  // Allocated once and never deleted, so the set remains usable while other static objects are
  // being destroyed.
  static FontSet* set = [] {
    auto* s = new FontSet();
    s->sharedCache_ = true;
    s->Load(FindFontFile("DejaVuSans.ttf"), FindFontFile("DejaVuSans-Bold.ttf"));
    return s;
  }();
  return *set;
}

FontSet::FontSet(const std::string& regularPath, const std::string& boldPath) { Load(regularPath, boldPath); }

// Without a usable regular face the bold one is not even tried, so bold_ is never set while
// regular_ is null.
void FontSet::Load(const std::string& regularPath, const std::string& boldPath) {
  std::vector<uint8_t> data;
  if (regularPath.empty() || !ReadFile(regularPath, data)) {
    LogError("Interface font DejaVuSans.ttf not found", regularPath.empty() ? "" : " at ", regularPath,
             "; texts will not be drawn (install fonts-dejavu-core or set VZ_FONT_DIR)");
    return;
  }
  regular_ = std::make_unique<FontFace>(std::move(data), &atlas_, "DejaVuSans");
  if (!regular_->ok()) {
    LogError("Interface font ", regularPath, " is not a readable TrueType file; texts will not be drawn");
    regular_.reset();
    return;
  }
  // data was moved from above; ReadFile clears it before filling it again, so it can be reused.
  if (!boldPath.empty() && ReadFile(boldPath, data)) {
    bold_ = std::make_unique<FontFace>(std::move(data), &atlas_, "DejaVuSans-Bold");
    if (!bold_->ok()) bold_.reset();
  }
  if (!bold_) LogWarning("Bold interface font not found; bold texts use the regular face");
}

namespace {
// The glyphs baked as soon as drawing starts, and so the ones an atlas file holds: printable ASCII,
// which is every character the game's texts use, and the stand-in for any other.
std::vector<uint32_t> FirstGlyphs() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  cps.push_back(0xFFFD);
  return cps;
}
}  // namespace

// Needs regular_ to be set and the atlas to take bitmaps already; otherwise Get only measures. The
// order of the calls decides where each glyph lands in the atlas.
void FontSet::BakeFirstGlyphs() {
  for (uint32_t c : FirstGlyphs()) {
    regular_->Get(c);
    if (bold_) bold_->Get(c);
  }
}

// Everything that shapes the stored pixels goes into the key, so another font file, base size,
// padding or atlas size makes an old file unusable. A missing bold face counts as a difference
// too. Needs regular_.
std::string FontSet::CacheKey() const {
  return Str("glyphs ", VZ_GLYPH_STAMP, " atlas=", GlyphAtlas::kSize, " base=", FontFace::kBaseSize, " pad=", FontFace::kPadding,
             " ", regular_->Identity(), " ", bold_ ? bold_->Identity() : std::string("no-bold"));
}

// Payload: the atlas's shelf state and rows in use, the glyph table of each face, the rows' pixels.
bool FontSet::WriteCache(const std::string& path, std::string* error) {
  if (!regular_) {
    if (error) *error = "no interface font to bake";
    return false;
  }
  // Switches on the atlas alone; the set's own EnableBitmaps would read the cache file first and
  // could come back here.
  atlas_.EnableBitmaps();
  BakeFirstGlyphs();
  atlascache::Writer w;
  // Only rows down to the end of the current shelf are stored: shelfY_ 100 and shelfH_ 45 give 146
  // rows, 0 to 145.
  const uint32_t rows = uint32_t(std::min(atlas_.shelfY_ + atlas_.shelfH_ + 1, GlyphAtlas::kSize));
  w.U32(uint32_t(atlas_.shelfX_));
  w.U32(uint32_t(atlas_.shelfY_));
  w.U32(uint32_t(atlas_.shelfH_));
  w.U32(rows);
  const std::vector<uint32_t> cps = FirstGlyphs();
  FontFace* faces[2] = {regular_.get(), bold_.get()};
  w.U32(uint32_t(cps.size() * (bold_ ? 2 : 1)));
  for (uint32_t f = 0; f < 2; ++f) {
    if (!faces[f]) continue;
    for (uint32_t cp : cps) {
      const Glyph& g = faces[f]->Get(cp);
      w.U32(f);
      w.U32(cp);
      w.U32(g.index);
      // ReadCache reads these floats back by position, so both lists must change together.
      for (float v : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1}) w.F32(v);
      w.U32(g.hasBitmap ? 1 : 0);
    }
  }
  w.Bytes(atlas_.pixels_.data(), size_t(rows) * GlyphAtlas::kSize);
  return atlascache::Write(path, CacheKey(), w.data(), error);
}

// Parses and checks the whole payload before changing the atlas or a face, so a refused file
// leaves both as they were and the caller can bake normally.
bool FontSet::ReadCache(const std::string& path) {
  std::vector<uint8_t> payload;
  atlascache::Status st = atlascache::Read(path, CacheKey(), payload);
  auto refuse = [&](const char* why) {
    Log("Interface: the glyph atlas file ", path, " is ", why, "; baking the glyphs");
    return false;
  };
  if (st != atlascache::Status::Ok) return refuse(atlascache::Describe(st));
  atlascache::Reader r(payload.data(), payload.size());
  uint32_t shelfX, shelfY, shelfH, rows, count;
  if (!r.U32(shelfX) || !r.U32(shelfY) || !r.U32(shelfH) || !r.U32(rows) || !r.U32(count)) return refuse("cut short");
  const uint32_t kSize = GlyphAtlas::kSize;
  // The shelf values are bounded before they are added, so the sum cannot wrap. The cap on count
  // limits the allocation that follows.
  if (shelfX > kSize || shelfY > kSize || shelfH > kSize || rows != std::min(shelfY + shelfH + 1, kSize) || count > 4096)
    return refuse("out of bounds");
  struct Entry {
    uint32_t face, cp;
    Glyph g;
  };
  std::vector<Entry> entries(count);
  for (Entry& e : entries) {
    uint32_t bitmap = 0;
    bool ok = r.U32(e.face) && r.U32(e.cp) && r.U32(e.g.index);
    for (float* v : {&e.g.advance, &e.g.x0, &e.g.y0, &e.g.x1, &e.g.y1, &e.g.u0, &e.g.v0, &e.g.u1, &e.g.v1}) ok = ok && r.F32(*v);
    if (!ok || !r.U32(bitmap)) return refuse("cut short");
    if (e.face > 1 || (e.face == 1 && !bold_) || e.cp > 0x10FFFF || bitmap > 1) return refuse("out of bounds");
    e.g.hasBitmap = bitmap == 1;
    e.g.baked = true;
    // A glyph's place must lie in the rows the file holds.
    const float limit = float(rows) / float(kSize);
    // Written as a negated conjunction so that a NaN coordinate, for which every comparison is
    // false, is refused as well.
    if (e.g.hasBitmap && !(e.g.u0 >= 0 && e.g.u1 <= 1 && e.g.v0 >= 0 && e.g.v1 <= limit && e.g.u0 <= e.g.u1 && e.g.v0 <= e.g.v1))
      return refuse("out of bounds");
  }
  const uint8_t* px = r.Bytes(size_t(rows) * kSize);
  // Leftover bytes are as much a reason to refuse as missing ones.
  if (!px || !r.done()) return refuse("of the wrong size");
  std::copy(px, px + size_t(rows) * kSize, atlas_.pixels_.begin());
  // Restoring the shelf makes glyphs baked later go beside or below the loaded ones instead of
  // over them.
  atlas_.shelfX_ = int(shelfX);
  atlas_.shelfY_ = int(shelfY);
  atlas_.shelfH_ = int(shelfH);
  ++atlas_.version_;
  for (const Entry& e : entries) (e.face == 0 ? regular_ : bold_)->Adopt(e.cp, e.g);
  ++cacheLoads_;
  return true;
}

// Takes effect once; later calls return at the first line.
void FontSet::EnableBitmaps() {
  if (atlas_.bitmaps()) return;
  // Must come before any baking, since Get leaves glyphs unbaked while the atlas takes no bitmaps.
  atlas_.EnableBitmaps();
  if (!regular_) return;
  std::string path = cacheFile_;
  if (path.empty() && sharedCache_) path = atlascache::Locate(kCacheFileName);
  if (path.empty()) {
    BakeFirstGlyphs();
    return;
  }
  if (ReadCache(path)) return;
  // Bake, and leave a good file for the next start.
  std::string why;
  // WriteCache bakes before it writes, so the glyphs are ready in memory even when the file cannot
  // be saved.
  if (WriteCache(path, &why)) Log("Interface: wrote the glyph atlas file ", path);
  else LogOnce("ui.glyphatlas.write", "Interface: cannot write the glyph atlas file ", path, ": ", why);
}

// Bold quietly falls back to regular; the result is null only when no regular face was loaded.
FontFace* FontSet::Face(bool bold) {
  if (bold && bold_) return bold_.get();
  return regular_.get();
}

}  // namespace vz::ui
