// Files holding the interface's baked atlases (glyph distances, painted pictures), checked before use.
//
// A file is "VZATLAS\0", the format number, the key the bytes were made for (what made them: the sources'
// stamp, the font files' checksums, the sizes), the payload's size and CRC-32, then the payload. A reader
// takes the payload only when all of it matches; anything else (missing, short, another format or key,
// a bad checksum) is refused with the reason, and the caller bakes afresh and writes the file again.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::ui::atlascache {

inline constexpr uint32_t kFormat = 1;

enum class Status { Ok, Missing, Unreadable, NotAnAtlas, OtherFormat, Stale, Truncated, Corrupt };
const char* Describe(Status s);

// Reads `path` and hands back its payload when the file was made for `key`.
Status Read(const std::string& path, std::string_view key, std::vector<uint8_t>& payload);

// Writes the file next to its final name and renames it over, so a reader never sees half a file and
// two processes writing at once leave one whole copy. False (with the reason) when it cannot.
bool Write(const std::string& path, std::string_view key, const std::vector<uint8_t>& payload, std::string* error);

// CRC-32 of bytes, for keys and payloads.
uint32_t Checksum(const void* data, size_t size, uint32_t seed = 0);

// Where the shared atlas named `fileName` lives: the first content folder that has ui/<fileName>, else
// the build's generated content folder, where the build step writes it ("" in a build without one).
std::string Locate(std::string_view fileName);

// Reads (or makes) the shared glyph and picture atlases a window draws with, so the interface's start
// only uploads them. Safe on another thread while the window opens, as long as nothing else uses the
// shared fonts or pictures until it returns.
void PrepareShared();

// Little-endian packing of the payloads.
class Writer {
 public:
  void U32(uint32_t v);
  void F32(float v);
  void Bytes(const void* p, size_t n);
  std::vector<uint8_t>& data() { return data_; }

 private:
  std::vector<uint8_t> data_;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  bool U32(uint32_t& v);
  bool F32(float& v);
  // A pointer to the next n bytes, or nullptr when fewer remain.
  const uint8_t* Bytes(size_t n);
  bool done() const { return p_ == end_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

}  // namespace vz::ui::atlascache
