// Reading and writing the checked atlas files.
#include "engine/ui/AtlasCache.h"

#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/Pictures.h"

namespace vz::ui::atlascache {
namespace {

// Stores a block of bytes in a file under a key and gives it back only if the key and checksum
// still match. Write lays out magic, format, key length, key, payload size and checksum, then the
// payload; Read walks the same fields in the same order, so a change to one needs the same change
// in the other and a new kFormat. Writer and Reader pack numbers inside the payload with the same
// little-endian helpers.
constexpr char kMagic[8] = {'V', 'Z', 'A', 'T', 'L', 'A', 'S', '\0'};
// A key is a short text; anything longer is not one of ours.
constexpr uint32_t kMaxKey = 4096;

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Builds the value from single bytes, so the host's byte order does not matter: bytes 1, 2, 0, 0
// give 1 + 2 * 256 = 513.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

const char* Describe(Status s) {
  switch (s) {
    case Status::Ok:
      return "valid";
    case Status::Missing:
      return "missing";
    case Status::Unreadable:
      return "unreadable";
    case Status::NotAnAtlas:
      return "not an atlas file";
    case Status::OtherFormat:
      return "of another format version";
    case Status::Stale:
      return "made for other fonts, pictures or sizes";
    case Status::Truncated:
      return "cut short";
    case Status::Corrupt:
      return "corrupt (checksum mismatch)";
  }
  return "?";
}

// Passing an earlier result as the seed continues that CRC over more bytes; 0 starts a new one.
uint32_t Checksum(const void* data, size_t size, uint32_t seed) {
  return uint32_t(crc32_z(seed, static_cast<const Bytef*>(data), size));
}

Status Read(const std::string& path, std::string_view key, std::vector<uint8_t>& payload) {
  // Cleared first and again on late failures, so the caller has an empty payload whenever the
  // status is not Ok.
  payload.clear();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return Status::Missing;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return Status::Unreadable;
  uint8_t head[16];
  size_t got = std::fread(head, 1, sizeof head, f.get());
  if (got < sizeof kMagic || std::memcmp(head, kMagic, sizeof kMagic) != 0)
    return got < sizeof kMagic ? Status::Truncated : Status::NotAnAtlas;
  if (got < sizeof head) return Status::Truncated;
  if (Le32(head + 8) != kFormat) return Status::OtherFormat;
  uint32_t keyLen = Le32(head + 12);
  // Checked before the string is allocated, so a damaged length cannot ask for gigabytes.
  if (keyLen > kMaxKey) return Status::NotAnAtlas;
  std::string stored(keyLen, '\0');
  if (std::fread(stored.data(), 1, keyLen, f.get()) != keyLen) return Status::Truncated;
  if (stored != key) return Status::Stale;
  uint8_t sizes[12];
  if (std::fread(sizes, 1, sizeof sizes, f.get()) != sizeof sizes) return Status::Truncated;
  uint64_t size = uint64_t(Le32(sizes)) | uint64_t(Le32(sizes + 4)) << 32;
  uint32_t crc = Le32(sizes + 8);
  const auto start = std::ftell(f.get());
  const auto total = std::filesystem::file_size(path, ec);
  if (ec || start < 0) return Status::Unreadable;
  // The size is compared with the real file length before memory is reserved for it. With a
  // 20-byte key the payload starts at 16 + 20 + 12 = 48, so a payload of 100 needs exactly 148
  // bytes: 147 is Truncated, 149 is Corrupt.
  if (total < uint64_t(start) + size) return Status::Truncated;
  if (total > uint64_t(start) + size) return Status::Corrupt;
  payload.resize(size);
  if (std::fread(payload.data(), 1, size, f.get()) != size) {
    payload.clear();
    return Status::Truncated;
  }
  if (Checksum(payload.data(), payload.size()) != crc) {
    payload.clear();
    return Status::Corrupt;
  }
  return Status::Ok;
}

bool Write(const std::string& path, std::string_view key, const std::vector<uint8_t>& payload, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (path.empty()) return fail("no place to write it");
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  static std::atomic<int> serial{0};
  // The process id separates processes and the serial separates calls within one, so no two
  // writers share a temporary file. It sits beside the target because a rename cannot cross file
  // systems.
  std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  std::vector<uint8_t> head(kMagic, kMagic + sizeof kMagic);
  Put32(head, kFormat);
  Put32(head, uint32_t(key.size()));
  head.insert(head.end(), key.begin(), key.end());
  Put32(head, uint32_t(payload.size()));
  Put32(head, uint32_t(uint64_t(payload.size()) >> 32));
  Put32(head, Checksum(payload.data(), payload.size()));
  {
    File f(std::fopen(temp.c_str(), "wb"));
    if (!f) return fail("cannot create " + temp + " (" + std::strerror(errno) + ")");
    // The flush pushes buffered bytes out here, so a full disk can show up before the rename
    // replaces a good file.
    bool ok = std::fwrite(head.data(), 1, head.size(), f.get()) == head.size() &&
              std::fwrite(payload.data(), 1, payload.size(), f.get()) == payload.size() && std::fflush(f.get()) == 0;
    if (!ok) {
      f.reset();
      std::filesystem::remove(temp, ec);
      return fail("cannot write " + temp);
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail("cannot rename it into place (" + ec.message() + ")");
  }
  return true;
}

std::string Locate(std::string_view fileName) {
  std::string rel = "ui/" + std::string(fileName);
  if (std::string found = Resources::FindFile(rel); !found.empty()) return found;
#ifdef VZ_ATLAS_DIR
  // Returned without checking that the file exists; Read reports Missing if it does not.
  return (std::filesystem::path(VZ_ATLAS_DIR) / std::string(fileName)).string();
#else
  return {};
#endif
}

void PrepareShared() {
  Pictures::Shared().pixels();
  FontSet::Shared().EnableBitmaps();
}

void Writer::U32(uint32_t v) { Put32(data_, v); }
void Writer::F32(float v) {
  uint32_t u;
  // Copies the bit pattern, so the value comes back exactly: 1.0f is 0x3F800000, stored as 00 00
  // 80 3F.
  std::memcpy(&u, &v, 4);
  Put32(data_, u);
}
// No length is stored; the reading side must know n or read it from a field written earlier.
void Writer::Bytes(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  data_.insert(data_.end(), b, b + n);
}

bool Reader::U32(uint32_t& v) {
  // With fewer than four bytes left, neither v nor the position changes.
  if (end_ - p_ < 4) return false;
  v = Le32(p_);
  p_ += 4;
  return true;
}
bool Reader::F32(float& v) {
  uint32_t u;
  if (!U32(u)) return false;
  std::memcpy(&v, &u, 4);
  return true;
}
const uint8_t* Reader::Bytes(size_t n) {
  // Compares n with what remains rather than advancing p_ first, which could overflow for a huge
  // n. The result points into the caller's buffer and lives only as long as it.
  if (size_t(end_ - p_) < n) return nullptr;
  const uint8_t* r = p_;
  p_ += n;
  return r;
}

}  // namespace vz::ui::atlascache
