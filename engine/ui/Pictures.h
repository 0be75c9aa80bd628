// The interface picture atlas: icons, buttons, panels and frames, painted by code when first shown.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vz::ui {

// One picture in the atlas.
struct Sprite {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;        // atlas pixels
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates (v down)
  float border[4] = {0, 0, 0, 0};        // nine-slice insets in pixels: left, top, right, bottom
  bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

// RGBA8, premultiplied alpha, rows top to bottom. The places are laid out once per process on first use;
// the pixels are painted the first time they are asked for (a headless run never asks), or read from
// the atlas file the build made when it was made from these recipes.
class Pictures {
 public:
  static const Pictures& Shared();

  // nullptr for an unknown name.
  const Sprite* Find(std::string_view name) const;
  // A small opaque white block: solid fills sample its centre.
  const Sprite& White() const { return sprites_[whiteIndex_]; }
  // Every picture's name, in atlas order (the icon sheet and content checks use it).
  std::vector<std::string> Names() const;

  int width() const { return width_; }
  int height() const { return height_; }
  // Paints the atlas on the first call, or reads it from the cache file when that is valid (and writes
  // the file again when it was not).
  const std::vector<uint8_t>& pixels() const;
  // The smaller copies for mipmapping, made with the pixels: level i (from 1) is max(1, width >> i) by
  // max(1, height >> i), each the 2x2 average of the level above, one after another down to 1x1.
  // Made on the CPU (or read with the pixels) because a software GL driver takes tens of milliseconds
  // to make them.
  const std::vector<uint8_t>& mipmaps() const;
  int mipLevels() const;  // counting the atlas itself
  // How often this process painted an atlas (0 on a headless run, and in a window that read the file).
  static int PaintCount();
  // How often this process read an atlas from its file instead of painting.
  static int CacheLoads();

  // Lays the pictures out; prefer Shared(), which uses ui/pictures.vzatlas of the content folders.
  // `cacheFile` "" paints without any file.
  explicit Pictures(std::string cacheFile = {});
  // Paints the atlas and writes it to `path`: the build step that ships it.
  bool WriteCache(const std::string& path, std::string* error) const;
  static constexpr const char* kCacheFileName = "pictures.vzatlas";

 private:
  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_, mips_;
  mutable std::once_flag painted_;
  static inline std::atomic<int> paintCount_{0};
  static inline std::atomic<int> cacheLoads_{0};
  std::string cacheFile_;
  bool sharedCache_ = false;
  std::string CacheKey() const;
  void Make() const;
  std::vector<Sprite> sprites_;
  std::unordered_map<std::string, size_t> byName_;
  size_t whiteIndex_ = 0;
  friend struct PictureBuilder;
};

}  // namespace vz::ui
