// Interface fonts: DejaVu Sans regular and bold, glyphs baked on demand into one signed-distance atlas.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vz::ui {

// One glyph of a face, in pixels of the atlas's base size (scale by size / kBaseSize to draw).
struct Glyph {
  uint32_t index = 0;    // glyph index in its face (0: the face has no glyph for it)
  float advance = 0;     // pen advance
  float x0 = 0, y0 = 0;  // bitmap box relative to the pen on the baseline, y down
  float x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates, once baked
  bool hasBitmap = false;                // false for blanks (space) and for glyphs the atlas had no room for
  bool baked = false;                    // its distances are in the atlas (only once something draws)
};

// Single-channel atlas of signed distances: 0.5 on the outline, larger inside.
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;
  GlyphAtlas();
  const uint8_t* pixels() const { return pixels_.data(); }
  // Bumped on every change, so a GPU copy knows when to re-upload.
  uint64_t version() const { return version_; }
  // Finds room for a w x h bitmap; false when full.
  bool Place(int w, int h, int& x, int& y);
  void Write(int x, int y, int w, int h, const uint8_t* src);
  // Until this is called, glyphs get their measures only: a headless run lays texts out and never
  // draws them. Called by the interface's drawing when it starts.
  void EnableBitmaps() { bitmaps_ = true; }
  bool bitmaps() const { return bitmaps_; }
  // Glyph distance fields this process computed (0 on a headless run, and in a window whose glyphs
  // came from the build's atlas file).
  static int BakeCount() { return bakeCount_; }

 private:
  friend class FontFace;
  friend class FontSet;
  bool bitmaps_ = false;
  static inline int bakeCount_ = 0;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  uint64_t version_ = 1;
};

// One TrueType face. Sizes are em sizes in pixels, as a designer's "font size".
class FontFace {
 public:
  static constexpr float kBaseSize = 40.0f;  // size the distances are baked at
  static constexpr int kPadding = 6;         // distance range around each glyph, in base pixels
  static constexpr float kOnEdge = 128.0f;
  static constexpr float kDistScale = 128.0f / kPadding;  // atlas units per base pixel of distance

  FontFace(std::vector<uint8_t> ttf, GlyphAtlas* atlas, std::string name);
  ~FontFace();
  bool ok() const { return ok_; }
  const std::string& name() const { return name_; }

  // The glyph for a code point, measured on first use and baked once the atlas takes bitmaps; U+FFFD or
  // '?' stand in for missing ones.
  const Glyph& Get(uint32_t codepoint);
  float Kern(uint32_t leftIndex, uint32_t rightIndex);

  // Vertical metrics at the base size (ascent above the baseline positive, descent negative).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // CRC-32 and size of the font file, which a stored atlas must have been baked from.
  std::string Identity() const;

 private:
  friend class FontSet;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  GlyphAtlas* atlas_;
  std::string name_;
  bool ok_ = false;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  Glyph ascii_[128];
  bool asciiReady_[128] = {};
  std::unordered_map<uint32_t, Glyph> other_;
  std::unordered_map<uint64_t, float> kern_;
  Glyph Measure(uint32_t codepoint);
  void Bake(Glyph& g);
  // Takes a glyph baked earlier (read from an atlas file) as this face's own.
  void Adopt(uint32_t codepoint, const Glyph& g);
};

// The two faces the interface uses. Built once per process; stays usable without any font file
// (texts then measure by an estimate and draw nothing, and a log line names what was missing).
class FontSet {
 public:
  static FontSet& Shared();
  // Loads from explicit files (tests); an empty or unreadable bold path falls back to regular.
  FontSet(const std::string& regularPath, const std::string& boldPath);

  bool ok() const { return regular_ && regular_->ok(); }
  // The face to draw with, or nullptr when no font could be loaded.
  FontFace* Face(bool bold);
  GlyphAtlas& atlas() { return atlas_; }
  // Starts baking glyph bitmaps, printable ASCII at once so the first frames do not re-upload the atlas
  // glyph by glyph. The interface calls it when it starts drawing. With a cache file, those first
  // glyphs come from it when it was made for these fonts; otherwise they are baked and the file is
  // written again.
  void EnableBitmaps();
  // The atlas file EnableBitmaps reads and writes ("" for none, the default of a set made by hand;
  // the shared set uses ui/glyphs.vzatlas of the content folders).
  void SetCacheFile(std::string path) { cacheFile_ = std::move(path); }
  // Bakes the first glyphs and writes them to `path`: the build step that ships them.
  bool WriteCache(const std::string& path, std::string* error);
  // Glyph atlases this process read from a file instead of baking.
  static int CacheLoads() { return cacheLoads_; }
  static constexpr const char* kCacheFileName = "glyphs.vzatlas";

  // Where the interface looks for a font file by name, in order: $VZ_FONT_DIR, fonts/ in the game's
  // content folders, then the system's DejaVu folders. Empty when none has it.
  static std::string FindFontFile(std::string_view fileName);

 private:
  FontSet() = default;
  GlyphAtlas atlas_;
  std::unique_ptr<FontFace> regular_, bold_;
  std::string cacheFile_;
  bool sharedCache_ = false;
  static inline int cacheLoads_ = 0;
  void Load(const std::string& regularPath, const std::string& boldPath);
  void BakeFirstGlyphs();
  std::string CacheKey() const;
  bool ReadCache(const std::string& path);
};

// Decodes one UTF-8 code point at text[i] and advances i; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace vz::ui
